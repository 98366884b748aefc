// The ends of a run: the exit statuses, the orderly stop, and the console
// and name that the process-wide ends use.
//
// A main routine returns its exit status; its entry then ends through
// orderly_stop(status). Some ends come from deep inside a run and are
// process-wide by nature: the failure reports (failure.h), the general
// routines' stop and the card writer's programmer-error stop. They write
// their last message on the console installed by a ProcessConsole, which
// the entry (and every test or fuzz target that runs such code) holds for
// the length of the run:
//
//   plat::ProcessConsole process(console, "stratavis");        // an entry
//   plat::ProcessConsole process(con, "stratavis", plat::throw_stopped);
//                                                              // a test
//
// Every end removes the new file of each output file that is still open (it
// was not committed, file.h), so that a file the user keeps is replaced
// whole or not at all.
#ifndef PLATFORM_STOP_H_
#define PLATFORM_STOP_H_

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace plat {

// Exit statuses: success; an end after a message of the program's own; the
// failure reports (a file that cannot be written, memory that cannot be
// had).
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitMessage = 1;
inline constexpr int kFailureExitStatus = 2;

// What an end does once everything is cleaned up: by default std::exit.
// Tests and fuzz targets use throw_stopped, which throws Stopped{status}, to
// stay in the process. A handler must not return.
using StopHandler = void (*)(int status);

struct Stopped {
  int status;
};
[[noreturn]] void throw_stopped(int status);

// Installs a console, the program's name (put first in failure reports)
// and a stop handler (nullptr: std::exit) for the process-wide ends, for
// the guard's lifetime; the previous ones come back when it ends. Guards
// nest.
class ProcessConsole {
 public:
  explicit ProcessConsole(Console& console,
                          std::string_view program = "program",
                          StopHandler on_stop = nullptr);
  ~ProcessConsole();
  ProcessConsole(const ProcessConsole&) = delete;
  ProcessConsole& operator=(const ProcessConsole&) = delete;

 private:
  Console* console_;
  std::string program_;
  StopHandler on_stop_;
};

// The console of the innermost ProcessConsole; the standard streams when
// there is none.
Console& process_console();
// The program name of the innermost ProcessConsole ("program" otherwise).
std::string_view program_name();

// Removes the new file of every output file still open, writes out the
// console, then ends the process with `status`.
[[noreturn]] void orderly_stop(int status = kExitSuccess);

// Runs an entry's main routine and ends through orderly_stop with the
// status it returns. Memory that cannot be had anywhere in the run (a
// buffer, a set, a vector: std::bad_alloc or std::length_error) ends with
// the out-of-memory report (failure.h) instead of std::terminate; the
// files open in the run are cleaned up on the way out.
template <class Main>
[[noreturn]] void run_entry(Main main_routine);

// Installs the handlers of SIGINT, SIGTERM and SIGHUP, which remove the new
// file of every open output file and then end the process as the signal
// would; and ignores SIGXFSZ, so that a file-size limit shows as a failed
// write (EFBIG), reported like a full disk. An entry calls it once, first.
void install_signal_cleanup();

namespace detail {
[[noreturn]] void out_of_memory_at_entry();
}  // namespace detail

template <class Main>
void run_entry(Main main_routine) {
  int status = kExitSuccess;
  try {
    status = main_routine();
  } catch (const std::bad_alloc&) {
    detail::out_of_memory_at_entry();
  } catch (const std::length_error&) {
    detail::out_of_memory_at_entry();
  }
  orderly_stop(status);
}

}  // namespace plat

#endif  // PLATFORM_STOP_H_
