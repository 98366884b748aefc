#include "respstat/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/failure.h"

namespace respstat {
namespace {

// The routines read n values and write n derivatives; a caller that passes
// shorter arrays has made a programming error, which ends the process
// rather than reach past the arrays.
std::size_t checked_count(const char* routine, int32_t n, std::size_t size) {
  if (n <= 0) return 0;
  const auto count = static_cast<std::size_t>(n);
  if (count > size) {
    plat::fail(std::string(routine) + ": " + std::to_string(n) +
               " values asked for, arrays of " + std::to_string(size));
  }
  return count;
}

}  // namespace

void avesta(std::span<const double> values, int32_t n, double& mean,
            double& deviation) {
  const std::size_t count = checked_count("avesta", n, values.size());
  const double dn = static_cast<double>(n);
  double sum = 0.0;
  for (std::size_t i = 0; i < count; ++i) sum += values[i];
  const double m = sum / dn;
  mean = m;
  // Each squared difference is divided by n before it is added.
  double variance = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = m - values[i];
    const double square = d * d;
    variance += square / dn;
  }
  deviation = std::sqrt(variance);
}

void davesta(std::span<const double> values, int32_t n, std::span<double> dave,
             std::span<double> dsdev) {
  if (n <= 0) return;
  const std::size_t count = checked_count(
      "davesta", n,
      std::min(values.size(), std::min(dave.size(), dsdev.size())));
  // S, m and B are the sums of the two responses themselves: B is the same
  // for every j, so the deviation s is formed once.
  double m = 0.0;
  double s = 0.0;
  avesta(values, n, m, s);
  const double dn = static_cast<double>(n);
  const double r = 1.0 / dn;

  // A for value j is the sum over i of (((m - x(i)) * 2) * (r - e(i))) / n,
  // e being the indicator of j. For every i other than j the term is
  // ((m - x(i)) * 2) * r / n whatever j is, so these terms are formed once
  // and kept in dave (the work array); only the term at i = j takes r - 1.
  // The sum is still added in index order: the part before j is the running
  // sum of the terms before j, and the terms after j are added to it one by
  // one, so every A comes out bit for bit as if all its terms were formed
  // anew.
  for (std::size_t i = 0; i < count; ++i) {
    const double twice = (m - values[i]) * 2.0;
    const double product = twice * r;
    dave[i] = product / dn;
  }
  if (s == 0.0) {
    // No tolerance: only an exact zero deviation gives zero derivatives.
    std::fill_n(dsdev.begin(), count, 0.0);
  } else {
    const double half_over_s = 0.5 / s;
    const double r_minus_one = r - 1.0;
    // The sums of kChains consecutive j are formed side by side: each is
    // still its own chain of additions in index order, but the chains do
    // not wait for one another, and the terms after the last of the j are
    // read once for all of them.
    constexpr std::size_t kChains = 4;
    double before_j = 0.0;
    for (std::size_t j0 = 0; j0 < count; j0 += kChains) {
      const std::size_t chains = std::min(kChains, count - j0);
      double a[kChains] = {};
      for (std::size_t k = 0; k < chains; ++k) {
        const std::size_t j = j0 + k;
        const double twice = (m - values[j]) * 2.0;
        const double product = twice * r_minus_one;
        a[k] = before_j + product / dn;
        // The terms after j that come before the common part.
        for (std::size_t i = j + 1; i < j0 + chains; ++i) a[k] += dave[i];
        before_j += dave[j];
      }
      for (std::size_t i = j0 + chains; i < count; ++i) {
        const double term = dave[i];
        for (std::size_t k = 0; k < kChains; ++k) a[k] += term;
      }
      for (std::size_t k = 0; k < chains; ++k) {
        dsdev[j0 + k] = a[k] * half_over_s;
      }
    }
  }
  for (std::size_t i = 0; i < count; ++i) dave[i] = r;
}

}  // namespace respstat
