// Fixed-width numeric fields: reading integers and reals from a field of w
// columns, and writing integers and the 20-column real format.
//
// Reading rules, shared by every kind: blanks anywhere in the field are
// ignored; an all-blank field reads as 0 without error; one leading sign is
// allowed; a comma ends the field early; any other character that the kind
// does not allow fails the read with a positive status (kBadNumber). An
// integer also fails (kIntegerOverflow) when its value does not fit a signed
// 32-bit integer.
//
// Reals may carry a decimal point and an exponent, introduced by E or D in
// either case and optionally followed by a sign; at least one exponent digit
// must follow. Without a decimal point the digits are a whole number. A
// value below the smallest subnormal of its type reads as a zero of its
// sign. Words such as INF or NAN are not numbers. The two kinds of real
// differ beyond that (read_float, read_double).
#ifndef PLATFORM_FIELD_H_
#define PLATFORM_FIELD_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

// Reads a signed 32-bit integer. Returns 0 or a positive status; `value` is
// set only on success.
int read_int(std::string_view field, int32_t& value);

// Reads a single-precision real (a density): the float nearest to the
// decimal text, rounded once from the decimal digits (not through a
// double). Q introduces an exponent too, and so does a sign alone (5.0-1 is
// 0.5); a value beyond the float range reads as an infinity of its sign.
int read_float(std::string_view field, float& value);

// Reads a double-precision real (a design-variable value), the double
// nearest to the decimal text. Only E and D introduce an exponent, so Q or
// a sign alone (5.0-1) fails (kBadNumber); a value beyond the double range
// fails too (kRealOverflow).
int read_double(std::string_view field, double& value);

// Writes `value` right-justified into all of `out`, blank-filled on the left,
// zero-filled to at least `min_digits` digits; `out` becomes all asterisks
// when sign and digits do not fit.
void write_int(std::span<char> out, int64_t value, int min_digits = 1);

// The 20-column real format: column 1 the sign ("-" or blank), one digit,
// ".", 13 digits (14 significant digits, correctly rounded, ties to even),
// then "E", the exponent's sign and two digits, or, for an exponent of three
// digits, its sign and three digits without the "E". A NaN is "NaN"
// right-justified; an infinity "Infinity" or "-Infinity" right-justified;
// a negative zero is written as zero, without a sign.
std::array<char, 20> format_real20(double value);

// The general readings, which read every field by the rules above. The
// functions above take the common shapes of field (blanks, a sign, a few
// digits, a plain decimal) by a faster path and give every other field to
// these; a test compares the two.
namespace detail {
int read_int_general(std::string_view field, int32_t& value);
int read_float_general(std::string_view field, float& value);
int read_double_general(std::string_view field, double& value);
}  // namespace detail

}  // namespace plat

#endif  // PLATFORM_FIELD_H_
