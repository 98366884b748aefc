// Buffered reading of lines from a file descriptor into fixed-width texts.
#ifndef PLATFORM_LINE_READER_H_
#define PLATFORM_LINE_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

namespace plat {

// The end of the line that starts at `p`: the first LF in [p, end), or
// nullptr. Lines of the results file are short, so the first 16 bytes are
// looked at word by word before the library search takes over. `p` may be
// read up to 16 bytes beyond `end` (the reader's buffer has that slack);
// what lies there is never taken for a line end.
inline const char* find_line_end(const char* p, const char* end) {
  const auto avail = static_cast<std::size_t>(end - p);
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kEachByte = 0x0101010101010101ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::size_t at = 0; at < 16; at += 8) {
      uint64_t word;
      std::memcpy(&word, p + at, 8);
      // An LF becomes a zero byte; the lowest flagged byte is the first
      // zero byte, exactly (a borrow can flag only bytes above it).
      const uint64_t x = word ^ (kEachByte * '\n');
      const uint64_t zero = (x - kEachByte) & ~x & kHighBits;
      if (zero != 0) {
        const std::size_t i =
            at + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
        return i < avail ? p + i : nullptr;
      }
      if (at + 8 >= avail) return nullptr;
    }
    return static_cast<const char*>(std::memchr(p + 16, '\n', avail - 16));
  } else {
    return static_cast<const char*>(std::memchr(p, '\n', avail));
  }
}

class LineReader {
 public:
  explicit LineReader(int fd);
  // Reads the next line into `line` (padded with blanks or cut). Returns 0,
  // -1 at the end of the file, or the error number of a failed read.
  int read_line(std::span<char> line);
  // Reads the next line without copying it when it lies whole in the
  // buffer: `text` is then the line (without its line end) cut to
  // scratch.size() columns. Otherwise the line is read into `scratch` by
  // read_line and `text` is all of `scratch`. See InputFile::read_view.
  int read_view(std::span<char> scratch, std::string_view& text) {
    if (pos_ < end_) {
      const char* start = buffer_.get() + pos_;
      const char* nl = find_line_end(start, buffer_.get() + end_);
      if (nl != nullptr) {
        auto length = static_cast<std::size_t>(nl - start);
        pos_ += length + 1;
        // One CR right before the line end belongs to the line end;
        // dropping it before the cut gives what read_line stores, long line
        // or not.
        if (length > 0 && start[length - 1] == '\r') --length;
        if (length > scratch.size()) length = scratch.size();
        text = std::string_view(start, length);
        return 0;
      }
    }
    return gather_view(scratch, text);
  }
  // Skips lines up to the first one that begins with `key` (not empty, and
  // not ending in a blank) and reads that one as read_view does. Returns
  // the status of the read that ended the search. See
  // InputFile::read_view_from.
  int read_view_from(std::string_view key, std::span<char> scratch,
                     std::string_view& text);
  // Forgets what is buffered (after the descriptor was moved back).
  void reset();
  // The buffered bytes not read yet; 16 more bytes after them are readable.
  const char* unread_begin() const { return buffer_.get() + pos_; }
  const char* unread_end() const { return buffer_.get() + end_; }
  // Counts the unread bytes before `p` (from unread_begin() to
  // unread_end()) as read.
  void consume_to(const char* p) {
    pos_ = static_cast<std::size_t>(p - buffer_.get());
  }
  int fd() const { return fd_; }
  // Gives up the descriptor without closing it.
  void release() { fd_ = -1; }

 private:
  // Fills the buffer: 0, -1 at the end of the file, or an error number.
  int fill();
  // read_view for a line that runs past the buffered bytes.
  int gather_view(std::span<char> scratch, std::string_view& text);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace plat

#endif  // PLATFORM_LINE_READER_H_
