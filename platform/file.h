// Files by name: the seam between the programs and the disk.
//
// Every file the programs touch is opened through a FileSystem. The real one
// (disk()) talks to the operating system with buffered line I/O; a
// MemoryFileSystem (memory_file_system.h) holds files as strings and can
// inject failures, so that every pass can be run in a test.
//
// Lines: a line ends at LF, at CR LF, or at the end of the file. One CR
// directly before the line end belongs to the line end; any other CR is an
// ordinary character. A file that ends with a line end has no empty line
// after it.
//
// Failures that the programs test come back as status codes (status.h).
// Failures that they do not test (a failed write, rewind or close) end the
// process through plat::fail_io (process.h) with a report on standard error.
#ifndef PLATFORM_FILE_H_
#define PLATFORM_FILE_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace plat {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads the next line into `line`: a shorter line is padded with blanks,
  // the rest of a longer line is skipped. Returns 0, -1 at the end of the
  // file (the line is then all blank), or a positive status on a failed read.
  virtual int read_line(std::span<char> line) = 0;
  // Goes back to the start of the file. A failure ends the process.
  virtual void rewind() = 0;
  // Closes the file. A failure ends the process. Further use is an error.
  virtual void close() = 0;
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes `text` and a line end. The first line written cuts off whatever
  // the file held before. A failure ends the process.
  virtual void write_line(std::string_view text) = 0;
  // Writes out what is buffered and closes the file. A failure ends the
  // process.
  virtual void close() = 0;
  // Writes out what is buffered, keeping the file open. A failure ends the
  // process.
  virtual void flush() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading from its start. Returns 0 or the
  // operating system's error number; a directory is refused (EISDIR).
  virtual int open_input(std::string_view name,
                         std::unique_ptr<InputFile>& file) = 0;
  // Opens a file for writing, creating it when missing, without cutting an
  // existing one: its old content goes only when the first line is written.
  virtual int open_output(std::string_view name,
                          std::unique_ptr<OutputFile>& file) = 0;
  // Sets `found` to whether a file of that name exists. Returns 0 or the
  // operating system's error number when the test itself fails.
  virtual int exists(std::string_view name, bool& found) = 0;
};

// The file system the programs use: the disk unless a test has replaced it.
FileSystem& files();
// Replaces the file system (nullptr restores the disk).
void set_files(FileSystem* fs);

// The real file system.
FileSystem& disk();

}  // namespace plat

#endif  // PLATFORM_FILE_H_
