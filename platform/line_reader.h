// Buffered reading of lines from a file descriptor into fixed-width texts.
#ifndef PLATFORM_LINE_READER_H_
#define PLATFORM_LINE_READER_H_

#include <cstddef>
#include <memory>
#include <span>

namespace plat {

class LineReader {
 public:
  explicit LineReader(int fd);
  // Reads the next line into `line` (padded with blanks or cut). Returns 0,
  // -1 at the end of the file, or the error number of a failed read.
  int read_line(std::span<char> line);
  // Forgets what is buffered (after the descriptor was moved back).
  void reset();
  int fd() const { return fd_; }
  // Gives up the descriptor without closing it.
  void release() { fd_ = -1; }

 private:
  // Fills the buffer: 0, -1 at the end of the file, or an error number.
  int fill();

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace plat

#endif  // PLATFORM_LINE_READER_H_
