// For the tests: the derivatives of the mean and the standard deviation
// formed in the most straightforward way, exactly as the method reads: for
// every j the work array set to the indicator of j and every term of both
// sums formed anew, added in index order. Slow (n * n terms of each sum)
// and plain, to compare davesta with bit for bit.
#ifndef RESPSTAT_STATISTICS_REFERENCE_H_
#define RESPSTAT_STATISTICS_REFERENCE_H_

#include <cmath>
#include <cstddef>
#include <vector>

namespace respstat {

inline void reference_davesta(const std::vector<double>& x,
                              std::vector<double>& dave,
                              std::vector<double>& dsdev) {
  const std::size_t n = x.size();
  const double dn = static_cast<double>(n);
  double sum = 0.0;
  for (double v : x) sum += v;
  const double m = sum / dn;
  const double r = 1.0 / dn;
  for (std::size_t j = 0; j < n; ++j) {
    for (double& e : dave) e = 0.0;
    dave[j] = 1.0;
    double a = 0.0, b = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double twice = (m - x[i]) * 2.0;
      const double product = twice * (r - dave[i]);
      a += product / dn;
      const double d = m - x[i];
      const double square = d * d;
      b += square / dn;
    }
    const double s = std::sqrt(b);
    if (s == 0.0) {
      dsdev[j] = 0.0;
    } else {
      const double half_over_s = 0.5 / s;
      dsdev[j] = a * half_over_s;
    }
  }
  for (double& e : dave) e = r;
}

}  // namespace respstat

#endif  // RESPSTAT_STATISTICS_REFERENCE_H_
