#include "platform/process.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/file.h"
#include "platform/line_reader.h"

namespace plat {

namespace {

// Writes all of `data` to a standard stream. A message stream that cannot
// be written has nowhere to report that; the failure is let pass.
void write_stream(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t w = ::write(fd, data.data(), data.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(w));
  }
}

void write_stream_line(int fd, std::string_view text) {
  std::string s;
  s.reserve(text.size() + 1);
  s.append(text);
  s.push_back('\n');
  write_stream(fd, s);
}

class StandardConsole : public Console {
 public:
  StandardConsole() : input_(0) {}
  int read_answer(std::span<char> line) override {
    return input_.read_line(line);
  }
  void error_line(std::string_view text) override {
    write_stream_line(2, text);
  }
  void output_line(std::string_view text) override {
    write_stream_line(1, text);
  }
  void flush() override {}

 private:
  LineReader input_;
};

Console* current_console = nullptr;
std::string program_name = "program";
StopHandler stop_handler = nullptr;
std::vector<OutputFile*>& open_outputs() {
  static std::vector<OutputFile*> list;
  return list;
}
int obtain_failure_countdown = 0;

// Writes out every open output file. Each file leaves the list before it is
// flushed, so a flush that fails (and reports) is not tried again.
void flush_all_outputs() {
  auto& list = open_outputs();
  while (!list.empty()) {
    OutputFile* f = list.back();
    list.pop_back();
    f->flush();
  }
}

[[noreturn]] void end_process(int status) {
  console().flush();
  if (stop_handler) stop_handler(status);
  std::exit(status);
}

[[noreturn]] void report_and_end(std::string_view message) {
  console().error_line(message);
  flush_all_outputs();
  end_process(kFailureExitStatus);
}

// Tables of millions of records are touched page by page as they are
// filled; where the system offers large pages, one fault then serves 2 MB
// instead of 4 KB. Only a hint: nothing changes where it is not taken.
void advise_large([[maybe_unused]] void* data,
                  [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  if (bytes < 2 * kLarge) return;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + bytes;
  begin = (begin + page - 1) / page * page;
  if (end > begin) {
    ::madvise(reinterpret_cast<void*>(begin), (end - begin) / page * page,
              MADV_HUGEPAGE);
  }
#endif
}

}  // namespace

Console& console() {
  static StandardConsole standard;
  return current_console ? *current_console : standard;
}

void set_console(Console* c) { current_console = c; }

void set_program_name(std::string_view name) { program_name = name; }

void guard_standard_streams() {
  // Standard input is left as it is: its first read comes before any file
  // is opened, and a closed one then reads as a failure.
  for (int fd = 1; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is taken: this one.
    int opened = ::open("/dev/null", O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

void orderly_stop() {
  flush_all_outputs();
  end_process(0);
}

void fail_io(std::string_view action, std::string_view file, int os_error) {
  std::string m = program_name + ": cannot " + std::string(action) + " " +
                  std::string(file) + ": " + std::strerror(os_error);
  report_and_end(m);
}

void fail_no_memory(std::string_view what) {
  report_and_end(program_name + ": out of memory: cannot obtain " +
                 std::string(what));
}

void fail(std::string_view message) {
  report_and_end(program_name + ": " + std::string(message));
}

void set_stop_handler(StopHandler handler) { stop_handler = handler; }

void throw_stopped(int status) { throw Stopped{status}; }

void register_output(OutputFile* file) { open_outputs().push_back(file); }

void unregister_output(OutputFile* file) {
  auto& list = open_outputs();
  list.erase(std::remove(list.begin(), list.end(), file), list.end());
}

int obtain_table(std::vector<int32_t>& table, std::size_t count) {
  table.clear();
  if (obtain_failure_countdown > 0 && --obtain_failure_countdown == 0) {
    return ENOMEM;
  }
  try {
    table.reserve(count);
    advise_large(table.data(), count * sizeof(int32_t));
    table.assign(count, 0);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::length_error&) {
    return ENOMEM;
  }
  return 0;
}

void release_table(std::vector<int32_t>& table) {
  table.clear();
  table.shrink_to_fit();
}

void fail_obtain_at(int n) { obtain_failure_countdown = n; }

}  // namespace plat
