// Reading lines into fixed-width texts: one line reader over a small byte
// source (a file descriptor, a string in memory, or a wrapper that makes
// the n-th read fail), so that the disk, the console and the in-memory
// files of the tests all run the same line code.
//
// Lines: a line ends at LF, at CR LF, or at the end of the source. One CR
// directly before the line end belongs to the line end; any other CR is an
// ordinary character. A source that ends with a line end has no empty line
// after it.
#ifndef PLATFORM_LINE_READER_H_
#define PLATFORM_LINE_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace plat {

// Where the bytes of a line reader come from. Every call returns 0, -1
// (kEndOfFile, for read only) or the operating system's error number.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads at least one and at most buffer.size() bytes into `buffer` and
  // sets `got` to their number; -1 at the end of the bytes.
  virtual int read(std::span<char> buffer, std::size_t& got) = 0;
  // Goes back to the first byte.
  virtual int rewind() = 0;
  // Gives the source up; nothing is read afterwards.
  virtual int close() = 0;
};

// The bytes of an open file descriptor, which the source owns (closes).
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  ~DescriptorSource() override;
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;
  int read(std::span<char> buffer, std::size_t& got) override;
  int rewind() override;
  int close() override;

 private:
  int fd_;
};

// The bytes of a string, handed out one line (with its line end) at a time
// at most, so that a read of the source stands for a read of a line.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string data) : data_(std::move(data)) {}
  int read(std::span<char> buffer, std::size_t& got) override;
  int rewind() override {
    pos_ = 0;
    return 0;
  }
  int close() override { return 0; }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

// Another source whose n-th read (from 1, counted over rewinds) fails with
// `status`; 0 for n never fails.
class FailingSource final : public ByteSource {
 public:
  FailingSource(std::unique_ptr<ByteSource> inner, int fail_at, int status)
      : inner_(std::move(inner)), fail_at_(fail_at), status_(status) {}
  int read(std::span<char> buffer, std::size_t& got) override {
    if (++reads_ == fail_at_) return status_;
    return inner_->read(buffer, got);
  }
  int rewind() override { return inner_->rewind(); }
  int close() override { return inner_->close(); }
  // Reads so far, the failed one included.
  int reads() const { return reads_; }

 private:
  std::unique_ptr<ByteSource> inner_;
  int fail_at_;
  int status_;
  int reads_ = 0;
};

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

// Reads the lines of a byte source into fixed-width texts through a buffer,
// so that a pass over a file costs one read of the source per buffer, not
// per line. Statuses: 0, -1 at the end of the source, or the error number
// of a failed read.
class LineReader {
 public:
  explicit LineReader(std::unique_ptr<ByteSource> source);

  // Reads the next line into `line`: a shorter line is padded with blanks,
  // the rest of a longer line is skipped. At the end of the source or on a
  // failed read the line is all blank.
  int read_line(std::span<char> line);
  // Reads the next line as read_line does, but may leave it where it lies
  // instead of copying it: `text` holds the line's first columns, at most
  // scratch.size() of them, and every column after them up to
  // scratch.size() is a blank. When the line has to be gathered (and at the
  // end of the source or on a failed read) it goes into `scratch` as
  // read_line puts it, and `text` is the whole of `scratch`. `text` stays
  // valid until the next read, rewind or close.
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
  // Skips lines up to the first one whose first columns hold `key` (a text
  // that is not empty and does not end in a blank) and reads that one as
  // read_view does. The lines passed over are read as read_line reads them,
  // only faster. Returns the status of the read that ended the search: 0
  // with the line found, -1 when the source ends first, the error number
  // when a read fails.
  int read_view_from(std::string_view key, std::span<char> scratch,
                     std::string_view& text);
  // Goes back to the first line. Returns 0 or the error number.
  int rewind();
  // Gives the source up. Returns 0 or the error number.
  int close();

 private:
  // Fills the buffer: 0, -1 at the end of the source, or an error number.
  int fill();
  // read_view for a line that runs past the buffered bytes.
  int gather_view(std::span<char> scratch, std::string_view& text);

  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace plat

#endif  // PLATFORM_LINE_READER_H_
