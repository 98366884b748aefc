// The topology results file: the counting pass (stvssd) and the loading pass
// (stvsrd) over the densities of one design cycle.
//
// The file is read line by line, each line seen as an 80-column text: cut
// after column 80 and blank-padded (the passes look at the line where the
// reader holds it, without copying it). Every test is made on fixed columns
// of the padded line, exactly and with case:
//   STEP line         columns 1-4 "STEP", step number in columns 5-10; it
//                     opens design cycle step - 1
//   group line        columns 1-13 "$ELEMENT TYPE", element type code in
//                     columns 16-27
//   end-of-cycle line columns 1-2 "$ " (so also a line of "$" alone)
//   element record    inside a group, column 1 not "$" and columns 1-8 not
//                     all blank: element identifier in columns 1-8, density
//                     in columns 10-21
// A pass is always seeking a wanted STEP line, between groups of the cycle's
// data, or in a group.
#include "stratavis/results_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/tables.h"

namespace stratavis {

namespace {

using ResultsLine = plat::Text<80>;

// A line of the results file as the passes see it: its first columns, the
// columns after them up to column 80 being blanks (plat::InputFile's
// read_view). Every test below reads the columns of the blank-padded line.
using LineView = std::string_view;

enum class State { kSeeking, kBetweenGroups, kInGroup };

// Whether the padded line starts with `key`, which holds no blank at its end.
inline bool starts_with(LineView line, std::string_view key) {
  return line.size() >= key.size() &&
         std::memcmp(line.data(), key.data(), key.size()) == 0;
}

constexpr std::string_view kStep = "STEP";

inline bool is_step_line(LineView line) { return starts_with(line, kStep); }

inline bool is_group_line(LineView line) {
  return starts_with(line, "$ELEMENT TYPE");
}

// Columns 1-2 "$ ", a padded blank in column 2 included.
inline bool is_end_of_cycle_line(LineView line) {
  return !line.empty() && line[0] == '$' &&
         (line.size() == 1 || line[1] == ' ');
}

inline bool starts_with_dollar(LineView line) {
  return !line.empty() && line[0] == '$';
}

// Inside a group, a line whose columns 1-8 are all blank is ignored.
inline bool id_columns_blank(LineView line) {
  return line.substr(0, 8).find_first_not_of(' ') == std::string_view::npos;
}

ResultsStatus read_failed(int status) {
  return {ResultsOutcome::kReadFailed, status};
}

// Columns first..first+width-1 of the padded line, as a field. The columns
// past the line's end are blanks, which a field reads as if absent, so the
// field is cut there.
inline std::string_view columns(LineView line, std::size_t first,
                                std::size_t width) {
  if (first > line.size()) return std::string_view();
  return line.substr(first - 1, width);
}

// Reads the step number of a STEP line and gives the cycle it opens. The
// field has 6 columns, so step - 1 cannot overflow.
inline int read_cycle(LineView line, int32_t& cycle) {
  int32_t step = 0;
  const int st = plat::read_int(columns(line, 5, 6), step);
  if (st == plat::kOk) cycle = step - 1;
  return st;
}

// Counts one more element record; saturates instead of overflowing, which
// only a file of more than two thousand million records could reach.
inline void count_record(int32_t& count) {
  if (count < std::numeric_limits<int32_t>::max()) ++count;
}

// The density level of a density: nlevels * dens in single precision,
// truncated toward zero; a product of nlevels or more gives nlevels - 1, a
// product below 0 (or one that is not a number) gives 0.
int32_t density_level(int32_t nlevels, float dens) {
  const float top = static_cast<float>(nlevels);
  const float product = top * dens;
  if (!(product >= 0.0f)) return 0;
  if (product >= top) return nlevels - 1;
  return static_cast<int32_t>(product);
}

}  // namespace

// stvssd: the counting pass. Finds design cycle idc, or the last cycle of
// the file when idc is negative, and counts its element records. A cycle
// asked for by number ends the pass at its end-of-cycle line; in last mode
// the pass reads to the end of the file and the last cycle counted stays.
//   results  in      the open results file, at its start; read forward
//   idc      in/out  the cycle asked for, negative for the last one; once
//                    found in last mode, the number of the cycle found
//   numel    out     the number of element records of the cycle (may be 0);
//                    set only when found
//   nstep    out     where the cycle counted stands, for the loading pass:
//                    0 for a cycle asked for by number (its first STEP
//                    line); in last mode the ordinal of its STEP line among
//                    the STEP lines the pass recognised, so that a step
//                    number that repeats still loads the cycle counted.
//                    Set only when found.
//   returns          kFound; kNoSuchCycle (in last mode also for a last
//                    cycle of 0 or below); kReadFailed with the read's status
ResultsStatus stvssd(plat::InputFile& results, int32_t& idc, int32_t& numel,
                     int32_t& nstep) {
  const bool last_mode = idc < 0;
  int32_t jdc = -1;    // cycle of the last STEP line read
  int32_t jnumel = 0;  // element records of the cycle being read
  int32_t seen = 0;    // STEP lines recognised
  int32_t jstep = 0;   // the ordinal of the STEP line of the cycle counted
  State state = State::kSeeking;
  ResultsLine scratch;
  LineView line;
  bool done = false;
  while (!done) {
    // While seeking, every line but a STEP line is skipped: the reader
    // passes over them in bulk.
    const int st = state == State::kSeeking
                       ? results.read_view_from(kStep, scratch, line)
                       : results.read_view(scratch, line);
    if (st > 0) return read_failed(st);
    if (st == plat::kEndOfFile) break;
    switch (state) {
      case State::kSeeking:
        if (is_step_line(line)) {
          const int fst = read_cycle(line, jdc);
          if (fst != plat::kOk) return read_failed(fst);
          if (seen < std::numeric_limits<int32_t>::max()) ++seen;
          if (last_mode || jdc == idc) {
            jstep = seen;
            jnumel = 0;
            state = State::kBetweenGroups;
          }
        }
        break;
      case State::kInGroup:
        if (!starts_with_dollar(line)) {
          if (!id_columns_blank(line)) count_record(jnumel);
          break;
        }
        // A "$" line ends the group and is taken again between groups.
        state = State::kBetweenGroups;
        [[fallthrough]];
      case State::kBetweenGroups:
        if (is_group_line(line)) {
          state = State::kInGroup;
        } else if (is_end_of_cycle_line(line)) {
          if (jdc == idc) {
            done = true;
          } else {
            state = State::kSeeking;
          }
        }
        break;
    }
  }
  if (jdc == idc && jdc != -1) {
    numel = jnumel;
    nstep = last_mode ? jstep : 0;
    return {};
  }
  if (idc < 0 && jdc > 0) {  // the last cycle must be above 0, not 0 or above
    idc = jdc;
    numel = jnumel;
    nstep = jstep;
    return {};
  }
  return {ResultsOutcome::kNoSuchCycle, 0};
}

// stvsrd: the loading pass. Reads design cycle idc again and fills the
// element table with one record per element record, in file order:
// (ordinal in the cycle, element type code, density level, element id).
//   results  in   the open results file, at its start again
//   idc      in   the cycle to load, as the counting pass left it
//   nstep    in   where it stands, as the counting pass left it: 0 for the
//                 first STEP line of cycle idc; else the nstep-th STEP line
//                 recognised when every cycle's data is read up to its
//                 end-of-cycle line, as the counting pass reads in last mode
//   nlevels  in   the number of density levels, 1..10
//   numel    in   the count of the counting pass: the number of records of
//                 idelem; records beyond it are counted, not stored
//   idelem   out  the element table, 4 * numel integers
//   returns       kFound with exactly numel records; kDifferentCount;
//                 kEndOfFile before the STEP line of the cycle;
//                 kNoSuchCycle when the nstep-th STEP line gives another
//                 cycle; kReadFailed with the read's status (the records
//                 stored before stay)
ResultsStatus stvsrd(plat::InputFile& results, int32_t idc, int32_t nstep,
                     int32_t nlevels, int32_t numel,
                     std::span<int32_t> idelem) {
  ResultsLine scratch;
  LineView line;
  int32_t seen = 0;  // STEP lines recognised, when nstep counts them
  for (;;) {
    const int st = results.read_view_from(kStep, scratch, line);
    if (st == plat::kEndOfFile) return {ResultsOutcome::kEndOfFile, 0};
    if (st > 0) return read_failed(st);
    int32_t cycle = 0;
    const int fst = read_cycle(line, cycle);
    if (fst != plat::kOk) return read_failed(fst);
    if (nstep == 0) {
      if (cycle == idc) break;
      continue;
    }
    if (++seen == nstep) {
      if (cycle != idc) return {ResultsOutcome::kNoSuchCycle, 0};
      break;
    }
    // In last mode the counting pass read this cycle's data and recognised
    // no STEP line before its end-of-cycle line (or the end of the file).
    for (;;) {
      const int dst = results.read_view_from("$", scratch, line);
      if (dst == plat::kEndOfFile) return {ResultsOutcome::kEndOfFile, 0};
      if (dst > 0) return read_failed(dst);
      if (is_end_of_cycle_line(line)) break;
    }
  }

  // Never store past the table the caller gave, whatever numel says.
  const ElementTable<int32_t> table(idelem);
  const std::size_t room = table.records();
  int32_t jnumel = 0;
  int32_t itype = 0;
  State state = State::kBetweenGroups;
  for (;;) {
    const int st = results.read_view(scratch, line);
    if (st > 0) return read_failed(st);
    if (st == plat::kEndOfFile) break;
    if (state == State::kInGroup) {
      if (!starts_with_dollar(line)) {
        if (id_columns_blank(line)) continue;
        count_record(jnumel);
        int32_t jel = 0;
        float dens = 0.0f;
        int fst = plat::read_int(columns(line, 1, 8), jel);
        if (fst == plat::kOk)
          fst = plat::read_float(columns(line, 10, 12), dens);
        if (fst != plat::kOk) return read_failed(fst);
        if (jnumel <= numel && static_cast<std::size_t>(jnumel) <= room) {
          table.ordinal(jnumel) = jnumel;
          table.type(jnumel) = itype;
          table.level(jnumel) = density_level(nlevels, dens);
          table.id(jnumel) = jel;
        }
        continue;
      }
      state = State::kBetweenGroups;
    }
    if (is_group_line(line)) {
      const int fst = plat::read_int(columns(line, 16, 12), itype);
      if (fst != plat::kOk) return read_failed(fst);
      state = State::kInGroup;
    } else if (is_end_of_cycle_line(line)) {
      break;
    }
  }
  if (jnumel != numel) return {ResultsOutcome::kDifferentCount, 0};
  return {};
}

}  // namespace stratavis
