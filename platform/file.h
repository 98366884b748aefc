// Files by name: the seam between the programs and the disk.
//
// Every file the programs touch is opened through a FileSystem, which their
// main routines are handed. The real one (disk()) talks to the operating
// system with buffered line I/O; a MemoryFileSystem (memory_file_system.h)
// holds files as strings and can inject failures, so that every pass can be
// run in a test.
//
// Lines follow the rules of line_reader.h: a line ends at LF, at CR LF, or
// at the end of the file, and one CR directly before the line end belongs
// to the line end.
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

// A file opened for reading: the line reader over the file's bytes (a
// descriptor on the disk, a string in memory), with the file's name for the
// reports of a failed rewind or close. Reads return their status (see
// LineReader); a failed rewind or close ends the process (fail_io).
class InputFile {
 public:
  InputFile(std::unique_ptr<ByteSource> source, std::string_view name)
      : reader_(std::move(source)), name_(name) {}

  // See LineReader::read_line.
  int read_line(std::span<char> line) { return reader_.read_line(line); }
  // See LineReader::read_view.
  int read_view(std::span<char> scratch, std::string_view& text) {
    return reader_.read_view(scratch, text);
  }
  // See LineReader::read_view_from.
  int read_view_from(std::string_view key, std::span<char> scratch,
                     std::string_view& text) {
    return reader_.read_view_from(key, scratch, text);
  }
  // Goes back to the start of the file. A failure ends the process.
  void rewind();
  // Closes the file. A failure ends the process. Further use is an error.
  void close();

 private:
  LineReader reader_;
  std::string name_;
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
  // directly. The folder of the new file must be writable. Returns 0 or
  // the operating system's error number; a directory is refused (EISDIR).
  virtual int open_output(std::string_view name,
                          std::unique_ptr<OutputFile>& file) = 0;
  // Sets `found` to whether a file of that name exists. Returns 0 or the
  // operating system's error number when the test itself fails.
  virtual int exists(std::string_view name, bool& found) = 0;
  // Removes the file the user keeps under `name`, so that nothing is left
  // under it to be taken for it: a regular file, or the one a symbolic link
  // points to (the link stays, and a file written under the name later goes
  // where it points, as open_output puts it). A name of anything else (a
  // device, a FIFO) holds no such file and is left alone; a directory is
  // refused (EISDIR). Returns 0 (also when there is no such file) or the
  // operating system's error number.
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
