// The card line: reading a field (ctvsgf), replacing a field (stvspf) and
// writing the card (stvswl), in either form of a normalised card line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/file.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "stratavis/card_line.h"

namespace stratavis {

namespace {

constexpr std::size_t kFieldWidth = 8;  // fixed form
constexpr std::size_t kSlotWidth = 10;  // comma form
constexpr std::size_t kSlots = 10;
constexpr std::size_t kMaxRebuilt = 80;  // longest comma card written

// The comma form is marked by "," in column 101; a shorter text never is.
inline bool comma_form(std::span<const char> line) {
  return line.size() >= static_cast<std::size_t>(kCardColumns) &&
         line[kCardColumns - 1] == ',';
}

// Ends the program when a comma card rebuilds to more than 80 characters.
[[noreturn]] void stvswl_programmer_error() {
  // Written as a free-form message, which puts one blank of its own first.
  plat::process_console().output_line("  Programmer error in STVSWL");
  plat::orderly_stop(plat::kExitMessage);
}

}  // namespace

// ctvsgf: gives field n of a normalised card line as 10 characters. In the
// fixed form (columns 8n-7..8n) the field is first squeezed in the line
// itself and the result is its 8 columns and 2 blanks; in the comma form it
// is slot n (columns 10n-9..10n) unchanged.
//   line  in/out  the card line; only the fixed-form field n changes
//   n     in      the field number; outside 1..10 the result is columns
//                 1-10 of the line and nothing changes
//   returns       the 10 characters
plat::Text<10> ctvsgf(std::span<char> line, int32_t n) {
  plat::Text<10> field = plat::blank_text<10>();
  if (n < 1 || n > 10) {
    std::copy_n(line.data(), std::min(line.size(), kSlotWidth), field.data());
    return field;
  }
  const auto k = static_cast<std::size_t>(n - 1);
  if (comma_form(line)) {
    std::memcpy(field.data(), line.data() + k * kSlotWidth, kSlotWidth);
    return field;
  }
  const std::size_t begin = k * kFieldWidth;
  if (begin < line.size()) {
    const std::size_t width = std::min(kFieldWidth, line.size() - begin);
    stvssb(line.subspan(begin, width));
    std::memcpy(field.data(), line.data() + begin, width);
  }
  return field;
}

// stvspf: puts an 8-character value into field n of a normalised card line.
// In the fixed form the value fills columns 8n-7..8n as it stands; in the
// comma form slot n takes the value's non-blank characters, left-justified.
//   line   in/out  the card line
//   value  in      the value, 8 characters
//   n      in      the field number; outside 1..10 nothing happens
void stvspf(std::span<char> line, const plat::Text<8>& value, int32_t n) {
  if (n < 1 || n > 10) return;
  const auto k = static_cast<std::size_t>(n - 1);
  if (comma_form(line)) {
    const std::span<char> slot = line.subspan(k * kSlotWidth, kSlotWidth);
    std::memcpy(slot.data(), value.data(), value.size());
    std::memset(slot.data() + value.size(), ' ', kSlotWidth - value.size());
    stvssb(slot);
    return;
  }
  const std::size_t begin = k * kFieldWidth;
  if (begin < line.size()) {
    std::memcpy(line.data() + begin, value.data(),
                std::min(value.size(), line.size() - begin));
  }
}

// stvswl: writes a normalised card line as one line of `out`. The fixed form
// is written up to its last non-blank column (an all-blank line writes
// nothing). The comma form is rebuilt as comma-separated values: each slot
// up to its first blank, with a comma after each of slots 1 to 9. A rebuilt
// line of more than 80 characters is not written: the program reports a
// programming error on standard output and stops.
//   out   in  the output file
//   line  in  the card line, not changed
void stvswl(plat::OutputFile& out, std::span<const char> line) {
  if (!comma_form(line)) {
    const auto len = static_cast<std::size_t>(itvsal(line));
    if (len > 0) out.write_line(std::string_view(line.data(), len));
    return;
  }
  char oline[kMaxRebuilt];
  std::size_t len = 0;
  for (std::size_t s = 0; s < kSlots; ++s) {
    const char* slot = line.data() + s * kSlotWidth;
    const std::size_t k =
        std::min(std::string_view(slot, kSlotWidth).find(' '), kSlotWidth);
    const std::size_t comma = s + 1 < kSlots ? 1 : 0;
    // The length only grows, so a line that passes 80 here stays too long.
    if (len + k + comma > kMaxRebuilt) stvswl_programmer_error();
    std::memcpy(oline + len, slot, k);
    len += k;
    if (comma != 0) oline[len++] = ',';
  }
  out.write_line(std::string_view(oline, len));
}

}  // namespace stratavis
