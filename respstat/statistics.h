// The two user responses of respstat, the mean and the standard deviation
// of the design-variable values, and their derivatives with respect to each
// value.
//
// All arithmetic is IEEE double precision, rounded to nearest; every sum is
// added in index order. The routines do no input or output, obtain no
// memory and keep nothing from one call to the next.
#ifndef RESPSTAT_STATISTICS_H_
#define RESPSTAT_STATISTICS_H_

#include <cstdint>
#include <span>

namespace respstat {

// avesta: the mean and the standard deviation (divisor n, not n - 1) of the
// first n values. With n = 0 the mean is 0 / 0, not a number, and the
// deviation 0.
//   values     in   at least n values x(1) .. x(n)
//   n          in   number of values, 0 or more
//   mean       out  the mean
//   deviation  out  the standard deviation
void avesta(std::span<const double> values, int32_t n, double& mean,
            double& deviation);

// davesta: for every value j, the derivative of the mean and of the
// standard deviation with respect to x(j). With n of 0 or less neither
// array is touched; elements beyond n are never touched.
//   values  in   at least n values x(1) .. x(n)
//   n       in   number of values
//   dave    out  element j: derivative of the mean, 1/n; work array while
//                the routine runs; at least n elements
//   dsdev   out  element j: derivative of the standard deviation, 0 when
//                the deviation is exactly 0; at least n elements
void davesta(std::span<const double> values, int32_t n, std::span<double> dave,
             std::span<double> dsdev);

}  // namespace respstat

#endif  // RESPSTAT_STATISTICS_H_
