// Failures of the platform at every point of a run of either program: each
// open, read, write, rewind and close that a complete run makes fails in
// turn, every answer of the dialogue fails or is missing, and every table
// and work list cannot be had. Each such run must end with the program's
// own message, or with the platform's failure report and a non-zero
// status; never with the success message; and it must leave the files as
// they are meant to be left: the earlier deck byte for byte as it was, no
// response file at all (an earlier one could be taken for the run's
// answer), and no new file beside either.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/file.h"
#include "platform/memory_file_system.h"
#include "platform/stop.h"
#include "platform/table.h"
#include "respstat/qvuser.h"
#include "stratavis/converter.h"

namespace {

std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

// The first `count` lines of a text, with their line ends.
std::string first_lines(const std::string& text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < count; ++k) {
    pos = text.find('\n', pos);
    if (pos == std::string::npos) return text;
    ++pos;
  }
  return text.substr(0, pos);
}

std::size_t count_lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() &&
         s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One run of a program as its entry makes it: the main routine, then the
// orderly stop. Gives the exit status.
int run_program(plat::MemoryConsole& con, std::string_view program,
                const std::function<int()>& main_routine) {
  plat::ProcessConsole process(con, program, plat::throw_stopped);
  int status = -1;
  try {
    plat::orderly_stop(main_routine());
  } catch (const plat::Stopped& stop) {
    status = stop.status;
  }
  plat::fail_obtain_at(0);
  return status;
}

// ---------------------------------------------------------------------------
// stratavis

// A model with a head, element cards in fixed, comma and tab form, an
// element without a density, a continuation line, property cards of which
// one is used at several levels, and lines after ENDDATA.
const std::string kDeck = lines({
    "$ wing panel",
    "SOL 200",
    "CEND",
    "BEGIN BULK",
    "GRID    1               0.0     0.0     0.0",
    "CQUAD4       101      10       1       2       5       4",
    "CQUAD4       102      10       2       3       6       5",
    "ctria3,103,10,1,2,5",
    "CTRIA3\t104\t20\t2\t3\t6",
    "CBAR         201      30       1       2     0.0     0.0     1.0",
    "CBAR         999      30       2       3     0.0     0.0     1.0",
    "CHEXA        301      40       1       2       5       4       7 +HX1",
    "+HX1    9       10",
    "PSHELL        10       1   0.002       1",
    "PSHELL,20,1,0.003",
    "PBAR          30       1  1.0E-4",
    "PSOLID        40       1",
    "ENDDATA",
    "GRID    2",
});

const std::string kResults = lines({
    "STEP     1",
    "$ELEMENT TYPE =          33  QUAD4",
    "     101 1.0000",
    "     102 1.0000",
    "$",
    "STEP     2",
    "$ELEMENT TYPE =          33  QUAD4",
    "     101 0.8200",
    "     102 0.4100",
    "$ELEMENT TYPE =          74  TRIA3",
    "     103 0.0700",
    "     104 0.9600",
    "$ELEMENT TYPE =          34  BAR",
    "     201 0.5500",
    "$ELEMENT TYPE =          67  HEXA",
    "     301 0.2500",
    "$",
});

const char* const kInput = "wing.bdf";
const char* const kResultsName = "wing.DNS";
const char* const kDeckName = "wing01.dat";
const std::string kOldDeck = "old deck\n";
const std::string kAnswers = "wing.bdf\n\n4\n\n";
const std::string kSuccess =
    " Successfully created file: " + std::string(kDeckName) + "\n";

struct Conversion {
  plat::MemoryFileSystem fs;
  plat::MemoryConsole con;
  int status = -1;

  Conversion() {
    fs.contents[kInput] = kDeck;
    fs.contents[kResultsName] = kResults;
    fs.contents[kDeckName] = kOldDeck;
    con.input = kAnswers;
  }
  void go() {
    status = run_program(con, "stratavis",
                         [this] { return stratavis::MAIN(fs, con); });
  }
  const std::string& deck() { return fs.contents[kDeckName]; }
  bool deck_opened() const {
    return fs.log.find(std::string("w:") + kDeckName) != std::string::npos;
  }
};

// What every run with a failure must show, whatever the failure.
void expect_failed_run(Conversion& r, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(r.con.errors.find("Successfully"), std::string::npos);
  EXPECT_EQ(r.con.output, "");
  EXPECT_EQ(r.fs.contents[kInput], kDeck);
  EXPECT_EQ(r.fs.contents[kResultsName], kResults);
  // Nothing is created but the deck.
  EXPECT_EQ(r.fs.contents.size(), 3u);
}

// The complete run, and what it reads, writes and rewinds, by pass.
struct CleanRun {
  std::string deck;
  std::size_t deck_lines = 0;
  int input_reads = 0;
  int results_reads = 0;
  int counting_reads = 0;    // reads of the results file before its rewind
  int first_pass_reads = 0;  // reads of the input data file in pass 1
  std::vector<std::string> rewound;
};

const CleanRun& clean_run() {
  static const CleanRun clean = [] {
    CleanRun c;
    Conversion r;
    r.go();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(ends_with(r.con.errors, kSuccess)) << r.con.errors;
    c.deck = r.deck();
    c.deck_lines = count_lines(c.deck);
    c.input_reads = r.fs.reads[kInput];
    c.results_reads = r.fs.reads[kResultsName];
    c.rewound = r.fs.rewound;
    // The rewinds mark the ends of the passes.
    Conversion at_rewind1;
    at_rewind1.fs.rewind_failure_at = 1;
    at_rewind1.go();
    c.counting_reads = at_rewind1.fs.reads[kResultsName];
    Conversion at_rewind2;
    at_rewind2.fs.rewind_failure_at = 2;
    at_rewind2.go();
    c.first_pass_reads = at_rewind2.fs.reads[kInput];
    return c;
  }();
  return clean;
}

TEST(StratavisFaults, TheCompleteRunOfTheModel) {
  const CleanRun& c = clean_run();
  EXPECT_EQ(c.rewound,
            (std::vector<std::string>{kResultsName, kInput}));
  // Level groups, property copies and every kind of element card.
  EXPECT_NE(c.deck.find("$HMASSEM"), std::string::npos);
  EXPECT_NE(c.deck.find("NON_DESIGNED_PROPERTY"), std::string::npos);
  EXPECT_NE(c.deck.find("CTRIA3,103,100,1,2,5,,,,\n"), std::string::npos);
  EXPECT_TRUE(ends_with(c.deck, "ENDDATA\n"));
  EXPECT_GT(c.counting_reads, 0);
  EXPECT_GT(c.results_reads, c.counting_reads);
  EXPECT_GT(c.first_pass_reads, 0);
  // The third pass reads the file again up to its "ENDDATA" line.
  EXPECT_EQ(c.input_reads, 2 * c.first_pass_reads);
}

TEST(StratavisFaults, FailedReadAtEveryReadOfTheInputDataFile) {
  const CleanRun& c = clean_run();
  for (int at = 1; at <= c.input_reads; ++at) {
    Conversion r;
    r.fs.read_failure[kInput] = {at, EIO};
    r.go();
    const std::string where = "read " + std::to_string(at);
    expect_failed_run(r, where);
    EXPECT_EQ(r.status, plat::kExitMessage) << where;
    EXPECT_TRUE(
        ends_with(r.con.errors, lines({" Error: Could not read wing.bdf",
                                       "        IOSTAT =        5"})))
        << where << "\n"
        << r.con.errors;
    EXPECT_EQ(r.deck(), kOldDeck) << where;
  }
}

TEST(StratavisFaults, FailedReadAtEveryReadOfTheResultsFile) {
  const CleanRun& c = clean_run();
  for (int at = 1; at <= c.results_reads; ++at) {
    Conversion r;
    r.fs.read_failure[kResultsName] = {at, EIO};
    r.go();
    const std::string where = "read " + std::to_string(at);
    expect_failed_run(r, where);
    EXPECT_EQ(r.status, plat::kExitMessage) << where;
    if (at <= c.counting_reads) {
      EXPECT_TRUE(ends_with(r.con.errors,
                            lines({" Error: Desired design cycle not found",
                                   "        or invalid topology result data"})))
          << where;
      EXPECT_FALSE(r.deck_opened()) << where;
    } else {
      EXPECT_TRUE(ends_with(r.con.errors,
                            " Error: Could not read topology result data\n"))
          << where;
      EXPECT_TRUE(r.deck_opened()) << where;
    }
    EXPECT_EQ(r.deck(), kOldDeck) << where;  // no line written
  }
}

TEST(StratavisFaults, EveryAnswerFailingOrMissing) {
  for (int k = 1; k <= 4; ++k) {
    Conversion failing;
    failing.con.read_failure_at = k;
    failing.go();
    const std::string where = "answer " + std::to_string(k);
    expect_failed_run(failing, where);
    EXPECT_EQ(failing.status, plat::kExitMessage);
    EXPECT_TRUE(ends_with(failing.con.errors, "  Bad input!\n")) << where;
    EXPECT_FALSE(failing.deck_opened()) << where;
    EXPECT_EQ(failing.deck(), kOldDeck) << where;

    // End of input: only the first k - 1 answers are there.
    Conversion missing;
    missing.con.input = first_lines(kAnswers, static_cast<std::size_t>(k - 1));
    missing.go();
    expect_failed_run(missing, where + " missing");
    EXPECT_EQ(missing.status, plat::kExitMessage);
    EXPECT_TRUE(ends_with(missing.con.errors, "  No input!\n")) << where;
    EXPECT_FALSE(missing.deck_opened()) << where;
    EXPECT_EQ(missing.deck(), kOldDeck) << where;
  }
}

TEST(StratavisFaults, EveryFileThatCannotBeOpened) {
  for (const char* name : {kInput, kResultsName, kDeckName}) {
    Conversion r;
    r.fs.open_failure[name] = EACCES;
    r.go();
    expect_failed_run(r, name);
    EXPECT_EQ(r.status, plat::kExitMessage);
    EXPECT_TRUE(ends_with(r.con.errors,
                          lines({" Error: Could not open " + std::string(name),
                                 "        IOSTAT =       13"})))
        << r.con.errors;
    EXPECT_EQ(r.deck(), kOldDeck) << name;
  }
}

TEST(StratavisFaults, FailedWriteAtEveryLineOfTheDeck) {
  const CleanRun& c = clean_run();
  for (std::size_t at = 1; at <= c.deck_lines; ++at) {
    Conversion r;
    r.fs.write_failure[kDeckName] = {static_cast<int>(at), ENOSPC};
    r.go();
    const std::string where = "line " + std::to_string(at);
    expect_failed_run(r, where);
    EXPECT_EQ(r.status, plat::kFailureExitStatus) << where;
    EXPECT_TRUE(ends_with(
        r.con.errors,
        "stratavis: cannot write wing01.dat: No space left on device\n"))
        << where;
    EXPECT_EQ(r.deck(), kOldDeck) << where;
  }
}

TEST(StratavisFaults, FailedRewindAtEveryRewind) {
  const CleanRun& c = clean_run();
  for (std::size_t at = 1; at <= c.rewound.size(); ++at) {
    Conversion r;
    r.fs.rewind_failure_at = static_cast<int>(at);
    r.go();
    const std::string& name = c.rewound[at - 1];
    const std::string where = "rewind " + std::to_string(at);
    expect_failed_run(r, where);
    EXPECT_EQ(r.status, plat::kFailureExitStatus) << where;
    EXPECT_TRUE(ends_with(r.con.errors, "stratavis: cannot rewind " + name +
                                            ": Input/output error\n"))
        << where;
    EXPECT_EQ(r.deck(), kOldDeck) << where;
  }
}

TEST(StratavisFaults, FailedCloseOfEveryFile) {
  for (const char* name : {kResultsName, kInput, kDeckName}) {
    Conversion r;
    r.fs.close_failure[name] = EIO;
    r.go();
    expect_failed_run(r, name);
    EXPECT_EQ(r.status, plat::kFailureExitStatus) << name;
    EXPECT_TRUE(ends_with(r.con.errors, "stratavis: cannot close " +
                                            std::string(name) +
                                            ": Input/output error\n"))
        << r.con.errors;
    // The deck's close is its commit; the input files are closed before.
    EXPECT_EQ(r.deck(), kOldDeck) << name;
  }
}

// Every table the run obtains fails in turn, counted from the first. The
// element table, the new-property table and the work list of the level
// groups each end the run their own way, once and in this order; any other
// table the run obtains (a helper that can do without it) and a count past
// the last table leave the run complete, as without the failure.
TEST(StratavisFaults, MemoryThatCannotBeHadForEachTable) {
  const CleanRun& c = clean_run();
  Conversion clean;
  clean.go();
  struct Outcome {
    std::string errors_end;
    int status;
  };
  const Outcome outcomes[] = {
      {" COULD NOT ALLOCATE MEMORY FOR IDELEM!\n", plat::kExitMessage},
      {" COULD NOT ALLOCATE MEMORY FOR IDPROP!\n", plat::kExitMessage},
      {"stratavis: out of memory: cannot obtain the work list of the level "
       "groups\n",
       plat::kFailureExitStatus},
  };
  std::vector<std::size_t> seen;  // the outcomes met, in order
  for (int at = 1; at <= 16; ++at) {
    Conversion r;
    plat::fail_obtain_at(at);
    r.go();
    const std::string where = "table " + std::to_string(at);
    if (r.status == 0 && r.con.errors == clean.con.errors) {
      EXPECT_EQ(r.deck(), c.deck) << where;
      continue;
    }
    expect_failed_run(r, where);
    std::size_t k = 0;
    while (k < std::size(outcomes) &&
           !ends_with(r.con.errors, outcomes[k].errors_end)) {
      ++k;
    }
    ASSERT_LT(k, std::size(outcomes)) << where << "\n" << r.con.errors;
    EXPECT_EQ(r.status, outcomes[k].status) << where;
    EXPECT_EQ(r.deck(), kOldDeck) << where;
    seen.push_back(k);
  }
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
}

// ---------------------------------------------------------------------------
// respstat

const char* const kDv = "wing.dv";
const char* const kIc = "wing.icuser";
const char* const kRsp = "wing.rsp";
const std::string kValues = lines({"2.50", "2.75", "3.10", "1.80", "2.20"});
const std::string kCodes = lines({"2", "1"});
const std::string kOldResponses = "old responses\n";
const std::vector<std::string_view> kDerivativeArgs = {kDv, kRsp, "2", kIc};
const std::vector<std::string_view> kResponseArgs = {kDv, kRsp};

std::string io_message(const std::string& status_in_8_columns) {
  return lines({"     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:",
                "     IOSTAT = " + status_in_8_columns, ""});
}

struct Response {
  plat::MemoryFileSystem fs;
  plat::MemoryConsole con;
  int status = -1;
  std::vector<std::string_view> args = kDerivativeArgs;

  Response() {
    fs.contents[kDv] = kValues;
    fs.contents[kIc] = kCodes;
    fs.contents[kRsp] = kOldResponses;
  }
  void go() {
    status = run_program(con, "respstat",
                         [this] { return respstat::qvuser(fs, con, args); });
  }
  const std::string& rsp() { return fs.contents[kRsp]; }
  bool rsp_left() const { return fs.contents.count(kRsp) != 0; }
  bool rsp_opened() const {
    return fs.log.find(std::string("w:") + kRsp) != std::string::npos;
  }
};

// A run that ends without its complete response leaves no response file:
// neither the earlier one nor a new file of its own.
void expect_failed_run(Response& r, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(r.con.output, "");
  EXPECT_EQ(r.fs.contents[kDv], kValues);
  EXPECT_EQ(r.fs.contents[kIc], kCodes);
  EXPECT_FALSE(r.rsp_left());
  EXPECT_EQ(r.fs.contents.size(), 2u);
  EXPECT_TRUE(r.fs.rewound.empty());
}

struct CleanResponse {
  std::string rsp;
  int dv_reads = 0;
  int ic_reads = 0;
};

CleanResponse clean_response(const std::vector<std::string_view>& args) {
  CleanResponse c;
  Response r;
  r.args = args;
  r.go();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.con.errors, "");
  EXPECT_TRUE(r.fs.rewound.empty());
  c.rsp = r.rsp();
  c.dv_reads = r.fs.reads[kDv];
  c.ic_reads = r.fs.reads[kIc];
  return c;
}

TEST(RespstatFaults, TheCompleteRuns) {
  const CleanResponse d = clean_response(kDerivativeArgs);
  EXPECT_EQ(count_lines(d.rsp), 10u);
  EXPECT_EQ(d.ic_reads, 2);
  EXPECT_EQ(d.dv_reads, 6);  // five values and the end of the file
  const CleanResponse m = clean_response(kResponseArgs);
  EXPECT_EQ(count_lines(m.rsp), 2u);
  EXPECT_EQ(m.ic_reads, 0);
}

TEST(RespstatFaults, FailedExistenceTestAndOpenOfEveryFile) {
  struct Case {
    const char* name;
    bool exists;  // the existence test fails, else the open
  };
  for (const Case& k : {Case{kIc, true}, Case{kDv, true}, Case{kIc, false},
                        Case{kDv, false}, Case{kRsp, false}}) {
    Response r;
    if (k.exists) {
      r.fs.exists_failure[k.name] = EACCES;
    } else {
      r.fs.open_failure[k.name] = EACCES;
    }
    r.go();
    const std::string where =
        std::string(k.exists ? "exists " : "open ") + k.name;
    expect_failed_run(r, where);
    EXPECT_EQ(r.status, 1) << where;
    EXPECT_EQ(r.con.errors, io_message("      13")) << where;
  }
}

TEST(RespstatFaults, FailedReadAtEveryReadOfEveryInput) {
  for (const auto& args : {kDerivativeArgs, kResponseArgs}) {
    const CleanResponse c = clean_response(args);
    for (const char* name : {kIc, kDv}) {
      const int reads = std::string(name) == kIc ? c.ic_reads : c.dv_reads;
      for (int at = 1; at <= reads; ++at) {
        Response r;
        r.args = args;
        r.fs.read_failure[name] = {at, EIO};
        r.go();
        const std::string where =
            std::string(name) + " read " + std::to_string(at);
        expect_failed_run(r, where);
        EXPECT_EQ(r.status, 1) << where;
        EXPECT_EQ(r.con.errors, io_message("       5")) << where;
        EXPECT_FALSE(r.rsp_opened()) << where;
      }
    }
  }
}

TEST(RespstatFaults, FailedWriteAtEveryLineOfTheResponseFile) {
  for (const auto& args : {kDerivativeArgs, kResponseArgs}) {
    const CleanResponse c = clean_response(args);
    for (std::size_t at = 1; at <= count_lines(c.rsp); ++at) {
      Response r;
      r.args = args;
      r.fs.write_failure[kRsp] = {static_cast<int>(at), ENOSPC};
      r.go();
      const std::string where = "line " + std::to_string(at);
      expect_failed_run(r, where);
      EXPECT_EQ(r.status, plat::kFailureExitStatus) << where;
      EXPECT_EQ(r.con.errors,
                "respstat: cannot write wing.rsp: No space left on device\n")
          << where;
    }
  }
}

TEST(RespstatFaults, FailedCloseOfEveryFile) {
  for (const char* name : {kIc, kDv, kRsp}) {
    Response r;
    r.fs.close_failure[name] = EIO;
    r.go();
    expect_failed_run(r, name);
    EXPECT_EQ(r.status, plat::kFailureExitStatus) << name;
    // The response file's close is its commit.
    EXPECT_EQ(r.con.errors, "respstat: cannot close " + std::string(name) +
                                ": Input/output error\n");
  }
}

// The earlier response file cannot be removed: said, before any input is
// opened, and it stays (there is no way to take it away).
TEST(RespstatFaults, FailedRemovalOfTheEarlierResponseFile) {
  for (const auto& args : {kDerivativeArgs, kResponseArgs}) {
    Response r;
    r.args = args;
    r.fs.remove_failure[kRsp] = EACCES;
    r.go();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.con.errors, io_message("      13"));
    EXPECT_EQ(r.fs.log, "");
    EXPECT_EQ(r.rsp(), kOldResponses);
  }
}

}  // namespace
