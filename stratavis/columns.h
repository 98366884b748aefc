// Output lines of fixed layout, built by column.
#ifndef STRATAVIS_COLUMNS_H_
#define STRATAVIS_COLUMNS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/field.h"

namespace stratavis {

// A line of N columns, blank at first, into which each piece of a layout is
// put at the column where the layout places it (columns from 1). Whatever
// would pass column N is dropped.
template <std::size_t N>
class ColumnLine {
 public:
  ColumnLine() { text_.fill(' '); }

  // Puts `s` from column `column` on.
  ColumnLine& put(std::size_t column, std::string_view s) {
    if (column < 1 || column > N) return *this;
    const std::size_t n = std::min(s.size(), N - (column - 1));
    std::copy_n(s.data(), n, text_.data() + (column - 1));
    end_ = std::max(end_, column - 1 + n);
    return *this;
  }

  // Puts `value` right-justified and blank-filled into `width` columns from
  // column `column` on; asterisks when it does not fit (plat::write_int).
  ColumnLine& put_int(std::size_t column, std::size_t width, int64_t value) {
    if (column < 1 || column - 1 + width > N) return *this;
    plat::write_int(std::span<char>(text_.data() + (column - 1), width), value);
    end_ = std::max(end_, column - 1 + width);
    return *this;
  }

  // Puts `s` right after the last column put so far.
  ColumnLine& append(std::string_view s) { return put(end_ + 1, s); }

  // Columns 1 up to the last column put.
  std::string_view line() const { return first(end_); }
  // Columns 1 to n.
  std::string_view first(std::size_t n) const {
    return std::string_view(text_.data(), std::min(n, N));
  }
  // All N columns, trailing blanks included.
  std::string_view whole() const { return first(N); }

 private:
  std::array<char, N> text_;
  std::size_t end_ = 0;  // the last column put, 0 for none
};

}  // namespace stratavis

#endif  // STRATAVIS_COLUMNS_H_
