/*
 * Tests the two passes over a results file, stvssd counting and stvsrd loading, on in-memory files
 * built from fixed-column lines: STEP lines, element-type group headers, element records and "$"
 * end lines. The fixture stores the text under one name in a MemoryFileSystem and opens it. count,
 * load and both wrap the passes and prefill every output with kUnset, so a value a pass leaves
 * alone shows as -99. both follows the main routine's order: count, rewind, then load only if the
 * cycle was found, into a table sized from the counted numel.
 */
#include "stratavis/results_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/field.h"
#include "platform/file.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"

namespace stratavis {

// Declared in stratavis beside ResultsStatus so that argument-dependent lookup finds it for
// EXPECT_EQ; two statuses are equal only when both the outcome and the error match.
bool operator==(const ResultsStatus& a, const ResultsStatus& b) {
  return a.outcome == b.outcome && a.error == b.error;
}

// gtest calls this to print a status in a failure message.
void PrintTo(const ResultsStatus& s, std::ostream* os) {
  // Indexed by the enumerator's value, so these names must keep the order of ResultsOutcome's
  // enumerators.
  static const char* const kNames[] = {"found", "no such cycle",
                                       "a different count", "end of file",
                                       "failed read"};
  *os << kNames[static_cast<int>(s.outcome)];
  if (s.error != 0) *os << " (" << s.error << ")";
}

namespace {

// Written into every output before a pass runs, so a test can tell a value the pass never set from
// one it did.
constexpr int32_t kUnset = -99;

// A default ResultsStatus, so outcome kFound with error 0.
const ResultsStatus kFound{};
const ResultsStatus kNoCycle{ResultsOutcome::kNoSuchCycle, 0};
const ResultsStatus kOtherCount{ResultsOutcome::kDifferentCount, 0};
const ResultsStatus kNoStep{ResultsOutcome::kEndOfFile, 0};
ResultsStatus failed(int error) { return {ResultsOutcome::kReadFailed, error}; }

// Right-justifies s in width columns and keeps a longer string whole rather than cutting it: "12"
// in width 6 gives "    12".
std::string right(std::string_view s, std::size_t width) {
  return std::string(width > s.size() ? width - s.size() : 0, ' ') +
         std::string(s);
}

// The lines of a results file, in their fixed columns.
std::string step(int n) { return "STEP" + right(std::to_string(n), 6) + "\n"; }
std::string group(std::string_view type) {
  // The keyword and its two blanks fill 15 columns, so the type code ends at column 27.
  return "$ELEMENT TYPE  " + right(type, 12) + "\n";
}
std::string group(int type) { return group(std::to_string(type)); }
// Element identifier in columns 1-8, column 9 blank, density in 10-21.
std::string rec(std::string_view id, std::string_view dens) {
  return right(id, 8) + " " + right(dens, 12) + "\n";
}
std::string rec(int id, std::string_view dens) {
  return rec(std::to_string(id), dens);
}
// A line of "$" alone, which closes a cycle's data.
const std::string kEnd = "$\n";

struct Counted {
  ResultsStatus status;
  int32_t idc;
  int32_t numel;
  // nstep starts at kUnset so a test can see that a pass which found no cycle never set it.
  int32_t nstep = kUnset;
};

struct Loaded {
  ResultsStatus status;
  std::vector<int32_t> idelem;
};

class ResultsFileTest : public ::testing::Test {
 protected:
  std::unique_ptr<plat::InputFile> open(const std::string& content) {
    fs_.contents["model.DNS"] = content;
    std::unique_ptr<plat::InputFile> file;
    EXPECT_EQ(fs_.open_input("model.DNS", file), 0);
    return file;
  }

  Counted count(const std::string& content, int32_t idc) {
    auto file = open(content);
    // numel starts at kUnset because stvssd sets it only on kFound; the not-found cases below
    // expect -99.
    Counted c{failed(kUnset), idc, kUnset};
    c.status = stvssd(*file, c.idc, c.numel, c.nstep);
    return c;
  }

  // The loading pass into a table of exactly numel records.
  Loaded load(const std::string& content, int32_t idc, int32_t nlevels,
              int32_t numel, int32_t nstep = 0) {
    auto file = open(content);
    // The size is computed in size_t, so 4 * numel is not an int product.
    Loaded l{failed(kUnset),
             std::vector<int32_t>(4 * static_cast<std::size_t>(numel), kUnset)};
    l.status = stvsrd(*file, idc, nstep, nlevels, numel, l.idelem);
    return l;
  }

  // Both passes as the main routine runs them, over one opened file with a
  // rewind between them; the table gets the counting pass's size.
  Loaded both(const std::string& content, int32_t& idc, int32_t nlevels,
              ResultsStatus& count_status) {
    auto file = open(content);
    int32_t numel = 0;
    int32_t nstep = kUnset;
    count_status = stvssd(*file, idc, numel, nstep);
    // stvsrd expects the file at its start, so the rewind must come between the passes.
    file->rewind();
    Loaded l{failed(kUnset),
             std::vector<int32_t>(4 * static_cast<std::size_t>(numel), kUnset)};
    // Loading runs only after a successful count; otherwise numel is still 0, the table stays
    // empty and l.status keeps failed(kUnset).
    if (count_status == kFound) {
      l.status = stvsrd(*file, idc, nstep, nlevels, numel, l.idelem);
    }
    return l;
  }

  plat::MemoryFileSystem fs_;
};

// Row `row` (1..4) of every record.
std::vector<int32_t> row(const std::vector<int32_t>& idelem, int row) {
  // Takes every fourth entry starting at row - 1: row 4 of {1,1,7,101,2,1,2,102} is {101,102}.
  std::vector<int32_t> r;
  for (std::size_t i = static_cast<std::size_t>(row - 1); i < idelem.size();
       i += 4) {
    r.push_back(idelem[i]);
  }
  return r;
}

TEST_F(ResultsFileTest, DensityLevels) {
  // The level with 10 levels is the whole part of 10 × density, capped at 9 from 1.0 up and 0 for
  // a blank or negative density. So 0.19 gives 1, 1.0E3 gives 9, and "5.0-1" and "2.5d-1" read as
  // 0.5 and 0.25, giving 5 and 2.
  const struct {
    const char* dens;
    int32_t level10;
  } cases[] = {
      {"0.7", 7},    {"0.9", 9},   {"1.0", 9},    {"1", 9},
      {"0.5", 5},    {"", 0},      {"-0.3", 0},   {"-1E30", 0},
      {"0.05", 0},   {"5.0-1", 5}, {"1.0E3", 9},  {"2.5d-1", 2},
      {"3.5E38", 9}, {"1E39", 9},  {"-1E39", 0},  {"0.0999999", 0},
      {"0.19", 1},   {"0.6", 6},   {" 0. 3 ", 3}, {"+.8", 8},
  };
  std::string file = step(1) + group(14);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file += rec(static_cast<int>(100 + i), cases[i].dens);
  }
  file += kEnd;
  const auto n = static_cast<int32_t>(std::size(cases));
  // With one level the cap is nlevels - 1 = 0, so every density gives level 0.
  for (int32_t nlevels : {10, 1}) {
    SCOPED_TRACE(nlevels);
    int32_t idc = 0;
    ResultsStatus count_status;
    const Loaded l = both(file, idc, nlevels, count_status);
    ASSERT_EQ(count_status, kFound);
    ASSERT_EQ(l.status, kFound);
    ASSERT_EQ(l.idelem.size(), 4u * static_cast<std::size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
      SCOPED_TRACE(cases[j].dens);
      const std::size_t at = 4 * static_cast<std::size_t>(j);
      // The ordinal counts records from 1 in file order; the ids were written as 100 + j.
      EXPECT_EQ(l.idelem[at], j + 1);
      EXPECT_EQ(l.idelem[at + 1], 14);
      EXPECT_EQ(l.idelem[at + 2], nlevels == 1 ? 0 : cases[j].level10);
      EXPECT_EQ(l.idelem[at + 3], 100 + j);
    }
  }
}

// Over the densities 0.000 to 1.000 and 1 to 10 levels, the single-precision
// level differs from a double-precision product of the same stored density
// in exactly two cases; this checks the density reader and the product.
TEST_F(ResultsFileTest, SinglePrecisionLevelsDifferFromDoubleInTwoCases) {
  std::string file = step(1) + group(1);
  std::vector<std::string> texts;
  for (int k = 0; k <= 1000; ++k) {
    std::string d = std::to_string(k);
    d = k == 1000 ? "1.000" : "0." + std::string(3 - d.size(), '0') + d;
    texts.push_back(d);
    file += rec(k + 1, d);
  }
  std::vector<std::string> differ;
  for (int32_t nlevels = 1; nlevels <= 10; ++nlevels) {
    const Loaded l = load(file, 0, nlevels, 1001);
    ASSERT_EQ(l.status, kFound);
    const std::vector<int32_t> levels = row(l.idelem, 3);
    for (std::size_t k = 0; k < texts.size(); ++k) {
      float dens = 0;
      ASSERT_EQ(plat::read_float(texts[k], dens), 0);
      const double product = static_cast<double>(nlevels) * dens;
      // The reference level is the whole part of the product, capped at nlevels - 1, as in
      // DensityLevels.
      const int32_t in_double =
          product >= nlevels ? nlevels - 1 : static_cast<int32_t>(product);
      if (levels[k] != in_double) {
        differ.push_back(texts[k] + "/" + std::to_string(nlevels) + ":" +
                         std::to_string(levels[k]));
      }
    }
  }
  // 0.7 and 0.9 are stored just below their values. In double, 10 × 0.7f is 6.9999999 and gives 6,
  // but the single-precision product rounds to exactly 7. Likewise 0.9 gives 9 in single precision
  // against 8 in double.
  EXPECT_EQ(differ, (std::vector<std::string>{"0.700/10:7", "0.900/10:9"}));
}

TEST_F(ResultsFileTest, CycleSelection) {
  // STEP s holds s records with ids s*100+1 upward, so in steps1to8 cycle idc is STEP idc+1 with
  // idc+1 records.
  auto cycle = [](int stepno, int records) {
    std::string s = step(stepno) + group(1);
    for (int i = 1; i <= records; ++i) s += rec(stepno * 100 + i, "0.5");
    return s + kEnd;
  };
  std::string steps1to8;
  for (int s = 1; s <= 8; ++s) steps1to8 += cycle(s, s);
  const std::string only_step1 = cycle(1, 2);
  const std::string no_step = group(1) + rec(1, "0.5") + kEnd;
  const std::string steps4then3 = cycle(4, 5) + cycle(3, 6);
  const std::string empty_cycle = cycle(1, 1) + step(2) + group(1) + kEnd;
  const std::string unended_last =
      cycle(1, 1) + step(2) + group(1) + rec(7, "0.5") + rec(8, "0.5");
  // A cycle -1 (step 0) ends the counting pass in last mode at its end line.
  const std::string step0_first = cycle(0, 1) + cycle(5, 1);
  const std::string last_above_100 = cycle(102, 3);
  const std::string empty;

  // Cycle idc is given by STEP idc+1: cycle 3 is STEP 4 with 4 records, and STEP 102 is cycle 101.
  // In last mode the later STEP line wins even with a lower number, so steps 4 then 3 give cycle 2
  // with 6 records. A last cycle of 0, as in only_step1, counts as none.
  const struct {
    const char* what;
    const std::string& file;
    int32_t idc;
    Counted expected;
  } cases[] = {
      {"only step 1, cycle 0 by number", only_step1, 0, {kFound, 0, 2}},
      {"only step 1, last mode", only_step1, -1, {kNoCycle, -1, kUnset}},
      {"no STEP line, by number", no_step, 0, {kNoCycle, 0, kUnset}},
      {"no STEP line, last mode", no_step, -1, {kNoCycle, -1, kUnset}},
      {"steps 1-8, cycle 8", steps1to8, 8, {kNoCycle, 8, kUnset}},
      {"steps 1-8, cycle 3", steps1to8, 3, {kFound, 3, 4}},
      {"steps 1-8, last mode", steps1to8, -1, {kFound, 7, 8}},
      {"steps 1-8, any negative is last", steps1to8, -7, {kFound, 7, 8}},
      {"steps 4 then 3, last mode", steps4then3, -1, {kFound, 2, 6}},
      {"cycle without records", empty_cycle, 1, {kFound, 1, 0}},
      {"last cycle without records", empty_cycle, -1, {kFound, 1, 0}},
      {"last cycle ends at the end of the file",
       unended_last,
       -1,
       {kFound, 1, 2}},
      {"step 0 in last mode", step0_first, -1, {kNoCycle, -1, kUnset}},
      {"last cycle above 100 is passed on",
       last_above_100,
       -1,
       {kFound, 101, 3}},
      {"empty file", empty, -1, {kNoCycle, -1, kUnset}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Counted got = count(c.file, c.idc);
    EXPECT_EQ(got.status, c.expected.status);
    EXPECT_EQ(got.idc, c.expected.idc);
    // numel stays kUnset in every not-found case, since the counting pass sets it only on kFound.
    EXPECT_EQ(got.numel, c.expected.numel);
  }

  // The loading pass takes the cycles found.
  EXPECT_EQ(row(load(steps1to8, 7, 10, 8).idelem, 4),
            (std::vector<int32_t>{801, 802, 803, 804, 805, 806, 807, 808}));
  EXPECT_EQ(load(steps4then3, 2, 10, 6).status, kFound);
  EXPECT_EQ(row(load(unended_last, 1, 10, 2).idelem, 4),
            (std::vector<int32_t>{7, 8}));
  // Cycle 8 would be STEP 9, which the file lacks, so loading reaches the end of the file.
  EXPECT_EQ(load(steps1to8, 8, 10, 1).status, kNoStep);
  EXPECT_EQ(load(no_step, 0, 10, 1).status, kNoStep);
}

TEST_F(ResultsFileTest, LinesOutsideGroupsAndIgnoredLines) {
  // A group starts only at the exact header text; the lowercase "$element type 4" is not one. A
  // "$" line that is not the end line ends the current group, and records after it are skipped
  // until the next header. Only "$" alone or "$" followed by a blank ends the cycle's data, so the
  // STEP 2 after "$comment" leaves group 4 inside cycle 0.
  const struct {
    const char* what;
    std::string file;
    std::vector<int32_t> ids;  // loaded, in file order
    std::vector<int32_t> types;
  } cases[] = {
      {"records before the first group and after a comment are skipped",
       step(1) + rec(1, "0.5") + group(3) + rec(2, "0.5") + "$comment\n" +
           rec(3, "0.5") + "$element type 4\n" + rec(4, "0.5") + group(5) +
           rec(5, "0.5") + kEnd,
       {2, 5},
       {3, 5}},
      {"blank columns 1-8 are ignored inside a group",
       step(1) + group(3) + rec("", "0.5") + "        X" + "\n" + "\n" +
           rec(6, "0.5") + kEnd,
       {6},
       {3}},
      {"a dollar and a blank end the data",
       step(1) + group(3) + rec(1, "0.5") + "$ ELEMENT TYPE         4\n" +
           rec(2, "0.5") + group(5) + rec(3, "0.5") + kEnd,
       {1},
       {3}},
      {"a line of $ alone ends the data",
       step(1) + group(3) + rec(1, "0.5") + "$" + "\n" + group(4) +
           rec(2, "0.5"),
       {1},
       {3}},
      {"a line of $ with trailing blanks ends the data",
       step(1) + group(3) + rec(1, "0.5") + "$    \r\n" + group(4) +
           rec(2, "0.5"),
       {1},
       {3}},
      {"line cut after column 80; the rest is not a line",
       step(1) + group(3) + rec(1, "0.5").substr(0, 21) + std::string(59, ' ') +
           "       2         0.5\n" + kEnd,
       {1},
       {3}},
      {"a STEP line between groups is skipped",
       step(1) + group(3) + rec(1, "0.5") + "$comment\n" + step(2) + group(4) +
           rec(2, "0.5") + kEnd + step(3) + group(5) + rec(3, "0.5") + kEnd,
       {1, 2},
       {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each file is counted and then loaded with the counted numel, so both passes must agree on
    // which lines are records.
    const Counted counted = count(c.file, 0);
    ASSERT_EQ(counted.status, kFound);
    ASSERT_EQ(counted.numel, static_cast<int32_t>(c.ids.size()));
    const Loaded l = load(c.file, 0, 10, counted.numel);
    EXPECT_EQ(l.status, kFound);
    EXPECT_EQ(row(l.idelem, 4), c.ids);
    EXPECT_EQ(row(l.idelem, 2), c.types);
    // Density 0.5 with 10 levels is level 5 for every record.
    EXPECT_EQ(row(l.idelem, 3), std::vector<int32_t>(c.ids.size(), 5));
  }
}

TEST_F(ResultsFileTest, ColumnNineIsNeverRead) {
  // In "     1015        0.75", columns 1-8 give id 101, the 5 sits in column 9, and the density
  // 0.75 gives level 7. In the second line the X in column 9 is likewise passed over.
  const std::string file = step(1) + group(1) + "     1015        0.75\n" +
                           "     102X  0.25\n" + kEnd;
  const Loaded l = load(file, 0, 10, 2);
  EXPECT_EQ(l.status, kFound);
  EXPECT_EQ(l.idelem, (std::vector<int32_t>{1, 1, 7, 101, 2, 1, 2, 102}));
}

TEST_F(ResultsFileTest, StepLineInsideAGroupIsAnElementRecord) {
  // Inside a group the STEP 2 line has non-blank columns 1-8, so the counting pass counts it as a
  // record (numel 3). The loading pass then fails reading "STEP" as an identifier.
  const std::string file = step(1) + group(1) + rec(1, "0.5") + step(2) +
                           group(2) + rec(2, "0.5") + kEnd;
  const Counted c = count(file, 0);
  EXPECT_EQ(c.status, kFound);
  EXPECT_EQ(c.numel, 3);
  const Loaded l = load(file, 0, 10, 3);
  EXPECT_EQ(l.status, failed(plat::kBadNumber));
  EXPECT_EQ(std::vector<int32_t>(l.idelem.begin(), l.idelem.begin() + 4),
            (std::vector<int32_t>{1, 1, 5, 1}));  // stored before the failure
  // The second record is the one that failed, so it keeps its prefilled value.
  EXPECT_EQ(l.idelem[4], kUnset);
}

// A step number that repeats (a restarted optimisation): in last mode both
// passes take the cycle of the last STEP line, whatever the earlier cycles
// of the same number hold; asked for by number, the first one stands.
TEST_F(ResultsFileTest, RepeatedStepNumbers) {
  const auto cycle = [](int stepno, std::vector<int> ids, const char* dens) {
    std::string c = step(stepno) + group(1);
    for (int id : ids) c += rec(id, dens);
    return c + kEnd;
  };
  const std::string same_count =
      cycle(3, {1, 2}, "0.1") + cycle(3, {3, 4}, "0.85");
  const std::string later_longer =
      cycle(3, {1, 2}, "0.1") + cycle(3, {3, 4, 5}, "0.85");
  const std::string later_shorter =
      cycle(3, {1, 2, 3}, "0.1") + cycle(3, {4}, "0.85");
  const std::string three_times =
      cycle(3, {1}, "0.1") + cycle(4, {2}, "0.5") + cycle(3, {6, 7}, "0.85") +
      cycle(2, {8}, "0.5") + cycle(3, {9, 10}, "0.35");
  // The second cycle lacks its end line: its STEP line stands in the data
  // of the first, which the counting pass reads in last mode.
  const std::string unended = step(3) + group(1) + rec(1, "0.1") + step(3) +
                              group(1) + rec(2, "0.85") + kEnd +
                              cycle(3, {5}, "0.85");
  const struct {
    const char* what;
    const std::string& file;
    int32_t idc;  // asked for
    std::vector<int32_t> ids;
    int32_t level;
  } cases[] = {
      {"same count, last mode", same_count, -1, {3, 4}, 8},
      {"later longer, last mode", later_longer, -1, {3, 4, 5}, 8},
      {"later shorter, last mode", later_shorter, -1, {4}, 8},
      {"among other cycles, last mode", three_times, -1, {9, 10}, 3},
      {"an unrecognised STEP line in the data", unended, -1, {5}, 8},
      {"by number the first stands", same_count, 2, {1, 2}, 1},
      {"by number among other cycles", three_times, 2, {1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t idc = c.idc;
    ResultsStatus counted;
    const Loaded l = both(c.file, idc, 10, counted);
    EXPECT_EQ(counted, kFound);
    // Every file's wanted cycle is STEP 3, so idc ends as 2 whether it was asked for by number or
    // found in last mode.
    EXPECT_EQ(idc, 2);
    EXPECT_EQ(l.status, kFound);
    EXPECT_EQ(row(l.idelem, 4), c.ids);
    EXPECT_EQ(row(l.idelem, 3), std::vector<int32_t>(c.ids.size(), c.level));
  }
  // Where the last cycle stands: the ordinal of its STEP line among those
  // the counting pass recognised; 0 by number.
  EXPECT_EQ(count(three_times, -1).nstep, 5);
  // The middle STEP 3 of unended lies inside the first cycle's group and is read as a record, so
  // only the first and last STEP lines are recognised.
  EXPECT_EQ(count(unended, -1).nstep, 2);
  EXPECT_EQ(count(three_times, 2).nstep, 0);
  // A file whose nstep-th STEP line gives another cycle, or that has fewer.
  EXPECT_EQ(load(three_times, 2, 10, 1, 2).status, kNoCycle);
  EXPECT_EQ(load(three_times, 2, 10, 1, 6).status, kNoStep);
}

TEST_F(ResultsFileTest, FieldsThatDoNotRead) {
  const std::string cycle0 = step(1) + group(1) + rec(1, "0.5") + kEnd;
  // A malformed STEP after the wanted cycle's end is never read by number.
  const std::string bad_step_after = cycle0 + "STEP  x\n";
  // By number the count stops at the end of cycle 0 and never reaches the malformed line. In last
  // mode it reads every STEP line, so it fails there and leaves idc and numel as they were.
  EXPECT_EQ(count(bad_step_after, 0).status, kFound);
  const Counted last = count(bad_step_after, -1);
  EXPECT_EQ(last.status, failed(plat::kBadNumber));
  EXPECT_EQ(last.idc, -1);
  EXPECT_EQ(last.numel, kUnset);
  // Here the bad STEP line comes first, so the loading pass fails reading its step number.
  EXPECT_EQ(load("STEP 1.5\n" + cycle0, 0, 10, 1).status,
            failed(plat::kBadNumber));
  // "STEP99999999" is cut to six columns, 999999, so it reads without overflowing and the count
  // still finds the cycle.
  EXPECT_EQ(count(step(1) + "STEP99999999\n" + cycle0, 0).status, kFound);
  // A step number beyond six columns is cut there: STEP 1234567 is step
  // 123456.
  EXPECT_EQ(
      count("STEP1234567\n" + group(1) + rec(1, "0") + kEnd, 123455).numel, 1);

  // Type codes, identifiers and densities are read by the loading pass only.
  const struct {
    const char* what;
    std::string file;
  } loading_fails[] = {
      {"type code", step(1) + group("abc") + rec(1, "0.5") + kEnd},
      {"type code out of range", step(1) + group("2147483648") + kEnd},
      {"identifier",
       step(1) + group(1) + rec(1, "0.5") + rec("1.5", "0.5") + kEnd},
      {"identifier with a letter",
       step(1) + group(1) + rec(1, "0.5") + rec("12A", "0.5") + kEnd},
      {"density", step(1) + group(1) + rec(1, "0.5") + rec(2, "0.5x") + kEnd},
      {"density word",
       step(1) + group(1) + rec(1, "0.5") + rec(2, "NAN") + kEnd},
  };
  for (const auto& c : loading_fails) {
    SCOPED_TRACE(c.what);
    // The counting pass reads no type code, identifier or density, so each of these files still
    // counts as found.
    const Counted counted = count(c.file, 0);
    EXPECT_EQ(counted.status, kFound);
    const Loaded l = load(c.file, 0, 10, counted.numel);
    EXPECT_EQ(l.status.outcome, ResultsOutcome::kReadFailed);
    EXPECT_GT(l.status.error, 0);
  }
}

TEST_F(ResultsFileTest, TableNeverGetsMoreThanNumelRecords) {
  const std::string file =
      step(1) + group(1) + rec(1, "0.5") + rec(2, "0.5") + rec(3, "0.5") + kEnd;
  const Loaded fewer = load(file, 0, 10, 2);  // exact-size table
  EXPECT_EQ(fewer.status, kOtherCount);
  // The pass stops storing once numel records are in the table, and the extra third record yields
  // kDifferentCount.
  EXPECT_EQ(row(fewer.idelem, 4), (std::vector<int32_t>{1, 2}));
  const Loaded more = load(file, 0, 10, 4);
  EXPECT_EQ(more.status, kOtherCount);
  EXPECT_EQ(row(more.idelem, 4), (std::vector<int32_t>{1, 2, 3, kUnset}));
  // A table smaller than numel records is not written past its end.
  auto input = open(file);
  std::vector<int32_t> small(4, kUnset);
  // The file's three records match numel 3, so the outcome is kFound, yet only the first record
  // fits the four-integer span.
  EXPECT_EQ(stvsrd(*input, 0, 0, 10, 3, small), kFound);
  EXPECT_EQ(small, (std::vector<int32_t>{1, 1, 5, 1}));
}

TEST_F(ResultsFileTest, FailedReadReturnsItsStatus) {
  const std::string file =
      step(1) + group(1) + rec(1, "0.5") + rec(2, "0.5") + kEnd;
  // at runs over the five lines of the file: STEP, header, two records and the end line.
  for (int at = 1; at <= 5; ++at) {
    SCOPED_TRACE(at);
    fs_.read_failure["model.DNS"] = {at, 77};
    fs_.reads.clear();
    const Counted c = count(file, 0);
    EXPECT_EQ(c.status, failed(77));
    EXPECT_EQ(c.idc, 0);
    EXPECT_EQ(c.numel, kUnset);
    fs_.reads.clear();
    const Loaded l = load(file, 0, 10, 2);
    EXPECT_EQ(l.status, failed(77));
    // Records read before the failure stay.
    EXPECT_EQ(l.idelem[3], at > 3 ? 1 : kUnset);
  }
  fs_.read_failure.clear();
  fs_.reads.clear();
  // With the failure cleared, the same file loads without error.
  EXPECT_EQ(load(file, 0, 10, 2).status, kFound);
}

}  // namespace
}  // namespace stratavis
