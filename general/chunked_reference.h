// Test support: the ordering of a large table by chunks as merging each
// chunk into the records ordered before it gives it, one chunk after the
// other. It is the reference that qv0433's balanced merge of the chunks must
// match record for record, equal keys included. Quadratic in the number of
// records: for tests only.
#ifndef GENERAL_CHUNKED_REFERENCE_H_
#define GENERAL_CHUNKED_REFERENCE_H_

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "general/general.h"

namespace general {

// Orders a table as qv0433 does. A table of more than 100 records whose
// lists do not fit a work space of 4000 integers (2 * n + ndim > 4000, ndim
// at most 3998) takes qv04so on a front part of (4000 - ndim) / 2 records,
// then on each chunk of min(4000 / ndim, front) records, merged at once into
// the records before it by qv04s2.
inline void chunked_reference(std::span<int32_t> table, int32_t ndim, int32_t n,
                              int32_t irow) {
  constexpr int32_t kWorkSpace = 4000;
  if (n <= 100 || 2 * static_cast<std::int64_t>(n) + ndim <= kWorkSpace) {
    qv0433(table, ndim, n, irow);  // the ways without chunks
    return;
  }
  std::vector<int32_t> itmp(kWorkSpace);
  const std::span<int32_t> ws(itmp);
  const auto w = static_cast<std::size_t>(ndim);
  int32_t nc1 = (kWorkSpace - ndim) / 2;
  const auto f = static_cast<std::size_t>(nc1);
  const std::span<int32_t> index = ws.subspan(0, f);
  const std::span<int32_t> work = ws.subspan(f, f);
  const std::span<int32_t> buffer = ws.subspan(2 * f, w);
  qv04so(table, ndim, nc1, irow, index, work, buffer);

  const int32_t nc2 = std::min(kWorkSpace / ndim, nc1);
  const int32_t ntimes = (n - nc1 - 1) / nc2 + 1;
  int32_t ncs = nc2;
  for (int32_t chunk = 1; chunk <= ntimes; ++chunk) {
    if (static_cast<std::int64_t>(nc1) + ncs > n) ncs = n - nc1;
    const std::span<int32_t> rest =
        table.subspan(static_cast<std::size_t>(nc1) * w);
    qv04so(rest, ndim, ncs, irow, index, work, buffer);
    const int32_t nct = nc1 + ncs;
    qv04s2(table, ws, ndim, nct, nc1, ncs, irow);
    nc1 = nct;
  }
}

}  // namespace general

#endif  // GENERAL_CHUNKED_REFERENCE_H_
