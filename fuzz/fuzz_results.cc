// Fuzz target: the two passes over an arbitrary topology results file, the
// counting pass (stvssd) and the loading pass (stvsrd), as the main routine
// runs them: counting, rewind, loading over a table of the counted size.
//
// Both passes are checked against a plain reference of the file's reading
// rules (states seeking, between groups and in a group, line by line), with
// the same file and the same failed read; and: the count is set only with
// status 0, a cycle found by counting loads with the count counted (a
// step number that repeats included) unless a read fails, the
// table holds ordinals 1..n in order and levels 0..nlevels-1, and nothing
// is stored beyond the table.
//
// Input: 4 bytes of header, then the file.
//   byte 0  the cycle asked for, as a signed byte (negative: the last)
//   byte 1  the number of levels, 1 + byte % 10
//   byte 2  the read that fails (counted over both passes), 0 for none
//   byte 3  when counting gives no cycle: the element count for the
//           loading pass, 1 + byte % 16, and where it looks (odd: at STEP
//           line 1 + byte / 64 as in last mode; even: by number)
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/field.h"
#include "platform/status.h"
#include "stratavis/results_file.h"

namespace {

using Text80 = std::array<char, 80>;

bool begins(const Text80& line, std::string_view key) {
  return std::string_view(line.data(), key.size()) == key;
}
bool step_line(const Text80& l) { return begins(l, "STEP"); }
bool group_line(const Text80& l) { return begins(l, "$ELEMENT TYPE"); }
bool end_line(const Text80& l) { return begins(l, "$ "); }
bool id_blank(const Text80& l) { return begins(l, "        "); }
std::string_view cols(const Text80& l, std::size_t first, std::size_t n) {
  return std::string_view(l.data() + first - 1, n);
}

enum class St { kSeek, kBetween, kGroup };

using stratavis::ResultsOutcome;
using stratavis::ResultsStatus;

ResultsStatus failed(int status) {
  return {ResultsOutcome::kReadFailed, status};
}

bool same(const ResultsStatus& a, const ResultsStatus& b) {
  return a.outcome == b.outcome && a.error == b.error;
}

// The counting pass by the rules.
ResultsStatus ref_count(plat::InputFile& f, int32_t& idc, int32_t& numel,
                        int32_t& nstep) {
  int32_t jdc = -1;
  int32_t count = 0;
  int32_t seen = 0;
  int32_t jstep = 0;
  St st = St::kSeek;
  Text80 line;
  for (;;) {
    const int r = f.read_line(line);
    if (r > 0) return failed(r);
    if (r == plat::kEndOfFile) break;
    if (st == St::kGroup) {
      if (line[0] != '$') {
        if (!id_blank(line)) ++count;
        continue;
      }
      st = St::kBetween;  // the same line, between groups
    }
    if (st == St::kSeek) {
      if (!step_line(line)) continue;
      int32_t step = 0;
      const int fs = plat::read_int(cols(line, 5, 6), step);
      if (fs != 0) return failed(fs);
      jdc = step - 1;
      ++seen;
      if (jdc == idc || idc < 0) {
        jstep = seen;
        count = 0;
        st = St::kBetween;
      }
      continue;
    }
    if (group_line(line)) {
      st = St::kGroup;
    } else if (end_line(line)) {
      if (jdc == idc) break;
      st = St::kSeek;
    }
  }
  if (jdc == idc && jdc != -1) {
    numel = count;
    nstep = idc < 0 ? jstep : 0;
  } else if (idc >= 0) {
    return {ResultsOutcome::kNoSuchCycle, 0};
  } else if (jdc > 0) {
    idc = jdc;
    numel = count;
    nstep = jstep;
  } else {
    return {ResultsOutcome::kNoSuchCycle, 0};
  }
  return {};
}

int32_t ref_level(int32_t nlevels, float dens) {
  const float product = static_cast<float>(nlevels) * dens;
  if (product >= static_cast<float>(nlevels)) return nlevels - 1;
  if (product < 0 || product != product) return 0;
  return static_cast<int32_t>(product);
}

// The loading pass by the rules.
// nstep 0: the first STEP line of cycle idc; else the nstep-th STEP line
// recognised when every cycle's data runs to its end-of-cycle line.
ResultsStatus ref_load(plat::InputFile& f, int32_t idc, int32_t nstep,
                       int32_t nlevels, int32_t numel,
                       std::vector<int32_t>& table) {
  Text80 line;
  int32_t seen = 0;
  bool in_data = false;  // passing over a cycle's data (nstep above 0)
  for (;;) {
    const int r = f.read_line(line);
    if (r == plat::kEndOfFile) return {ResultsOutcome::kEndOfFile, 0};
    if (r != 0) return failed(r);
    if (in_data) {
      in_data = !end_line(line);
      continue;
    }
    if (!step_line(line)) continue;
    int32_t step = 0;
    const int fs = plat::read_int(cols(line, 5, 6), step);
    if (fs != 0) return failed(fs);
    ++seen;
    if (nstep == 0) {
      if (step - 1 == idc) break;
      continue;
    }
    if (seen == nstep) {
      if (step - 1 != idc) return {ResultsOutcome::kNoSuchCycle, 0};
      break;
    }
    in_data = true;
  }
  int32_t count = 0;
  int32_t itype = 0;
  St st = St::kBetween;
  for (;;) {
    const int r = f.read_line(line);
    if (r > 0) return failed(r);
    if (r == plat::kEndOfFile) break;
    if (st == St::kGroup) {
      if (line[0] != '$') {
        if (id_blank(line)) continue;
        ++count;
        int32_t id = 0;
        float dens = 0;
        int fs = plat::read_int(cols(line, 1, 8), id);
        if (fs == 0) fs = plat::read_float(cols(line, 10, 12), dens);
        if (fs != 0) return failed(fs);
        if (count <= numel) {
          const auto at = static_cast<std::size_t>(count - 1) * 4;
          table[at] = count;
          table[at + 1] = itype;
          table[at + 2] = ref_level(nlevels, dens);
          table[at + 3] = id;
        }
        continue;
      }
      st = St::kBetween;
    }
    if (group_line(line)) {
      const int fs = plat::read_int(cols(line, 16, 12), itype);
      if (fs != 0) return failed(fs);
      st = St::kGroup;
    } else if (end_line(line)) {
      break;
    }
  }
  if (count != numel) return {ResultsOutcome::kDifferentCount, 0};
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t head[4] = {};
  std::memcpy(head, data, std::min<std::size_t>(size, sizeof head));
  const std::string_view file(
      reinterpret_cast<const char*>(data) + std::min(size, sizeof head),
      size > sizeof head ? size - sizeof head : 0);
  const int32_t asked = static_cast<int8_t>(head[0]);
  const int32_t nlevels = 1 + head[1] % 10;
  const int fail_at = head[2];

  // Counting pass.
  fuzz::StringInput results(file, fail_at);
  fuzz::StringInput reference(file, fail_at);
  int32_t idc = asked;
  int32_t numel = -7;
  int32_t nstep = -7;
  const ResultsStatus status = stratavis::stvssd(results, idc, numel, nstep);
  int32_t ref_idc = asked;
  int32_t ref_numel = -7;
  int32_t ref_nstep = -7;
  const ResultsStatus ref_status =
      ref_count(reference, ref_idc, ref_numel, ref_nstep);
  FUZZ_CHECK(same(status, ref_status));
  FUZZ_CHECK(idc == ref_idc);
  FUZZ_CHECK(numel == ref_numel);
  FUZZ_CHECK(nstep == ref_nstep);
  FUZZ_CHECK(
      status.outcome == ResultsOutcome::kFound ||
      status.outcome == ResultsOutcome::kNoSuchCycle ||
      (status.outcome == ResultsOutcome::kReadFailed && status.error > 0));
  const bool counted = status.outcome == ResultsOutcome::kFound;
  if (!counted) {
    FUZZ_CHECK(numel == -7);
    FUZZ_CHECK(idc == asked);
  } else {
    FUZZ_CHECK(numel >= 0);
    if (asked >= 0) FUZZ_CHECK(idc == asked);
    // In last mode the cycle found is above 0, or a STEP line of step 0
    // or below gave the very cycle asked for.
    if (asked < 0) FUZZ_CHECK(idc > 0 || idc == asked);
  }

  // Loading pass, after the rewind.
  results.rewind();
  reference.rewind();
  const bool found = counted && numel > 0;
  const int32_t n = found ? numel : 1 + head[3] % 16;
  const int32_t cycle = counted ? idc : asked;
  // Without a cycle counted, the loading pass is tried by number, or at a
  // STEP line chosen from the input.
  const int32_t place = counted              ? nstep
                        : (head[3] & 1) != 0 ? 1 + head[3] / 64
                                             : 0;
  // One spare record behind the table, to see that nothing lands there.
  std::vector<int32_t> table(static_cast<std::size_t>(n) * 4 + 4, -99);
  std::vector<int32_t> ref_table = table;
  std::span<int32_t> idelem(table.data(), static_cast<std::size_t>(n) * 4);
  const ResultsStatus load_status =
      stratavis::stvsrd(results, cycle, place, nlevels, n, idelem);
  const ResultsStatus ref_load_status =
      ref_load(reference, cycle, place, nlevels, n, ref_table);
  FUZZ_CHECK(same(load_status, ref_load_status));
  FUZZ_CHECK(table == ref_table);
  FUZZ_CHECK(results.reads() == reference.reads());
  for (std::size_t k = 1; k <= 4; ++k) {
    FUZZ_CHECK(table[table.size() - k] == -99);
  }
  // The cycle that counting found is there when loading (a read may still
  // fail on the way).
  // The loading pass reads the very data counted, a repeated step number
  // included: the same number of records, unless a read fails.
  if (found) {
    FUZZ_CHECK(load_status.outcome == ResultsOutcome::kFound ||
               load_status.outcome == ResultsOutcome::kReadFailed);
  }
  if (found && load_status.outcome == ResultsOutcome::kFound) {
    for (int32_t j = 0; j < n; ++j) {
      const auto at = static_cast<std::size_t>(j) * 4;
      FUZZ_CHECK(table[at] == j + 1);
      FUZZ_CHECK(table[at + 2] >= 0 && table[at + 2] < nlevels);
    }
  }
  return 0;
}
