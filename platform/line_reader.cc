#include "platform/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/status.h"

namespace plat {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(new char[kBufferSize]) {}

void LineReader::reset() { pos_ = end_ = 0; }

int LineReader::fill() {
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n > 0) {
      pos_ = 0;
      end_ = static_cast<std::size_t>(n);
      return kOk;
    }
    if (n == 0) return kEndOfFile;
    if (errno != EINTR) return errno;
  }
}

int LineReader::read_line(std::span<char> line) {
  const std::size_t width = line.size();
  std::size_t stored = 0;  // characters placed into `line`
  std::size_t length = 0;  // characters of the line so far, stored or not
  char last = 0;           // the line's last character so far
  bool seen = false;       // something of a line was read
  for (;;) {
    if (pos_ == end_) {
      int status = fill();
      if (status == kEndOfFile) {
        if (!seen) {
          std::memset(line.data(), ' ', width);
          return kEndOfFile;
        }
        break;  // the last line ends at the end of the file
      }
      if (status != kOk) {
        std::memset(line.data(), ' ', width);
        return status;
      }
    }
    seen = true;
    const char* start = buffer_.get() + pos_;
    std::size_t avail = end_ - pos_;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', avail));
    std::size_t seg = nl ? static_cast<std::size_t>(nl - start) : avail;
    if (stored < width) {
      std::size_t take = seg < width - stored ? seg : width - stored;
      std::memcpy(line.data() + stored, start, take);
      stored += take;
    }
    if (seg > 0) last = start[seg - 1];
    length += seg;
    if (nl) {
      pos_ += seg + 1;
      break;
    }
    pos_ = end_;
  }
  // One CR right before the line end belongs to the line end.
  if (length > 0 && last == '\r' && length <= width) --stored;
  std::memset(line.data() + stored, ' ', width - stored);
  return kOk;
}

}  // namespace plat
