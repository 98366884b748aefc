// The console: the answers a program reads and the lines it writes on its
// standard streams.
//
// Answers come from standard input as lines (the line rules of file.h);
// messages are whole lines on standard error; the few reports that go to
// standard output are whole lines too. A main routine is handed the console
// it talks to; tests hand it a MemoryConsole (memory_file_system.h).
#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

#include <span>
#include <string_view>

namespace plat {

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

// The process's own standard streams.
Console& standard_console();

// Makes sure standard output and error are open, opening the null device in
// place of either that the program was started without: otherwise the first
// file the program opens could take that descriptor, and the messages meant
// for the console would be written into it.
void guard_standard_streams();

}  // namespace plat

#endif  // PLATFORM_CONSOLE_H_
