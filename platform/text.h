// Fixed-width, blank-padded texts.
//
// The programs work on texts of a fixed number of columns (80-column names
// and answers, 101-column card lines, 8- and 10-column fields). A text is a
// std::array<char, N> filled with blanks; only the space character counts as
// a blank. Column c of the text (counted from 1, as the routines count) is
// element c - 1.
#ifndef PLATFORM_TEXT_H_
#define PLATFORM_TEXT_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace plat {

template <std::size_t N>
using Text = std::array<char, N>;

// Fills the text with blanks.
inline void blank_fill(std::span<char> text) { std::ranges::fill(text, ' '); }

// A text of N blanks.
template <std::size_t N>
Text<N> blank_text() {
  Text<N> t;
  blank_fill(t);
  return t;
}

// A text of N columns holding `s`, cut after column N or padded with blanks.
template <std::size_t N>
Text<N> make_text(std::string_view s) {
  Text<N> t = blank_text<N>();
  std::copy_n(s.begin(), std::min(s.size(), N), t.begin());
  return t;
}

// Copies `s` into `text` from column 1, cut or padded with blanks.
inline void assign_text(std::span<char> text, std::string_view s) {
  const std::size_t n = std::min(s.size(), text.size());
  std::copy_n(s.begin(), n, text.begin());
  blank_fill(text.subspan(n));
}

// Position of the last non-blank character (from 1); 0 when all blank.
inline int32_t text_length(std::span<const char> text) {
  std::size_t i = text.size();
  // Trailing blanks come in long runs on fixed-width lines: skip them 8 at
  // a time.
  constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
  while (i >= 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i - 8, 8);
    if (word != kEightBlanks) {
      if constexpr (std::endian::native == std::endian::little) {
        // The last non-blank of the word is its highest byte that differs
        // from a blank: the top bit of exactly those bytes is set (the sums
        // stay within their byte).
        constexpr uint64_t kHighBits = 0x8080808080808080ULL;
        const uint64_t x = word ^ kEightBlanks;
        const uint64_t kept = (((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
        return static_cast<int32_t>(
            i - 8 + static_cast<std::size_t>(std::bit_width(kept)) / 8);
      }
      break;
    }
    i -= 8;
  }
  while (i > 0 && text[i - 1] == ' ') --i;
  return static_cast<int32_t>(i);
}

// Columns 1 to the text's length, as a view.
inline std::string_view trimmed(std::span<const char> text) {
  return std::string_view(text.data(),
                          static_cast<std::size_t>(text_length(text)));
}

// The whole text as a view.
inline std::string_view as_view(std::span<const char> text) {
  return std::string_view(text.data(), text.size());
}

}  // namespace plat

#endif  // PLATFORM_TEXT_H_
