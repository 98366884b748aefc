#include "platform/field.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/status.h"

namespace plat {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The common shapes of field, from `p` on: steps over the leading blanks
// and one sign, which sets `negative`. Returns false where only blanks come
// before the end of the field or a comma (a blank field, which reads as 0).
bool skip_to_number(const char*& p, const char* end, bool& negative) {
  while (p != end && *p == ' ') ++p;
  if (p == end || *p == ',') return false;
  if (*p == '-' || *p == '+') {
    negative = (*p == '-');
    ++p;
  }
  return true;
}

// Whether only blanks follow `p` to the end of the field or a comma.
bool only_blanks_follow(const char* p, const char* end) {
  while (p != end && *p == ' ') ++p;
  return p == end || *p == ',';
}

// The common shape of an integer field, read without the general rules:
// blanks, an optional sign, one to nine digits (which cannot overflow), then
// blanks to the end of the field or to a comma. Returns false, with `value`
// untouched, for every other field, which the general reading then takes;
// where it returns true, `value` is what the general reading gives.
bool read_plain_int(std::string_view field, int32_t& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  bool negative = false;
  if (!skip_to_number(p, end, negative)) {
    value = 0;
    return true;
  }
  const char* const first = p;
  int32_t magnitude = 0;
  while (p != end && p - first < 9 && is_digit(*p)) {
    magnitude = magnitude * 10 + (*p - '0');
    ++p;
  }
  if (p == first || !only_blanks_follow(p, end)) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

// A field of exactly 8 columns (an element card's field, a results
// record's identifier) as one little-endian word, column 1 in the low byte:
// the shape of read_plain_int, with at most 8 digits, told by bit masks in
// place of a loop whose branches depend on the number of blanks and digits.
// Returns false, with `value` untouched, where read_plain_int may still
// take the field (a comma) or the general reading must.
bool read_plain_int8(std::string_view field, int32_t& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  uint64_t x;
  std::memcpy(&x, field.data(), sizeof x);
  if ((x & kHigh) != 0) return false;  // not ASCII
  // 0x80 in each byte that holds a digit ('0' = 0x30 to '9' = 0x39), and in
  // each byte that holds a blank; no byte carries into the next.
  const uint64_t digits =
      ((x | kHigh) - 0x30 * kOnes) & ~(x + 0x46 * kOnes) & kHigh;
  const uint64_t y = x ^ (0x20 * kOnes);
  const uint64_t blanks = ~(((y & ~kHigh) + ~kHigh) | y) & kHigh;
  if (digits == 0) {
    if (blanks != kHigh) return false;
    value = 0;
    return true;
  }
  const int first = std::countr_zero(digits) / 8;
  const int last = (63 - std::countl_zero(digits)) / 8;
  // The digits are one run: shifted down, their bytes of 0xFF are 2^k - 1.
  const uint64_t run = ((digits >> 7) * 0xFF) >> (8 * first);
  if ((run & (run + 1)) != 0) return false;
  // Blanks and digits everywhere, but for a sign just before the digits.
  const uint64_t others = ~(blanks | digits) & kHigh;
  bool negative = false;
  if (others != 0) {
    if (first == 0 || others != kHigh << (8 * (first - 1))) return false;
    const char sign = static_cast<char>(x >> (8 * (first - 1)));
    if (sign != '-' && sign != '+') return false;
    negative = (sign == '-');
  }
  // The digits' values, the last in the high byte, zeros before the first;
  // then pairs, fours and the eight combined (10 * high + low, and so on).
  uint64_t v = (x & ((digits >> 7) * 0x0F)) << (8 * (7 - last));
  v = (v * (10 * 256 + 1)) >> 8 & 0x00FF00FF00FF00FF;
  v = (v * (100 * 65536 + 1)) >> 16 & 0x0000FFFF0000FFFF;
  v = (v * (10000 * (uint64_t{1} << 32) + 1)) >> 32;
  const auto magnitude = static_cast<int32_t>(v);
  value = negative ? -magnitude : magnitude;
  return true;
}

// Every field but the 8-column ones read_plain_int8 takes; kept out of
// line so that read_int itself stays a short leaf for those.
[[gnu::noinline]] int read_int_other(std::string_view field, int32_t& value) {
  if (read_plain_int(field, value)) return kOk;
  return detail::read_int_general(field, value);
}

}  // namespace

int read_int(std::string_view field, int32_t& value) {
  if (field.size() == 8 && read_plain_int8(field, value)) return kOk;
  return read_int_other(field, value);
}

namespace detail {

int read_int_general(std::string_view field, int32_t& value) {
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

}  // namespace detail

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

// The plain decimals that read_plain_real takes for each kind of real: a
// mantissa up to kMaxMantissa and a power of ten up to
// 10^kMaxFractionDigits are both exact in the kind, so one division in the
// kind gives the correctly rounded quotient, the value that from_chars
// gives for the decimal text.
template <typename Real>
struct PlainDecimal;

template <>
struct PlainDecimal<float> {
  static constexpr uint64_t kMaxMantissa = uint64_t{1} << 24;
  static constexpr std::size_t kMaxFractionDigits = 10;
};

template <>
struct PlainDecimal<double> {
  static constexpr uint64_t kMaxMantissa = uint64_t{1} << 53;
  static constexpr std::size_t kMaxFractionDigits = 22;
};

template <typename Real>
constexpr auto kPowersOfTen = [] {
  std::array<Real, PlainDecimal<Real>::kMaxFractionDigits + 1> powers{};
  Real p = 1;
  for (Real& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The common shape of a real field, read without the general rules:
// blanks, an optional sign, digits with at most one decimal point and no
// exponent, then blanks to the end of the field or to a comma, with a
// mantissa and a number of decimals within PlainDecimal. Returns false,
// with `value` untouched, for every other field, which the general reading
// then takes; where it returns true, `value` is what the general reading
// gives, a zero of the field's sign included.
template <typename Real>
bool read_plain_real(std::string_view field, Real& value) {
  using Limits = PlainDecimal<Real>;
  const char* p = field.data();
  const char* const end = p + field.size();
  bool negative = false;
  if (!skip_to_number(p, end, negative)) {
    value = 0;
    return true;
  }
  uint64_t mantissa = 0;
  bool digits = false;
  for (; p != end && is_digit(*p); ++p) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    if (mantissa > Limits::kMaxMantissa) return false;
    digits = true;
  }
  std::size_t decimals = 0;
  if (p != end && *p == '.') {
    for (++p; p != end && is_digit(*p); ++p) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
      if (mantissa > Limits::kMaxMantissa) return false;
      if (++decimals > Limits::kMaxFractionDigits) return false;
      digits = true;
    }
  }
  if (!digits || !only_blanks_follow(p, end)) return false;
  // Both operands are exact; the division rounds once, in the kind itself.
  const Real quotient =
      static_cast<Real>(mantissa) / kPowersOfTen<Real>[decimals];
  value = negative ? -quotient : quotient;
  return true;
}

constexpr RealRules kFloatRules{true, false};
constexpr RealRules kDoubleRules{false, true};

}  // namespace

int read_float(std::string_view field, float& value) {
  if (read_plain_real(field, value)) return kOk;
  return read_real(field, kFloatRules, value);
}

int read_double(std::string_view field, double& value) {
  if (read_plain_real(field, value)) return kOk;
  return read_real(field, kDoubleRules, value);
}

namespace detail {

int read_float_general(std::string_view field, float& value) {
  return read_real(field, kFloatRules, value);
}

int read_double_general(std::string_view field, double& value) {
  return read_real(field, kDoubleRules, value);
}

}  // namespace detail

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
