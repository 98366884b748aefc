#include "platform/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/status.h"

namespace plat {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
// Bytes after the buffered ones that the line-end search may look at: the
// rest of the last window.
constexpr std::size_t kSlack = 64;
}  // namespace

DescriptorSource::~DescriptorSource() {
  if (fd_ >= 0) ::close(fd_);
}

int DescriptorSource::read(std::span<char> buffer, std::size_t& got) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return kOk;
    }
    if (n == 0) return kEndOfFile;
    if (errno != EINTR) return errno;
  }
}

int DescriptorSource::rewind() {
  return ::lseek(fd_, 0, SEEK_SET) < 0 ? errno : kOk;
}

int DescriptorSource::close() {
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) != 0 ? errno : kOk;
}

int StringSource::read(std::span<char> buffer, std::size_t& got) {
  if (pos_ >= data_.size()) return kEndOfFile;
  const std::size_t nl = data_.find('\n', pos_);
  const std::size_t line_end = nl == std::string::npos ? data_.size() : nl + 1;
  got = std::min(line_end - pos_, buffer.size());
  std::memcpy(buffer.data(), data_.data() + pos_, got);
  pos_ += got;
  return kOk;
}

LineReader::LineReader(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize + kSlack)) {}

int LineReader::rewind() {
  pos_ = end_ = 0;
  return source_->rewind();
}

int LineReader::close() {
  pos_ = end_ = 0;
  return source_->close();
}

int LineReader::fill() {
  std::size_t got = 0;
  const int status = source_->read(std::span(buffer_.get(), kBufferSize), got);
  if (status != kOk) return status;
  pos_ = 0;
  end_ = got;
  window_ = kNoLineEnd;
  // What the line-end search may look at past the bytes read is never left
  // undefined, nor taken for a line end.
  std::memset(buffer_.get() + end_, 0, kSlack);
  return kOk;
}

std::size_t LineReader::long_line_end(std::size_t from) const {
  static_assert(kSlack >= kWindow);
  const char* b = buffer_.get();
  const void* nl = std::memchr(b + from, '\n', end_ - from);
  return nl == nullptr
             ? kNoLineEnd
             : static_cast<std::size_t>(static_cast<const char*>(nl) - b);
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
