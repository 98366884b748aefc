// The console, the end of the process, and memory.
//
// Console: answers come from standard input as lines (the same line rules as
// files); messages are whole lines on standard error; the few reports that
// go to standard output are whole lines too. Tests replace the console with
// a MemoryConsole (memory_file_system.h).
//
// Ends: every end of a program goes through orderly_stop() or one of the
// failure reports below, which first write out every open output file, so
// nothing written is lost.
#ifndef PLATFORM_PROCESS_H_
#define PLATFORM_PROCESS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plat {

class OutputFile;

class Console {
 public:
  virtual ~Console() = default;
  // Reads one line of standard input into `line`, padded with blanks or cut.
  // Returns 0, -1 at the end of input, or a positive status.
  virtual int read_answer(std::span<char> line) = 0;
  // Writes `text` and a line end on standard error, at once.
  virtual void error_line(std::string_view text) = 0;
  // Writes `text` and a line end on standard output.
  virtual void output_line(std::string_view text) = 0;
  // Writes out whatever the console still buffers.
  virtual void flush() = 0;
};

// The console in use: the process's standard streams unless replaced.
Console& console();
// Replaces the console (nullptr restores the standard streams).
void set_console(Console* c);

// The name that failure reports put first ("stratavis", "respstat").
void set_program_name(std::string_view name);

// Makes sure standard output and error are open, opening the null device in
// place of either that the program was started without: otherwise the first
// file the program opens could take that descriptor, and the messages meant
// for the console would be written into it.
void guard_standard_streams();

// Writes out every open output file and the console, then ends the process
// with exit status 0.
[[noreturn]] void orderly_stop();

// Exit status of the failure reports below.
inline constexpr int kFailureExitStatus = 2;

// Reports a failed operation on a file that the program does not test (a
// write, rewind or close): "<program>: cannot <action> <file>: <reason>" on
// standard error, where the reason is the text of `os_error`. Then writes out
// the other open output files and ends the process with a non-zero status.
[[noreturn]] void fail_io(std::string_view action, std::string_view file,
                          int os_error);

// Reports memory that cannot be had for `what`, then ends as fail_io does.
[[noreturn]] void fail_no_memory(std::string_view what);

// Reports any other failure the program does not test, in the program's
// words, then ends as fail_io does.
[[noreturn]] void fail(std::string_view message);

// What orderly_stop() and the failure reports do once everything is written
// out: by default std::exit(status). Tests and fuzz targets install a
// handler that throws Stopped instead, to stay in the process. The handler
// must not return.
using StopHandler = void (*)(int status);
void set_stop_handler(StopHandler handler);  // nullptr restores std::exit

struct Stopped {
  int status;
};
// A handler that throws Stopped{status}.
[[noreturn]] void throw_stopped(int status);

// Output files register themselves while open, so that every end of the
// program writes them out first.
void register_output(OutputFile* file);
void unregister_output(OutputFile* file);

// Obtains a table of `count` integers, all zero. Returns 0, or ENOMEM when
// the memory cannot be had (the table is then empty).
int obtain_table(std::vector<int32_t>& table, std::size_t count);
// Releases a table obtained so.
void release_table(std::vector<int32_t>& table);

// Fault injection for tests: the n-th call of obtain_table from now on
// (1 for the next) fails with ENOMEM; 0 switches it off.
void fail_obtain_at(int n);

}  // namespace plat

#endif  // PLATFORM_PROCESS_H_
