// The topology results file: the counting pass and the loading pass.
#ifndef STRATAVIS_RESULTS_FILE_H_
#define STRATAVIS_RESULTS_FILE_H_

#include <cstdint>
#include <span>

#include "platform/file.h"

namespace stratavis {

// stvssd: the counting pass. Finds design cycle `idc` (a negative idc: the
// last cycle of the file) and counts its element records.
//   results  in      the open results file, at its start
//   idc      in/out  the cycle asked for; in last mode set to the cycle found
//   numel    out     its number of element records (set with status 0 only)
//   status   out     0 found, 1 not found, positive a failed read
void stvssd(plat::InputFile& results, int32_t& idc, int32_t& numel,
            int32_t& status);

// stvsrd: the loading pass. Fills the element table with the records of
// cycle idc: (ordinal, element type code, density level, element id).
//   results  in   the open results file, at its start
//   idc      in   the cycle to load
//   nlevels  in   number of density levels, 1..10
//   numel    in   number of records of idelem
//   idelem   out  4 * numel integers
//   status   out  0, 1 (a different count), -1 (cycle missing), positive
void stvsrd(plat::InputFile& results, int32_t idc, int32_t nlevels,
            int32_t numel, std::span<int32_t> idelem, int32_t& status);

}  // namespace stratavis

#endif  // STRATAVIS_RESULTS_FILE_H_
