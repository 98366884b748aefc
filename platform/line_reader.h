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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The line ends (LF) among the 64 bytes at `p`: bit i set when p[i] is an
// LF. With SSE2 (every x86-64) 16 bytes are compared at once; elsewhere 8 at
// a time within a word.
inline uint64_t line_ends_of_64(const char* p) {
  uint64_t ends = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (int k = 0; k < 4; ++k) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto bits =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    ends |= static_cast<uint64_t>(bits) << (16 * k);
  }
#else
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  for (int k = 0; k < 8; ++k) {
    uint64_t word = 0;  // byte i of the 8 in bits 8i..8i+7, on any machine
    for (int b = 0; b < 8; ++b) {
      word |= static_cast<uint64_t>(static_cast<unsigned char>(p[8 * k + b]))
              << (8 * b);
    }
    // An LF becomes a zero byte; the top bit of exactly the zero bytes is
    // set (the sums stay within their byte).
    const uint64_t x = word ^ 0x0a0a0a0a0a0a0a0aULL;
    const uint64_t zero = ~(((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
    // Gathers the 8 top bits, byte i's into bit 56 + i.
    ends |= ((zero >> 7) * 0x0102040810204080ULL >> 56) << (8 * k);
  }
#endif
  return ends;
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
    const std::size_t nl = line_end();
    if (nl == kNoLineEnd) return gather_view(scratch, text);
    const char* start = buffer_.get() + pos_;
    auto length = nl - pos_;
    pos_ = nl + 1;
    // One CR right before the line end belongs to the line end; dropping it
    // before the cut gives what read_line stores, long line or not.
    if (length > 0 && start[length - 1] == '\r') --length;
    if (length > scratch.size()) length = scratch.size();
    text = std::string_view(start, length);
    return 0;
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

  static constexpr std::size_t kNoLineEnd = static_cast<std::size_t>(-1);
  static constexpr std::size_t kWindow = 64;
  // Windows looked at before the library search takes over a long line.
  static constexpr std::size_t kWindowsPerLine = 4;

  // The buffer offset of the first LF at or after pos_ among the buffered
  // bytes, kNoLineEnd when there is none. The lines of the files read are
  // mostly short (16 to 80 bytes), so the line ends are found 64 bytes at a
  // time: those of the buffer's 64-byte window that holds pos_ are kept, and
  // the next few lines are found in them without looking at a byte again.
  std::size_t line_end() {
    if (pos_ >= end_) return kNoLineEnd;
    std::size_t base = pos_ & ~(kWindow - 1);
    if (base != window_) {
      window_ = base;
      window_ends_ = line_ends_of_64(buffer_.get() + base);
    }
    uint64_t ends = window_ends_ & (~uint64_t{0} << (pos_ - base));
    for (std::size_t k = 1; ends == 0; ++k) {
      base += kWindow;
      if (base >= end_) return kNoLineEnd;
      if (k == kWindowsPerLine) return long_line_end(base);
      window_ = base;
      window_ends_ = ends = line_ends_of_64(buffer_.get() + base);
    }
    const std::size_t nl =
        base + static_cast<std::size_t>(std::countr_zero(ends));
    return nl < end_ ? nl : kNoLineEnd;
  }
  // line_end for a line that goes on past `from`, a window's start.
  std::size_t long_line_end(std::size_t from) const;

  std::unique_ptr<ByteSource> source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  // The start of the window whose line ends window_ends_ holds (bit i: the
  // byte at window_ + i), kNoLineEnd when none is held.
  std::size_t window_ = kNoLineEnd;
  uint64_t window_ends_ = 0;
};

}  // namespace plat

#endif  // PLATFORM_LINE_READER_H_
