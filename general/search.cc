// Search of an ordered integer record table for the first record with a key
// (qv0431).
#include <cstddef>
#include <cstdint>

#include "general/general.h"
#include "general/record_table.h"

namespace general {

void qv0431(std::span<const int32_t> table, int32_t ndim, int32_t n,
            int32_t irow, int32_t value, int32_t& position) {
  position = 0;
  if (n < 1 || ndim < 1 || irow < 1 || irow > ndim) return;
  if (table.size() / static_cast<std::size_t>(ndim) <
      static_cast<std::size_t>(n)) {
    return;
  }
  const KeyRow key(table, ndim, irow);

  // Halve the window (ilb..iub) once when n > 5 and again while it spans
  // more than six records, keeping in it the lowest record with the value,
  // if any; then scan what is left.
  std::int64_t ilb = 1;
  std::int64_t iub = n;
  if (n > 5) {
    do {
      const std::int64_t imid = (ilb + iub) / 2;
      if (value > key(imid)) {
        ilb = imid + 1;
      } else {
        iub = imid;
      }
    } while (iub - ilb > 5);
  }
  for (std::int64_t r = ilb; r <= iub; ++r) {
    if (key(r) == value) {
      position = static_cast<int32_t>(r);
      return;
    }
  }
}

}  // namespace general
