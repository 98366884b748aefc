#include "platform/field.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/status.h"

namespace plat {

int read_int(std::string_view field, int32_t& value) {
  bool negative = false;
  bool signed_already = false;
  bool digits = false;
  int64_t magnitude = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if (c == ',') break;
    if ((c == '+' || c == '-') && !signed_already && !digits) {
      signed_already = true;
      negative = (c == '-');
      continue;
    }
    if (c < '0' || c > '9') return kBadNumber;
    digits = true;
    magnitude = magnitude * 10 + (c - '0');
    // Past the range of a signed 32-bit integer; stop before int64 could
    // overflow however long the field is.
    if (magnitude > int64_t{2147483648}) return kIntegerOverflow;
  }
  if (!digits) {
    if (signed_already) return kBadNumber;  // a sign alone is no number
    value = 0;
    return kOk;
  }
  if (negative) magnitude = -magnitude;
  if (magnitude > std::numeric_limits<int32_t>::max()) return kIntegerOverflow;
  value = static_cast<int32_t>(magnitude);
  return kOk;
}

namespace {

// A real field rewritten as the text from_chars reads: "0.<digits>e<shift>",
// the digits starting at the first non-zero one.
struct RealText {
  static constexpr std::size_t kMaxDigits = 800;
  bool negative = false;
  bool all_blank = true;
  bool nonzero = false;
  // The value is 0.<digits> * 10^shift; with a non-zero first digit it lies
  // in [10^(shift-1), 10^shift), which tells an overflow from an underflow.
  int64_t shift = 0;
  char text[kMaxDigits + 40];
  std::size_t size = 0;
};

// What sets the kinds of real apart: the exponents a field may carry and
// what a value beyond the range of the kind reads as.
struct RealRules {
  // Q introduces an exponent as E and D do, and so does a sign alone.
  bool wide_exponents;
  // A value beyond the range fails the read (kRealOverflow) instead of
  // reading as an infinity of its sign.
  bool overflow_fails;
};

// Parses the field by the reading rules into `out`. Returns 0 or kBadNumber.
int parse_real(std::string_view field, RealRules rules, RealText& out) {
  enum class At { kStart, kMantissa, kExponentStart, kExponent };
  At at = At::kStart;
  bool point = false;
  bool mantissa_digits = false;
  bool exponent_negative = false;
  bool exponent_digits = false;
  int64_t exponent = 0;
  char digits[RealText::kMaxDigits + 1];
  std::size_t kept = 0;
  bool dropped_nonzero = false;
  int64_t shift = 0;  // digits before the point, less the leading zeros

  for (char c : field) {
    if (c == ' ') continue;
    if (c == ',') break;
    out.all_blank = false;
    switch (at) {
      case At::kStart:
        at = At::kMantissa;
        if (c == '+' || c == '-') {
          out.negative = (c == '-');
          continue;
        }
        [[fallthrough]];
      case At::kMantissa:
        if (c >= '0' && c <= '9') {
          mantissa_digits = true;
          if (!point) ++shift;
          if (kept == 0 && c == '0') {
            --shift;  // a leading zero moves the point, adds no digit
          } else if (kept < RealText::kMaxDigits) {
            digits[kept++] = c;
          } else if (c != '0') {
            dropped_nonzero = true;
          }
          continue;
        }
        if (c == '.' && !point) {
          point = true;
          continue;
        }
        if (!mantissa_digits) return kBadNumber;
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' ||
            (rules.wide_exponents && (c == 'Q' || c == 'q'))) {
          at = At::kExponentStart;
          continue;
        }
        if (rules.wide_exponents && (c == '+' || c == '-')) {
          exponent_negative = (c == '-');
          at = At::kExponent;
          continue;
        }
        return kBadNumber;
      case At::kExponentStart:
        at = At::kExponent;
        if (c == '+' || c == '-') {
          exponent_negative = (c == '-');
          continue;
        }
        [[fallthrough]];
      case At::kExponent:
        if (c < '0' || c > '9') return kBadNumber;
        exponent_digits = true;
        // Saturate: any exponent this large over- or underflows anyway.
        if (exponent < 100000000) exponent = exponent * 10 + (c - '0');
        continue;
    }
  }
  if (out.all_blank) return kOk;
  if (!mantissa_digits) return kBadNumber;
  if ((at == At::kExponentStart || at == At::kExponent) && !exponent_digits) {
    return kBadNumber;
  }
  if (kept == 0) {  // the value is zero
    out.text[0] = '0';
    out.size = 1;
    return kOk;
  }
  // A digit beyond all that can matter keeps a tie from reading halfway.
  if (dropped_nonzero) digits[kept++] = '1';
  out.nonzero = true;
  out.shift = shift + (exponent_negative ? -exponent : exponent);
  std::size_t pos = 0;
  out.text[pos++] = '0';
  out.text[pos++] = '.';
  for (std::size_t i = 0; i < kept; ++i) out.text[pos++] = digits[i];
  out.text[pos++] = 'e';
  auto r =
      std::to_chars(out.text + pos, out.text + sizeof(out.text), out.shift);
  out.size = static_cast<std::size_t>(r.ptr - out.text);
  return kOk;
}

template <typename Real>
int read_real(std::string_view field, RealRules rules, Real& value) {
  RealText t;
  int status = parse_real(field, rules, t);
  if (status != kOk) return status;
  if (t.all_blank) {
    value = 0;
    return kOk;
  }
  Real v = 0;
  auto r =
      std::from_chars(t.text, t.text + t.size, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    const bool overflow = t.nonzero && t.shift > 0;
    if (overflow && rules.overflow_fails) return kRealOverflow;
    v = overflow ? std::numeric_limits<Real>::infinity() : Real{0};
  } else if (r.ec != std::errc()) {
    return kBadNumber;
  }
  value = t.negative ? -v : v;
  return kOk;
}

}  // namespace

int read_float(std::string_view field, float& value) {
  return read_real(field, RealRules{true, false}, value);
}

int read_double(std::string_view field, double& value) {
  return read_real(field, RealRules{false, true}, value);
}

void write_int(std::span<char> out, int64_t value, int min_digits) {
  char digits[24];
  int n = 0;
  uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value)
                                 : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (min_digits > 20) min_digits = 20;
  while (n < min_digits) digits[n++] = '0';
  std::size_t needed = static_cast<std::size_t>(n) + (value < 0 ? 1 : 0);
  if (needed > out.size()) {
    for (char& c : out) c = '*';
    return;
  }
  std::size_t pos = out.size();
  for (int i = 0; i < n; ++i) out[--pos] = digits[i];
  if (value < 0) out[--pos] = '-';
  while (pos > 0) out[--pos] = ' ';
}

std::array<char, 20> format_real20(double value) {
  std::array<char, 20> out;
  out.fill(' ');
  auto right = [&out](std::string_view word) {
    std::size_t start = out.size() - word.size();
    for (std::size_t i = 0; i < word.size(); ++i) out[start + i] = word[i];
  };
  if (std::isnan(value)) {
    right("NaN");
    return out;
  }
  if (std::isinf(value)) {
    right(value < 0 ? "-Infinity" : "Infinity");
    return out;
  }
  // A negative zero is zero, not a negative value: no sign.
  if (value == 0) value = 0.0;
  // Scientific with 13 digits after the point: correctly rounded to 14
  // significant digits, "d.ddddddddddddde+xx" or "e-xxx".
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof(buf), value,
                         std::chars_format::scientific, 13);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  std::size_t i = 0;
  if (s[0] == '-') {
    out[0] = '-';
    i = 1;
  }
  // 15 characters of mantissa: digit, point, 13 digits.
  for (std::size_t k = 0; k < 15; ++k) out[1 + k] = s[i + k];
  std::size_t e = i + 15;  // at the 'e'
  char exponent_sign = s[e + 1];
  std::string_view exponent_digits = s.substr(e + 2);
  if (exponent_digits.size() <= 2) {
    out[16] = 'E';
    out[17] = exponent_sign;
    out[18] = exponent_digits.size() == 2 ? exponent_digits[0] : '0';
    out[19] = exponent_digits.back();
  } else {
    out[16] = exponent_sign;
    out[17] = exponent_digits[0];
    out[18] = exponent_digits[1];
    out[19] = exponent_digits[2];
  }
  return out;
}

}  // namespace plat
