// The card line: normalising a line of the input data file (stvscl) and the
// two text routines it stands on (itvsal, stvssb).
//
// Every pass over the input data file normalises millions of lines, so these
// routines allocate nothing and only look at the columns that can matter.
#include "stratavis/card_line.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/text.h"

namespace stratavis {

CardLine svoldcv = plat::blank_text<kCardColumns>();

namespace {

// Columns that survive tab expansion; everything after column 80 is dropped.
constexpr std::size_t kCardWidth = 80;
// Comma form: ten slots of ten columns, then the form marker in column 101.
constexpr std::size_t kSlots = 10;
constexpr std::size_t kSlotWidth = 10;
constexpr std::size_t kSlotColumns = kSlots * kSlotWidth;

inline void fill_blanks(char* from, char* to) {
  if (to > from) std::memset(from, ' ', static_cast<std::size_t>(to - from));
}

constexpr uint64_t kEachByte = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when one of the 8 characters of `word` is `c`: `c` becomes a
// zero byte, and some top bit is set exactly when a zero byte is there.
inline uint64_t holds(uint64_t word, char c) {
  const uint64_t x = word ^ (kEachByte * static_cast<unsigned char>(c));
  return (x - kEachByte) & ~x & kHighBits;
}

// Turns the small letters a to z among 8 characters into capitals (bytes
// above 127 stay as they are). Works byte by byte within the word; no sum
// carries into the next byte.
inline void capitals(uint64_t& word) {
  const uint64_t low7 = word & ~kHighBits;
  const uint64_t from_a = low7 + kEachByte * (0x80 - 'a');      // top bit: >= a
  const uint64_t past_z = low7 + kEachByte * (0x80 - 'z' - 1);  // top bit: > z
  const uint64_t small = from_a & ~past_z & ~word & kHighBits;
  word ^= small >> 2;  // the top bit moved to 0x20: minus 32
}

constexpr uint64_t kEightBlanks = kEachByte * ' ';

// The top bit of every byte of `word` that is not a blank, exactly (the
// sums stay within their byte).
inline uint64_t non_blanks(uint64_t word) {
  const uint64_t x = word ^ kEightBlanks;
  return (((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

// stvssb for 8 columns held in a word (the first column in the lowest
// byte) whose characters stand together: blanks before them, after them or
// both, as most fields and card names do. Squeezes them to the front and
// returns true; returns false, with the word unchanged, for characters
// that blanks separate.
inline bool squeeze_together(uint64_t& word) {
  const uint64_t kept = non_blanks(word);
  if (kept == 0 || (kept & 1u << 7) != 0) {
    // All blank, or column 1 taken: already squeezed when no character
    // stands after the first blank.
    const uint64_t blanks = ~kept & kHighBits;
    return blanks == 0 || kept < (blanks & (0 - blanks));
  }
  const int lead = std::countr_zero(kept) & ~7;  // bits of leading blanks
  const uint64_t moved = word >> lead | kEightBlanks << (64 - lead);
  const uint64_t rest = kept >> lead;
  const uint64_t blanks = ~rest & kHighBits;
  if (rest >= (blanks & (0 - blanks))) return false;
  word = moved;
  return true;
}

// Turns a normalised line that holds a comma into the comma form: the
// comma-separated values, without their blanks, each cut to 10 characters,
// in ten 10-column slots; the marker "," in column 101 when the line has
// that column. `used` is the number of leading columns that may be
// non-blank.
void to_comma_form(std::span<char> line, std::size_t used) {
  char slots[kSlotColumns];
  std::memset(slots, ' ', sizeof slots);
  std::size_t s = 1;  // the slot being filled
  std::size_t q = 0;  // columns of `slots` filled so far
  for (std::size_t i = 0; i < used; ++i) {
    const char c = line[i];
    if (c == ',') {
      q = kSlotWidth * s;
      if (++s > kSlots) break;  // nothing after the tenth comma counts
    } else if (c != ' ' && q < kSlotWidth * s) {
      slots[q++] = c;
    }
  }
  const std::size_t keep = std::min(line.size(), kSlotColumns);
  std::copy_n(slots, keep, line.data());
  // Columns 81 onwards were blank already; only column 101 gets the marker.
  if (line.size() >= kCardColumns) line[kCardColumns - 1] = ',';
}

}  // namespace

// itvsal: the length of a text, that is the position (from 1) of its last
// character that is not a blank (only the space counts as blank).
//   text  in  the text
//   returns   the length, 0 for an empty or all-blank text
int32_t itvsal(std::span<const char> text) { return plat::text_length(text); }

// stvssb: squeezes the blanks out of a text in place: the other characters
// keep their order and move to the front, the freed columns become blanks.
//   text  in/out  the text; it keeps its length
void stvssb(std::span<char> text) {
  if constexpr (std::endian::native == std::endian::little) {
    // Card names and fields: 8 columns whose characters mostly stand
    // together already.
    if (text.size() == 8) {
      uint64_t word;
      std::memcpy(&word, text.data(), 8);
      if (squeeze_together(word)) {
        std::memcpy(text.data(), &word, 8);
        return;
      }
    }
  }
  std::fill(std::remove(text.begin(), text.end(), ' '), text.end(), ' ');
}

// stvscl: normalises a line in place into a card line. Small letters become
// capitals, a tab moves to the next multiple of 8 above the columns filled,
// everything after column 80 is dropped, and the blanks are squeezed out of
// columns 1-8. A line that then holds a comma becomes the comma form (ten
// 10-column slots and "," in column 101 when the line has that column). The
// line as it came is kept in svoldcv first.
//   line  in/out  the line, at least 8 columns (101 for the passes, 80 for
//                 the design-cycle answer); nothing is stored beyond its end
void stvscl(std::span<char> line) {
  const std::size_t size = line.size();
  if (size >= svoldcv.size()) {  // the passes' card line: a copy of fixed size
    std::memcpy(svoldcv.data(), line.data(), svoldcv.size());
  } else {
    std::copy_n(line.data(), size, svoldcv.data());
    fill_blanks(svoldcv.data() + size, svoldcv.data() + svoldcv.size());
  }

  char* const col = line.data();
  const auto n = static_cast<std::size_t>(itvsal(line));

  // Capitals, whether a tab needs expanding, and whether columns 1-80 hold
  // a comma: 16 columns at a time, then 8, then the last few one by one.
  // Only columns 1..n can hold anything to change.
  uint64_t tabs = 0;
  uint64_t commas = 0;
  std::size_t at = 0;
  {
    // The compilers' generic vectors (GCC and Clang, any machine): one SIMD
    // register where the machine has them, words elsewhere.
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    Bytes16 tab16 = {};
    Bytes16 comma16 = {};
    for (; at + 16 <= n; at += 16) {
      Bytes16 v;
      std::memcpy(&v, col + at, 16);
      const auto small = reinterpret_cast<Bytes16>((v - 'a') < 26);
      v -= small & 32;
      tab16 |= reinterpret_cast<Bytes16>(v == '\t');
      // The steps end at columns 16, 32, ..., 80 exactly.
      if (at < kCardWidth) comma16 |= reinterpret_cast<Bytes16>(v == ',');
      std::memcpy(col + at, &v, 16);
    }
    uint64_t half[4];
    std::memcpy(half, &tab16, 16);
    std::memcpy(half + 2, &comma16, 16);
    tabs = half[0] | half[1];
    commas = half[2] | half[3];
  }
  for (; at + 8 <= n; at += 8) {
    uint64_t word;
    std::memcpy(&word, col + at, 8);
    capitals(word);
    tabs |= holds(word, '\t');
    // The words end at columns 8, 16, ..., 80 exactly.
    if (at < kCardWidth) commas |= holds(word, ',');
    std::memcpy(col + at, &word, 8);
  }
  for (; at < n; ++at) {
    const auto c = static_cast<unsigned char>(col[at]);
    if (c == '\t') tabs = 1;
    if (c == ',' && at < kCardWidth) commas = 1;
    if (static_cast<unsigned>(c - 'a') < 26u) {
      col[at] = static_cast<char>(c - 32);
    }
  }

  // `used`: columns of the line that may now be non-blank.
  std::size_t used;
  bool has_comma;
  if (tabs == 0) {
    // Expansion leaves every character where it is; only the cut remains,
    // and the commas of columns 1-80 are those the line keeps.
    if (n > kCardWidth) fill_blanks(col + kCardWidth, col + n);
    used = std::min(n, kCardWidth);
    has_comma = commas != 0;
  } else {
    char cline[kCardWidth];
    std::memset(cline, ' ', sizeof cline);
    std::size_t p = 0;  // columns filled so far
    for (std::size_t i = 0; i < n; ++i) {
      if (p >= kCardWidth) break;  // the rest of the line is dropped
      const char c = col[i];
      if (c == '\t') {
        p = 8 * (p / 8 + 1);  // 72..79 lead to 80, which ends the line
      } else {
        cline[p++] = c;
      }
    }
    const std::size_t keep = std::min(size, kCardWidth);
    std::copy_n(cline, keep, col);
    if (n > kCardWidth) fill_blanks(col + kCardWidth, col + n);
    used = std::min(p, keep);
    has_comma = used > 0 && std::memchr(col, ',', used) != nullptr;
  }

  // Squeezing columns 1-8 moves their commas but keeps them in the line.
  stvssb(line.first(std::min<std::size_t>(size, 8)));

  if (has_comma) to_comma_form(line, used);
}

}  // namespace stratavis
