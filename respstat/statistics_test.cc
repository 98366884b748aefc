/*
 * Checks avesta and davesta three ways: against worked figures compared as 14-digit text from
 * plat::format_real20, against edge cases (no values, n smaller than the arrays, a tiny deviation
 * that is not zero), and bit for bit against reference_davesta over seeded random inputs. Outputs
 * are first filled with markers (-1, 7, 9), so an element the routines should write but skip, or
 * should skip but write, shows up.
 */
#include "respstat/statistics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/field.h"
#include "respstat/statistics_reference.h"

namespace respstat {
namespace {

// Copies the formatted field into a std::string so that EXPECT_EQ can compare it with the figures
// and print both on failure.
std::string form(double v) {
  const auto t = plat::format_real20(v);
  return std::string(t.data(), t.size());
}

std::vector<std::string> forms(const std::vector<double>& v) {
  std::vector<std::string> out;
  for (double d : v) out.push_back(form(d));
  return out;
}

// The worked figures, as the response file shows them (14 digits).
struct Figure {
  const char* name;
  std::vector<double> values;
  std::string mean, deviation;
  std::vector<std::string> dave, dsdev;
};

class FigureTest : public ::testing::TestWithParam<Figure> {};

TEST_P(FigureTest, MeanDeviationAndDerivatives) {
  const Figure& f = GetParam();
  const auto n = static_cast<int32_t>(f.values.size());
  // Both start at -1, so a result that is never written cannot match a figure.
  double mean = -1, deviation = -1;
  avesta(f.values, n, mean, deviation);
  EXPECT_EQ(form(mean), f.mean);
  EXPECT_EQ(form(deviation), f.deviation);
  std::vector<double> dave(f.values.size(), -1), dsdev(f.values.size(), -1);
  davesta(f.values, n, dave, dsdev);
  EXPECT_EQ(forms(dave), f.dave);
  EXPECT_EQ(forms(dsdev), f.dsdev);
}

INSTANTIATE_TEST_SUITE_P(
    Statistics, FigureTest,
    ::testing::Values(Figure{"OneValue",
                             {5},
                             " 5.0000000000000E+00",
                             " 0.0000000000000E+00",
                             {" 1.0000000000000E+00"},
                             {" 0.0000000000000E+00"}},
                      // Divisor n: deviation 1, not the square root of 2.
                      Figure{"OneAndThree",
                             {1, 3},
                             " 2.0000000000000E+00",
                             " 1.0000000000000E+00",
                             {" 5.0000000000000E-01", " 5.0000000000000E-01"},
                             {"-5.0000000000000E-01", " 5.0000000000000E-01"}},
                      Figure{"OneToFour",
                             {1, 2, 3, 4},
                             " 2.5000000000000E+00",
                             " 1.1180339887499E+00",
                             {" 2.5000000000000E-01", " 2.5000000000000E-01",
                              " 2.5000000000000E-01", " 2.5000000000000E-01"},
                             {"-3.3541019662497E-01", "-1.1180339887499E-01",
                              " 1.1180339887499E-01", " 3.3541019662497E-01"}},
                      // Exact sum and mean: the deviation is exactly 0 and the
                      // zero test gives zero derivatives.
                      Figure{
                          "FourEqual",
                          {2.5, 2.5, 2.5, 2.5},
                          " 2.5000000000000E+00",
                          " 0.0000000000000E+00",
                          std::vector<std::string>(4, " 2.5000000000000E-01"),
                          std::vector<std::string>(4, " 0.0000000000000E+00")},
                      // An infinite value: the mean is infinite, everything
                      // built on the differences is not a number.
                      Figure{"Infinite",
                             {std::numeric_limits<double>::infinity(), 1},
                             "            Infinity",
                             "                 NaN",
                             {" 5.0000000000000E-01", " 5.0000000000000E-01"},
                             {"                 NaN", "                 NaN"}}),
    [](const auto& p) { return std::string(p.param.name); });

// 0.1 + 0.1 + 0.1 rounds so that dividing by 3 gives the next double above 0.1. The differences
// from the mean are therefore not zero, the deviation is about 1.4e-17, and the exact zero test in
// davesta must not take this for zero.
TEST(Statistics, ThreeTenthsGiveATinyDeviationThatIsNotZero) {
  const std::vector<double> x = {0.1, 0.1, 0.1};
  double mean = 0, deviation = 0;
  avesta(x, 3, mean, deviation);
  EXPECT_EQ(mean, std::nextafter(0.1, 1.0));
  EXPECT_GT(deviation, 1.3e-17);
  EXPECT_LT(deviation, 1.5e-17);
  std::vector<double> dave(3), dsdev(3);
  davesta(x, 3, dave, dsdev);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(dave[j], 1.0 / 3.0);
    EXPECT_NE(dsdev[j], 0.0) << j;
    EXPECT_LT(std::abs(dsdev[j]), 1e-16) << j;
  }
  EXPECT_EQ(form(dsdev[0]), "-2.7755575615629E-17");
}

TEST(Statistics, NoValues) {
  double mean = 0, deviation = -1;
  // With n = 0 no value is read: the sum 0 divided by 0 gives NaN, and the square root of a
  // variance of 0 gives 0. Comparing bits demands +0, not -0.
  avesta({}, 0, mean, deviation);
  EXPECT_TRUE(std::isnan(mean));
  EXPECT_EQ(std::bit_cast<uint64_t>(deviation), std::bit_cast<uint64_t>(0.0));
  std::vector<double> x = {1, 2}, dave = {7, 7}, dsdev = {7, 7};
  // n = 0 and n = -1 both return before any element is written, so the marker 7 survives in every
  // element.
  for (int32_t n : {0, -1}) {
    davesta(x, n, dave, dsdev);
    EXPECT_EQ(dave, (std::vector<double>{7, 7}));
    EXPECT_EQ(dsdev, (std::vector<double>{7, 7}));
  }
}

// Only {1, 3} counts, giving mean 2 and deviation 1. Elements 2 and 3 must keep their marker 7.
TEST(Statistics, OnlyTheFirstNValuesAreUsedAndWritten) {
  const std::vector<double> x = {1, 3, 100, 200};
  double mean = 0, deviation = 0;
  avesta(x, 2, mean, deviation);
  EXPECT_EQ(mean, 2.0);
  EXPECT_EQ(deviation, 1.0);
  std::vector<double> dave(4, 7), dsdev(4, 7);
  davesta(x, 2, dave, dsdev);
  EXPECT_EQ(dave, (std::vector<double>{0.5, 0.5, 7, 7}));
  EXPECT_EQ(dsdev, (std::vector<double>{-0.5, 0.5, 7, 7}));
}

// Any NaN matches any NaN, whatever its payload. All other values must match bit for bit, so +0
// and -0 differ.
bool same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The derivatives must agree bit for bit with every term formed anew, for
// values of every kind of magnitude, rounding and overflow.
TEST(Statistics, DerivativesAgreeBitForBitWithTermsFormedAnew) {
  // A fixed seed makes every case repeat from run to run.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> small(-3, 3);
  // 1e150 and 1e200 make the squared differences overflow, 1e-160 makes them underflow, 1e-310 is
  // subnormal, and 0 makes every value zero.
  const std::vector<double> scales = {1.0,    1e-3,   1e150, 1e200,
                                      1e-160, 1e-310, 0.0};
  int cases = 0;
  // Sizes below, at and beyond multiples of the four chains that davesta sums side by side, so the
  // last block runs both full and partial.
  for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 8u, 17u, 64u, 333u}) {
    for (double scale : scales) {
      for (int kind = 0; kind < 3; ++kind) {
        std::vector<double> x(n);
        for (double& v : x) {
          // Kind 0 gives spread values. Kind 1 gives many repeated values offset by 0.1. Kind 2
          // gives all 0.1, where the deviation is tiny but not zero.
          v = kind == 0   ? unit(random) * scale
              : kind == 1 ? small(random) * scale + 0.1
                          : 0.1;
        }
        std::vector<double> want_dave(n), want_dsdev(n);
        reference_davesta(x, want_dave, want_dsdev);
        std::vector<double> dave(n, 9), dsdev(n, 9);
        davesta(x, static_cast<int32_t>(n), dave, dsdev);
        for (std::size_t j = 0; j < n; ++j) {
          ASSERT_TRUE(same(dave[j], want_dave[j])) << n << " " << scale;
          ASSERT_TRUE(same(dsdev[j], want_dsdev[j]))
              << "n " << n << " scale " << scale << " kind " << kind << " j "
              << j << ": " << dsdev[j] << " vs " << want_dsdev[j];
        }
        ++cases;
      }
    }
  }
  // 9 sizes × 7 scales × 3 kinds = 189, which confirms every combination ran.
  EXPECT_EQ(cases, 9 * 7 * 3);
}

}  // namespace
}  // namespace respstat
