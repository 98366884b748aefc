#include "platform/field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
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
