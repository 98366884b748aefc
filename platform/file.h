// Files by name: the seam between the programs and the disk.
//
// Every file the programs touch is opened through a FileSystem, which their
// main routines are handed. The real one (disk()) talks to the operating
// system with buffered line I/O; a MemoryFileSystem (memory_file_system.h)
// holds files as strings and can inject failures, so that every pass can be
// run in a test.
//
// Lines: a line ends at LF, at CR LF, or at the end of the file. One CR
// directly before the line end belongs to the line end; any other CR is an
// ordinary character. A file that ends with a line end has no empty line
// after it.
//
// Failures that the programs test come back as status codes (status.h).
// Failures that they do not test (a failed write, rewind, close or commit)
// end the process through plat::fail_io (failure.h) with a report on
// standard error.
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
  // An output file given up without commit() removes its new file: the
  // name keeps what it held.
  virtual ~OutputFile() = default;
  // Writes `text` and a line end into the new file. A failure removes the
  // new file and ends the process (fail_io, "write").
  virtual void write_line(std::string_view text) = 0;
  // Makes the lines written the file's whole content under its name: writes
  // out what is buffered, has it put on the disk, closes the new file (each
  // step checked), then renames it over the name. A failure removes the new
  // file, leaves the name as it was and ends the process (fail_io: "write",
  // "close" or "replace"). Nothing may be written afterwards.
  virtual void commit() = 0;
  // Removes the new file; nothing under the name changes. Nothing may be
  // written afterwards; a second call does nothing. Every end of the
  // process before commit() does this for each open output file (stop.h).
  virtual void discard() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading from its start. Returns 0 or the
  // operating system's error number; a directory is refused (EISDIR).
  virtual int open_input(std::string_view name,
                         std::unique_ptr<InputFile>& file) = 0;
  // Opens a file the user keeps for writing, to be replaced whole or not at
  // all: the lines go into a new file of a unique name beside it (in the
  // folder of the file a symbolic link points to), and nothing under the
  // name changes until OutputFile::commit(). An existing file's permission
  // bits go to the new file (else the usual 0666 less the umask); a name
  // hard-linked elsewhere gets a new file, the other names keep the old
  // one. A name that is not a regular file (a device, a FIFO) is written
  // directly. Returns 0 or the operating system's error number; a
  // directory is refused (EISDIR).
  virtual int open_output(std::string_view name,
                          std::unique_ptr<OutputFile>& file) = 0;
  // Sets `found` to whether a file of that name exists. Returns 0 or the
  // operating system's error number when the test itself fails.
  virtual int exists(std::string_view name, bool& found) = 0;
  // Removes the named file. Returns 0 (also when there is no such file) or
  // the operating system's error number.
  virtual int remove(std::string_view name) = 0;
  // Sets `same` to whether the two names are the same file (the same device
  // and inode, through any symbolic or hard link). A name that does not
  // exist is the same as nothing. Returns 0 or the operating system's error
  // number when a test itself fails.
  virtual int same_file(std::string_view a, std::string_view b, bool& same) = 0;
};

// The real file system.
FileSystem& disk();

// For implementations of OutputFile: an output file is registered while it
// holds a new file, so that every end of the process can discard it
// (stop.h); `new_file` is the new file's path on the disk (nullptr for
// none), kept for the signal handlers, which remove it. The path must stay
// valid until unregister_output.
void register_output(OutputFile* file, const char* new_file = nullptr);
void unregister_output(OutputFile* file);

}  // namespace plat

#endif  // PLATFORM_FILE_H_
