#include "platform/field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/status.h"

namespace plat {
namespace {

TEST(ReadInt, Cases) {
  struct Case {
    const char* field;
    int status;
    int32_t value;
  } cases[] = {
      {"", kOk, 0},
      {"        ", kOk, 0},
      {"    1001", kOk, 1001},
      {"1001    ", kOk, 1001},
      {" 1 0 0 1", kOk, 1001},
      {"-7", kOk, -7},
      {"+ 7", kOk, 7},
      {"12,34", kOk, 12},  // a comma ends the field
      {",99", kOk, 0},
      {"2147483647", kOk, 2147483647},
      {"-2147483648", kOk, std::numeric_limits<int32_t>::min()},
      {"2147483648", kIntegerOverflow, 0},
      {"-2147483649", kIntegerOverflow, 0},
      {"99999999999999999999999", kIntegerOverflow, 0},
      {"7.0", kBadNumber, 0},
      {"12a", kBadNumber, 0},
      {"\t5", kBadNumber, 0},
      {"--5", kBadNumber, 0},
      {"5-", kBadNumber, 0},
      {"-", kBadNumber, 0},
  };
  for (const Case& c : cases) {
    int32_t v = -99;
    EXPECT_EQ(read_int(c.field, v), c.status) << c.field;
    EXPECT_EQ(v, c.status == kOk ? c.value : -99) << c.field;
  }
  int32_t v = -1;
  EXPECT_EQ(read_int(std::string_view("1\0", 2), v), kBadNumber);  // NUL
}

TEST(ReadFloat, ExponentsAndForms) {
  struct Case {
    const char* field;
    float value;
  } cases[] = {
      {"", 0.0f},
      {"  0.5  ", 0.5f},
      {"1", 1.0f},
      {"5.0-1", 0.5f},
      {"5.0+1", 50.0f},
      {"1.5E2", 150.0f},
      {"1.5e-2", 0.015f},
      {"2D1", 20.0f},
      {"2d-1", 0.2f},
      {"3Q0", 3.0f},
      {"3q+1", 30.0f},
      {"-.25", -0.25f},
      {"1 . 2 5", 1.25f},
      {"0.7", 0.7f},
      {".7,9", 0.7f},
      {"7.", 7.0f},
      {"1E39", std::numeric_limits<float>::infinity()},
      {"-1E39", -std::numeric_limits<float>::infinity()},
      {"1E-50", 0.0f},
  };
  for (const Case& c : cases) {
    float v = -99;
    EXPECT_EQ(read_float(c.field, v), kOk) << c.field;
    EXPECT_EQ(v, c.value) << c.field;
  }
  for (const char* bad : {"abc", "1.2.3", "E5", "1E", "1E+", "+", ".", "1x",
                          "INF", "NAN", "1E5E5", "--1"}) {
    float v = 0;
    EXPECT_EQ(read_float(bad, v), kBadNumber) << bad;
  }
}

TEST(ReadFloat, NearestFloatFromTheDecimalText) {
  // 1.00000005960464477539062500000001 lies just above the midpoint of 1 and
  // the next float: read through a double it would round to 1.
  float v = 0;
  ASSERT_EQ(read_float("1.00000005960464477539062500000001", v), kOk);
  EXPECT_EQ(v, std::nextafter(1.0f, 2.0f));
  ASSERT_EQ(read_float("1.000000059604644775390625", v), kOk);  // a tie
  EXPECT_EQ(v, 1.0f);
}

// A design-variable value: E or D exponents only, and no infinity.
TEST(ReadDouble, Values) {
  struct Case {
    const char* field;
    double value;
  } cases[] = {
      {"", 0.0},
      {"0.1", 0.1},
      {"  -1.25D+02", -125.0},
      {"1.5d2", 150.0},
      {"2e-1", 0.2},
      {"3E+0", 3.0},
      {"7", 7.0},
      {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
      {"1E-400", 0.0},
      {"0000000000000000000000000000000000000000001", 1.0},
  };
  for (const Case& c : cases) {
    double v = -99;
    EXPECT_EQ(read_double(c.field, v), kOk) << c.field;
    EXPECT_EQ(v, c.value) << c.field;
  }
  struct Bad {
    const char* field;
    int status;
  } bad[] = {
      {"abc", kBadNumber},
      {"5.0-1", kBadNumber},  // a sign alone is no exponent here
      {"5.0+1", kBadNumber},
      {"3Q0", kBadNumber},
      {"3q+1", kBadNumber},
      {"1E", kBadNumber},
      {"INF", kBadNumber},
      {"1E309", kRealOverflow},
      {"-1.8D308", kRealOverflow},
      {"1E999999999999999", kRealOverflow},
      {"1E400", kRealOverflow},
  };
  for (const Bad& c : bad) {
    double v = -99;
    EXPECT_EQ(read_double(c.field, v), c.status) << c.field;
    EXPECT_EQ(v, -99) << c.field;  // set only on success
  }
}

// The readers take the common shapes of field by a faster path; every field
// must read as the general reading reads it: the same status, and on
// success the same value to the bit (a zero's sign included), and on
// failure the value untouched. The fields: integers and plain decimals as
// the files hold them (blanks, sign, digits around the lengths and the
// mantissas where the faster path stops, a comma ending the field), and
// random strings over the characters of numbers.
TEST(ReadFields, FastPathReadsAsTheGeneralReading) {
  std::mt19937_64 random(20261216);
  auto below = [&random](uint64_t n) {
    return std::uniform_int_distribution<uint64_t>(0, n - 1)(random);
  };
  auto digits = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + below(10));
    return s;
  };
  // A number near a limit of the faster path: 2^24, 2^53, 2^31, 10^9.
  auto near_limit = [&] {
    static constexpr uint64_t kLimits[] = {uint64_t{1} << 24, uint64_t{1} << 53,
                                           uint64_t{1} << 31, 1000000000};
    return std::to_string(kLimits[below(4)] - 20 + below(40));
  };
  auto plain_number = [&] {
    std::string s(below(4), ' ');
    if (below(3) == 0) s += below(2) ? '-' : '+';
    std::string number = below(4) == 0 ? near_limit() : digits(below(12));
    if (below(3) != 0) {
      // Zeros after the point: many decimals with a small mantissa.
      const std::size_t point = below(number.size() + 1);
      number.insert(point, 1, '.');
      if (below(3) == 0) number.insert(point + 1, below(14), '0');
    }
    s += number;
    if (below(10) == 0) s += below(2) ? "E" : "-";
    if (below(10) == 0) s += digits(below(3));
    s.append(below(4), ' ');
    if (below(8) == 0) s += "," + digits(below(3));
    return s;
  };
  // Now and then any byte at all: a tab, a colon, a byte above 127.
  static constexpr std::string_view kAlphabet = " +-.0123456789EeDdQq,";
  auto random_bytes = [&] {
    std::string s(below(13), ' ');
    for (char& c : s) {
      c = below(16) ? kAlphabet[below(kAlphabet.size())]
                    : static_cast<char>(below(256));
    }
    return s;
  };
  auto check = [](const std::string& field) {
    int32_t i = -99, general_i = -99;
    EXPECT_EQ(read_int(field, i), detail::read_int_general(field, general_i))
        << '"' << field << '"';
    EXPECT_EQ(i, general_i) << '"' << field << '"';
    float f = -99, general_f = -99;
    EXPECT_EQ(read_float(field, f),
              detail::read_float_general(field, general_f))
        << '"' << field << '"';
    EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(general_f))
        << '"' << field << '"';
    double d = -99, general_d = -99;
    EXPECT_EQ(read_double(field, d),
              detail::read_double_general(field, general_d))
        << '"' << field << '"';
    EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(general_d))
        << '"' << field << '"';
  };
  for (int n = 0; n < 200000 && !HasFailure(); ++n) {
    std::string field = n % 2 ? plain_number() : random_bytes();
    check(field);
    // The same in the 8 columns of a card's field, blank-filled.
    field.resize(8, ' ');
    check(field);
  }
}

std::string written(int width, int64_t value, int min_digits = 1) {
  std::string s(static_cast<std::size_t>(width), '?');
  write_int(std::span<char>(s.data(), s.size()), value, min_digits);
  return s;
}

TEST(WriteInt, RightJustifiedZeroFilledOrAsterisks) {
  EXPECT_EQ(written(8, 73), "      73");
  EXPECT_EQ(written(8, -26), "     -26");
  EXPECT_EQ(written(8, 99999999), "99999999");
  EXPECT_EQ(written(8, 100000000), "********");
  EXPECT_EQ(written(8, -9999999), "-9999999");
  EXPECT_EQ(written(8, -10000000), "********");
  EXPECT_EQ(written(2, 7, 2), "07");
  EXPECT_EQ(written(2, 42, 2), "42");
  EXPECT_EQ(written(2, 100, 2), "**");
  EXPECT_EQ(written(2, 0, 2), "00");
  EXPECT_EQ(written(7, 49203), "  49203");
  EXPECT_EQ(written(7, 10000000), "*******");
  EXPECT_EQ(written(8, std::numeric_limits<int64_t>::min()), "********");
}

std::string real20(double v) {
  auto a = format_real20(v);
  return std::string(a.data(), a.size());
}

TEST(FormatReal20, Cases) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {2.0, " 2.0000000000000E+00"},
      {-0.5, "-5.0000000000000E-01"},
      {0.0, " 0.0000000000000E+00"},
      {-0.0, " 0.0000000000000E+00"},
      {1e100, " 1.0000000000000+100"},
      {1.1180339887498949, " 1.1180339887499E+00"},
      {-0.33541019662496846, "-3.3541019662497E-01"},
      // Ties at the 14th digit go to the even digit.
      {10000000000000.5, " 1.0000000000000E+13"},
      {10000000000001.5, " 1.0000000000002E+13"},
      // Rounding rolls over to the next power of ten.
      {9.99999999999995, " 1.0000000000000E+01"},
      {9.9999999999999, " 9.9999999999999E+00"},
      {std::numeric_limits<double>::max(), " 1.7976931348623+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.9406564584125-324"},
      {1e-100, " 1.0000000000000-100"},
      {1e99, " 1.0000000000000E+99"},
      {std::numeric_limits<double>::quiet_NaN(), "                 NaN"},
      {std::numeric_limits<double>::infinity(), "            Infinity"},
      {-std::numeric_limits<double>::infinity(), "           -Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(real20(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace plat
