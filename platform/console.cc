#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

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
  int read_answer(std::span<char> line) override {
    if (!input_) {
      input_ =
          std::make_unique<LineReader>(std::make_unique<DescriptorSource>(0));
    }
    return input_->read_line(line);
  }
  void error_line(std::string_view text) override {
    write_stream_line(2, text);
  }
  void output_line(std::string_view text) override {
    write_stream_line(1, text);
  }
  void flush() override {}

 private:
  // Made at the first answer, inside the run, not when the console is first
  // named: memory that cannot be had for its buffer is then reported like
  // any other, and the console is there to report it.
  std::unique_ptr<LineReader> input_;
};

}  // namespace

Console& standard_console() {
  static StandardConsole standard;
  return standard;
}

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

}  // namespace plat
