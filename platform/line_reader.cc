#include "platform/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/status.h"

namespace plat {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}  // namespace

// The buffer has 16 bytes more than are ever read into it, which
// find_line_end may look at.
LineReader::LineReader(int fd)
    : fd_(fd), buffer_(new char[kBufferSize + 16]()) {}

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

int LineReader::gather_view(std::span<char> scratch, std::string_view& text) {
  const int status = read_line(scratch);
  text = std::string_view(scratch.data(), scratch.size());
  return status;
}

int LineReader::read_view_from(std::string_view key, std::span<char> scratch,
                               std::string_view& text) {
  // pos_ is always at the start of a line. Within the buffer, the search
  // jumps from one occurrence of the key's first character to the next and
  // stops at one that starts a line; only that line is read and compared.
  for (;;) {
    if (pos_ < end_) {
      const char* b = buffer_.get();
      std::size_t q = pos_;
      bool candidate = false;
      while (q < end_) {
        const void* hit = std::memchr(b + q, key[0], end_ - q);
        if (hit == nullptr) break;
        const auto h =
            static_cast<std::size_t>(static_cast<const char*>(hit) - b);
        if (h == pos_ || b[h - 1] == '\n') {
          pos_ = h;
          candidate = true;
          break;
        }
        q = h + 1;
      }
      if (!candidate) {
        // No line of the buffer begins with it: every line that ends in
        // the buffer is passed over, and a last line that runs past it is
        // read and compared below.
        const std::size_t nl =
            std::string_view(b + pos_, end_ - pos_).rfind('\n');
        if (nl != std::string_view::npos) pos_ += nl + 1;
      }
    }
    const int status = read_view(scratch, text);
    if (status != kOk) return status;
    if (text.size() >= key.size() &&
        std::memcmp(text.data(), key.data(), key.size()) == 0) {
      return kOk;
    }
  }
}

}  // namespace plat
