// Fuzz target: the fixed-width field readers and writers of the platform
// (read_int, read_float, read_double, write_int, format_real20).
//
// Each reader is checked against a plain reference of the reading rules: it
// must accept exactly what the reference accepts and give the same value,
// bit for bit (the reference rewrites the field as C text for strtod and
// strtof, which round correctly). write_int must match printf's digits,
// right-justified, or asterisks when they do not fit, and read back.
// format_real20 must give 20 characters in the fixed layout, equal to
// printf's 14 significant digits, which read back (read_double, with an E
// before a three-digit exponent) to the value rounded to 14 digits.
//
// Input: 18 bytes of header, then the field text.
//   bytes 0-7   an integer for write_int
//   bytes 8-15  the bits of a double for format_real20
//   byte 16     the minimum digit count of write_int, as a signed byte
//   byte 17     the width of write_int's field, 0 to 31
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/field.h"
#include "platform/status.h"

namespace {

// The field without its blanks, up to its first comma.
std::string compact(std::string_view field) {
  std::string s;
  for (char c : field) {
    if (c == ',') break;
    if (c != ' ') s.push_back(c);
  }
  return s;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

std::optional<int32_t> ref_read_int(std::string_view field) {
  const std::string s = compact(field);
  if (s.empty()) return 0;
  std::size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    ++i;
  }
  if (i == s.size()) return std::nullopt;
  int64_t m = 0;
  for (; i < s.size(); ++i) {
    if (!digit(s[i])) return std::nullopt;
    m = m * 10 + (s[i] - '0');
    if (m > int64_t{1} << 32) m = int64_t{1} << 32;  // already too large
  }
  const int64_t value = negative ? -m : m;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The field as C text for strtod/strtof: "[-]digits[.digits]e[-]digits",
// or nothing when the rules refuse it. An all-blank field is "0". `wide`:
// the density's rules, under which Q introduces an exponent too, and so
// does a sign alone; otherwise only E and D.
std::optional<std::string> ref_real_text(std::string_view field, bool wide) {
  const std::string s = compact(field);
  if (s.empty()) return std::string("0");
  std::string out;
  std::size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    if (s[0] == '-') out.push_back('-');
    ++i;
  }
  bool point = false;
  bool digits = false;
  for (; i < s.size(); ++i) {
    if (digit(s[i])) {
      digits = true;
      out.push_back(s[i]);
    } else if (s[i] == '.' && !point) {
      point = true;
      out.push_back('.');
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i == s.size()) return out;
  const char c = s[i];
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd' ||
      (wide && (c == 'Q' || c == 'q'))) {
    ++i;
    out.push_back('e');
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
  } else if (wide && (c == '+' || c == '-')) {
    out.push_back('e');
    out.push_back(s[i++]);
  } else {
    return std::nullopt;
  }
  if (i == s.size()) return std::nullopt;
  for (; i < s.size(); ++i) {
    if (!digit(s[i])) return std::nullopt;
    out.push_back(s[i]);
  }
  return out;
}

template <typename Real>
bool same_bits(Real a, Real b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void check_readers(std::string_view field) {
  int32_t i = 12345;
  const int int_status = plat::read_int(field, i);
  const std::optional<int32_t> ri = ref_read_int(field);
  FUZZ_CHECK((int_status == plat::kOk) == ri.has_value());
  if (ri) {
    FUZZ_CHECK(i == *ri);
  } else {
    FUZZ_CHECK(int_status > 0);
    FUZZ_CHECK(i == 12345);  // set only on success
  }

  // A float (a density), beyond its range an infinity.
  const std::optional<std::string> rf = ref_real_text(field, true);
  float f = 0;
  const int float_status = plat::read_float(field, f);
  FUZZ_CHECK((float_status == plat::kOk) == rf.has_value());
  if (rf) {
    FUZZ_CHECK(same_bits(f, std::strtof(rf->c_str(), nullptr)));
  } else {
    FUZZ_CHECK(float_status > 0);
  }

  // A double (a design-variable value): beyond its range a failed read.
  const std::optional<std::string> rd = ref_real_text(field, false);
  double d = -7;
  const int double_status = plat::read_double(field, d);
  if (!rd) {
    FUZZ_CHECK(double_status == plat::kBadNumber);
    FUZZ_CHECK(d == -7);
    return;
  }
  const double want = std::strtod(rd->c_str(), nullptr);
  if (std::isinf(want)) {
    FUZZ_CHECK(double_status == plat::kRealOverflow);
    FUZZ_CHECK(d == -7);
    return;
  }
  FUZZ_CHECK(double_status == plat::kOk);
  FUZZ_CHECK(same_bits(d, want));
  // Whatever reads as an integer reads as the same real.
  if (ri) FUZZ_CHECK(d == static_cast<double>(*ri));
}

void check_write_int(int64_t value, int min_digits, std::size_t width) {
  char out[32];
  std::memset(out, '#', sizeof out);
  plat::write_int(std::span<char>(out, width), value, min_digits);
  FUZZ_CHECK(out[width] == '#');  // nothing beyond the field
  int precision = min_digits < 1 ? 1 : min_digits > 20 ? 20 : min_digits;
  char digits[64];
  const int n = std::snprintf(digits, sizeof digits, "%.*lld", precision,
                              static_cast<long long>(value));
  const auto len = static_cast<std::size_t>(n);
  if (len > width) {
    for (std::size_t k = 0; k < width; ++k) FUZZ_CHECK(out[k] == '*');
    return;
  }
  for (std::size_t k = 0; k < width - len; ++k) FUZZ_CHECK(out[k] == ' ');
  FUZZ_CHECK(std::memcmp(out + width - len, digits, len) == 0);
  if (value >= INT32_MIN && value <= INT32_MAX) {
    int32_t back = 0;
    FUZZ_CHECK(plat::read_int(std::string_view(out, width), back) == plat::kOk);
    FUZZ_CHECK(back == value);
  }
}

void check_format_real20(double value) {
  const std::array<char, 20> out = plat::format_real20(value);
  const std::string_view text(out.data(), out.size());
  if (std::isnan(value)) {
    FUZZ_CHECK(text == std::string(17, ' ') + "NaN");
    return;
  }
  if (std::isinf(value)) {
    FUZZ_CHECK(text == (value < 0 ? std::string(11, ' ') + "-Infinity"
                                  : std::string(12, ' ') + "Infinity"));
    return;
  }
  // printf's digits: "d.ddddddddddddde+dd" or with three exponent digits.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.13e", value == 0 ? 0.0 : value);
  std::string p(buf);
  std::string expected;
  std::size_t at = 0;
  if (p[0] == '-') {
    expected.push_back('-');
    at = 1;
  } else {
    expected.push_back(' ');
  }
  expected += p.substr(at, 15);
  const std::string exponent = p.substr(at + 16);  // sign and digits
  FUZZ_CHECK(exponent.size() == 3 || exponent.size() == 4);
  if (exponent.size() == 3) expected.push_back('E');
  expected += exponent;
  FUZZ_CHECK(text == expected);
  // Read back: the value rounded to 14 significant digits. A design-variable
  // field needs the letter before a three-digit exponent.
  std::string field(text);
  if (field[16] != 'E') field.insert(16, 1, 'E');
  double back = 0;
  FUZZ_CHECK(plat::read_double(field, back) == plat::kOk);
  FUZZ_CHECK(same_bits(back, std::strtod(buf, nullptr)));
  // And that rounded value comes out the same again.
  FUZZ_CHECK(plat::format_real20(back) == out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t head[18] = {};
  std::memcpy(head, data, std::min<std::size_t>(size, sizeof head));
  const std::string_view field(
      reinterpret_cast<const char*>(data) + std::min(size, sizeof head),
      size > sizeof head ? size - sizeof head : 0);

  check_readers(field);
  // The widths the programs use, cut out of the same text.
  for (std::size_t w : {std::size_t{8}, std::size_t{12}, std::size_t{20}})
    check_readers(field.substr(0, w));

  int64_t number = 0;
  std::memcpy(&number, head, sizeof number);
  check_write_int(number, static_cast<int8_t>(head[16]), head[17] % 32);
  check_write_int(static_cast<int32_t>(number), static_cast<int8_t>(head[16]),
                  8);

  double value = 0;
  std::memcpy(&value, head + 8, sizeof value);
  check_format_real20(value);
  // A value that came from a field (the design-variable values do).
  double read = 0;
  if (plat::read_double(field.substr(0, 20), read) == plat::kOk) {
    check_format_real20(read);
  }
  return 0;
}
