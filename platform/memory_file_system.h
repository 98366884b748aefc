// In-memory files and console, with failure injection, for tests and fuzz
// targets.
#ifndef PLATFORM_MEMORY_FILE_SYSTEM_H_
#define PLATFORM_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/file.h"
#include "platform/line_reader.h"

namespace plat {

class MemoryFileSystem : public FileSystem {
 public:
  // File contents by name. An output file writes its lines under a name of
  // its own (new_file_name) and puts them under its name at the commit.
  std::map<std::string, std::string, std::less<>> contents;
  // Symbolic links: a name that stands for another file (which need not
  // exist). Every operation follows them.
  std::map<std::string, std::string, std::less<>> links;

  // Failures to inject, by file name.
  std::map<std::string, int, std::less<>> open_failure;    // status
  std::map<std::string, int, std::less<>> exists_failure;  // status
  // The n-th read of the named file (counted over all its openings and
  // rewinds, from 1) returns the status. A file is read a line at a time,
  // so the n-th read is that of the n-th line read or the end of the file.
  struct ReadFailure {
    int at;
    int status;
  };
  std::map<std::string, ReadFailure, std::less<>> read_failure;
  // The n-th write_line on the named file fails with the error number.
  struct WriteFailure {
    int at;
    int error;
  };
  std::map<std::string, WriteFailure, std::less<>> write_failure;
  std::map<std::string, int, std::less<>> rewind_failure;  // error number
  // The n-th rewind of any file (from 1) fails with EIO; 0 for none.
  int rewind_failure_at = 0;
  // The names rewound, in order.
  std::vector<std::string> rewound;
  // Error number of a failed close; for an output file, its commit.
  std::map<std::string, int, std::less<>> close_failure;
  std::map<std::string, int, std::less<>> remove_failure;  // error number

  // Reads so far on each file.
  std::map<std::string, int, std::less<>> reads;
  // Names opened, in order ("r:" or "w:" before the name).
  std::string log;

  int open_input(std::string_view name,
                 std::unique_ptr<InputFile>& file) override;
  int open_output(std::string_view name,
                  std::unique_ptr<OutputFile>& file) override;
  int exists(std::string_view name, bool& found) override;
  int remove(std::string_view name) override;
  int same_file(std::string_view a, std::string_view b, bool& same) override;

  // What has been written so far: the new file of the output file open
  // under `name`, else the content under the name.
  std::string& written(std::string_view name);

  // The name that `name` stands for once the links are followed.
  std::string resolved(std::string_view name) const;
  // The name under which the output file opened as the n-th (from 1) holds
  // its lines until the commit.
  static std::string new_file_name(std::string_view name, int n);

 private:
  friend class MemoryOutput;
  int outputs_opened_ = 0;
  // The new file of each output file open, by its name as opened.
  std::map<std::string, std::string, std::less<>> open_new_files_;
};

class MemoryConsole : public Console {
 public:
  std::string input;        // what standard input holds
  std::string errors;       // what was written on standard error
  std::string output;       // what was written on standard output
  int read_failure_at = 0;  // the n-th answer read fails with EIO
  int answers_read = 0;

  int read_answer(std::span<char> line) override;
  void error_line(std::string_view text) override;
  void output_line(std::string_view text) override;
  void flush() override {}

 private:
  std::unique_ptr<LineReader> answers_;  // over `input`, from the first answer
};

}  // namespace plat

#endif  // PLATFORM_MEMORY_FILE_SYSTEM_H_
