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

#include "platform/line_reader.h"

namespace plat {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads the next line into `line`: a shorter line is padded with blanks,
  // the rest of a longer line is skipped. Returns 0, -1 at the end of the
  // file (the line is then all blank), or a positive status on a failed read.
  virtual int read_line(std::span<char> line) = 0;
  // Reads the next line as read_line does, but may leave it where it lies
  // instead of copying it: `text` holds the line's first columns, at most
  // scratch.size() of them, and every column after them up to
  // scratch.size() is a blank. When the line has to be gathered (and at the
  // end of the file or on a failed read) it goes into `scratch` as
  // read_line puts it, and `text` is the whole of `scratch`. `text` stays
  // valid until the next read, rewind or close. Same statuses as read_line.
  // A line that lies whole in the file's window (below) is taken from
  // there without a call into the file.
  int read_view(std::span<char> scratch, std::string_view& text) {
    const char* const start = window_begin_;
    if (start != window_end_) {
      const char* const nl = find_line_end(start, window_end_);
      if (nl != nullptr) {
        window_begin_ = nl + 1;
        auto length = static_cast<std::size_t>(nl - start);
        // One CR right before the line end belongs to the line end;
        // dropping it before the cut gives what read_line stores.
        if (length > 0 && start[length - 1] == '\r') --length;
        if (length > scratch.size()) length = scratch.size();
        text = std::string_view(start, length);
        return 0;
      }
    }
    return read_view_slow(scratch, text);
  }
  // Skips lines up to the first one whose first columns hold `key` (a text
  // that is not empty and does not end in a blank) and reads that one as
  // read_view does. The lines passed over are read as read_line reads them,
  // only faster where the file allows. Returns the status of the read that
  // ended the search: 0 with the line found, -1 when the file ends first,
  // a positive status when a read fails.
  virtual int read_view_from(std::string_view key, std::span<char> scratch,
                             std::string_view& text) {
    for (;;) {
      const int status = read_view(scratch, text);
      if (status != 0) return status;
      if (text.size() >= key.size() && text.substr(0, key.size()) == key) {
        return 0;
      }
    }
  }
  // Goes back to the start of the file. A failure ends the process.
  virtual void rewind() = 0;
  // Closes the file. A failure ends the process. Further use is an error.
  virtual void close() = 0;

 protected:
  // The window: bytes of the file that it holds in memory and that come
  // next, from window_begin_ to window_end_, of which read_view takes the
  // lines that end there. A file that keeps such bytes points the window at
  // them and takes back what read_view used (window_begin_) before any
  // other read; the 16 bytes after window_end_ must be readable too
  // (find_line_end). By default the window is empty.
  const char* window_begin_ = nullptr;
  const char* window_end_ = nullptr;
  // read_view for a line that the window does not hold whole: by default
  // read by read_line into `scratch`.
  virtual int read_view_slow(std::span<char> scratch, std::string_view& text) {
    const int status = read_line(scratch);
    text = std::string_view(scratch.data(), scratch.size());
    return status;
  }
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
