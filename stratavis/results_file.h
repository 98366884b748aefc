// The topology results file: the counting pass and the loading pass.
#ifndef STRATAVIS_RESULTS_FILE_H_
#define STRATAVIS_RESULTS_FILE_H_

#include <cstdint>
#include <span>

#include "platform/file.h"

namespace stratavis {

// How a pass over the results file ended.
enum class ResultsOutcome {
  kFound,           // the cycle was found (and, loading, had numel records)
  kNoSuchCycle,     // no STEP line gives the cycle (last mode: none above 0)
  kDifferentCount,  // loading: the cycle has another number of records
  kEndOfFile,       // loading: the file ended before the cycle's STEP line
  kReadFailed       // a line or a field could not be read
};

// The end of a pass, with the status of a failed read kept beside the
// outcome: the operating system's error number, or the field's status when
// a number does not read (platform/status.h); 0 for every other outcome.
struct ResultsStatus {
  ResultsOutcome outcome = ResultsOutcome::kFound;
  int error = 0;
};

// stvssd: the counting pass. Finds design cycle `idc` (a negative idc: the
// last cycle of the file) and counts its element records.
//   results  in      the open results file, at its start
//   idc      in/out  the cycle asked for; in last mode set to the cycle found
//   numel    out     its number of element records (set when found only)
//   nstep    out     where the cycle stands, for stvsrd (set when found
//                    only): 0 by number, else in last mode the ordinal of
//                    its STEP line among those recognised
//   returns          kFound, kNoSuchCycle or kReadFailed
ResultsStatus stvssd(plat::InputFile& results, int32_t& idc, int32_t& numel,
                     int32_t& nstep);

// stvsrd: the loading pass. Fills the element table with the records of
// cycle idc: (ordinal, element type code, density level, element id).
//   results  in   the open results file, at its start
//   idc      in   the cycle to load
//   nstep    in   where it stands, as stvssd left it
//   nlevels  in   number of density levels, 1..10
//   numel    in   number of records of idelem
//   idelem   out  4 * numel integers
//   returns       kFound, kDifferentCount, kEndOfFile (cycle missing),
//                 kNoSuchCycle (another cycle at nstep) or kReadFailed
ResultsStatus stvsrd(plat::InputFile& results, int32_t idc, int32_t nstep,
                     int32_t nlevels, int32_t numel, std::span<int32_t> idelem);

}  // namespace stratavis

#endif  // STRATAVIS_RESULTS_FILE_H_
