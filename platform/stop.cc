#include "platform/stop.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/failure.h"
#include "platform/file.h"

namespace plat {

namespace {

Console* current_console = nullptr;
std::string current_program = "program";
StopHandler stop_handler = nullptr;

struct OpenOutput {
  OutputFile* file;
  const char* new_file;
};
std::vector<OpenOutput>& open_outputs() {
  static std::vector<OpenOutput> list;
  return list;
}

// The new files on the disk, for the signal handlers: slots that a handler
// can read at any moment. A new file is put in a slot before its first
// line and taken out only once it is renamed or removed.
constexpr std::size_t kNewFileSlots = 64;
std::atomic<const char*> new_files[kNewFileSlots];

// Removes every new file still open, then lets the signal end the process
// as it would have without the handler (SA_RESETHAND put the default
// action back; the signal is delivered when the handler returns).
extern "C" void remove_new_files_on_signal(int signal_number) {
  for (auto& slot : new_files) {
    const char* path = slot.load();
    if (path != nullptr) ::unlink(path);
  }
  ::raise(signal_number);
}

// Removes the new file of every open output file. A file leaves the list
// as it is discarded (or right after, should it not unregister itself).
void discard_all_outputs() {
  auto& list = open_outputs();
  while (!list.empty()) {
    OutputFile* f = list.back().file;
    f->discard();
    if (!list.empty() && list.back().file == f) unregister_output(f);
  }
}

}  // namespace

void throw_stopped(int status) { throw Stopped{status}; }

ProcessConsole::ProcessConsole(Console& console, std::string_view program,
                               StopHandler on_stop)
    : console_(current_console),
      program_(current_program),
      on_stop_(stop_handler) {
  current_console = &console;
  current_program = program;
  stop_handler = on_stop;
}

ProcessConsole::~ProcessConsole() {
  current_console = console_;
  current_program = program_;
  stop_handler = on_stop_;
}

Console& process_console() {
  return current_console ? *current_console : standard_console();
}

std::string_view program_name() { return current_program; }

void orderly_stop(int status) {
  discard_all_outputs();
  process_console().flush();
  if (stop_handler) stop_handler(status);
  std::exit(status);
}

void install_signal_cleanup() {
  struct sigaction action {};
  action.sa_handler = remove_new_files_on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the process was started to ignore (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &old) == 0 &&
        old.sa_handler == SIG_IGN) {
      continue;
    }
    ::sigaction(signal_number, &action, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

void register_output(OutputFile* file, const char* new_file) {
  open_outputs().push_back({file, new_file});
  if (new_file == nullptr) return;
  for (auto& slot : new_files) {
    const char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, new_file)) return;
  }
  // More new files at once than slots: a signal leaves this one behind.
}

void unregister_output(OutputFile* file) {
  auto& list = open_outputs();
  const auto it =
      std::find_if(list.begin(), list.end(),
                   [file](const OpenOutput& o) { return o.file == file; });
  if (it == list.end()) return;
  if (it->new_file != nullptr) {
    for (auto& slot : new_files) {
      const char* expected = it->new_file;
      if (slot.compare_exchange_strong(expected, nullptr)) break;
    }
  }
  list.erase(it);
}

namespace detail {
void out_of_memory_at_entry() { fail_no_memory("working memory"); }
}  // namespace detail

}  // namespace plat
