// The converter run in process: dialogue, file naming, early ends and the
// complete deck, on in-memory files.
#include "stratavis/converter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/stop.h"
#include "platform/table.h"

namespace stratavis {
namespace {

const char* const kPrompt1 = " Enter the input data file name ";
const char* const kLevels = " Enter number of levels [10]";
const char* const kCycle = " Enter design cycle number [last]";

std::string results_prompt(const std::string& name) {
  return " Enter the topology results file name [" + name + "]";
}

// Lines joined with line ends.
std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

// A results file: one cycle per entry, each a list of (id, density text).
std::string results_file(
    const std::vector<std::vector<std::pair<int, std::string>>>& cycles) {
  std::string s;
  int step = 1;
  for (const auto& cycle : cycles) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "STEP%6d", step++);
    s += std::string(buf) + "\n$ELEMENT TYPE =         104  CQUAD4\n";
    for (const auto& [id, dens] : cycle) {
      std::snprintf(buf, sizeof buf, "%8d ", id);
      s += buf + dens + "\n";
    }
    s += "$\n";
  }
  return s;
}

const std::string kDeck = lines({
    "SOL 200",
    "CEND",
    "BEGIN BULK",
    "GRID    1               0.0     0.0     0.0",
    "cquad4       101       7       1       2       3       4",
    "CTRIA3,102,7,1,2,3",
    "CQUAD4       103       8       1       2       3       4",
    "PSHELL         7       1     0.1",
    "PCOMP   8",
    "        1       0.1     0.      YES",
    "",
    "$ comment   ",
    "ENDDATA",
    "GRID    2",
});

// Cycle 0: 101 at 0.35, 102 at 0.95; cycle 1: 101 at 0.75, 102 at 0.05.
const std::string kResults = results_file(
    {{{101, "0.35"}, {102, "0.95"}}, {{101, "0.75"}, {102, "0.05"}}});

struct Conversion {
  plat::MemoryFileSystem fs;
  plat::MemoryConsole con;
  int status = -1;  // MAIN's exit status, or the stop's
  void go() {
    plat::ProcessConsole process(con, "stratavis", plat::throw_stopped);
    try {
      status = MAIN(fs, con);
    } catch (const plat::Stopped& stop) {
      status = stop.status;
    }
  }
};

// The deck of the model above, for the last cycle and ten levels.
const std::string kExpectedDeck = lines({
    "$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.",
    "$--------------DO NOT USE AS KORVIST INPUT--------------",
    "SOL 200",
    "CEND",
    "BEGIN BULK",
    "GRID    1               0.0     0.0     0.0",
    "CQUAD4  101           77       1       2       3       4",
    "CTRIA3,102,70,1,2,3,,,,",
    "CQUAD4  103           89       1       2       3       4",
    "        1       0.1     0.      YES",
    "$ comment",
    "$HMNAME COMP          70  \"PSHELL_70\"",
    "$HMCOLOR COMP         70       3" + std::string(48, ' '),
    "PSHELL        70       1     0.1",
    "$HMNAME COMP          77  \"PSHELL_77\"",
    "$HMCOLOR COMP         77       2" + std::string(48, ' '),
    "PSHELL        77       1     0.1",
    "$HMNAME COMP          89  \"PCOMP_89\"",
    "$HMCOLOR COMP         89       1" + std::string(48, ' '),
    "PCOMP         89",
    "$HMASSEM       1      1 \"DENSITY_LEVEL_1\"",
    "$HMASSEM_IDS          70",
    "$HMASSEM       2      1 \"DENSITY_LEVEL_2\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM       3      1 \"DENSITY_LEVEL_3\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM       4      1 \"DENSITY_LEVEL_4\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM       5      1 \"DENSITY_LEVEL_5\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM       6      1 \"DENSITY_LEVEL_6\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM       7      1 \"DENSITY_LEVEL_7\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM       8      1 \"DENSITY_LEVEL_8\"",
    "$HMASSEM_IDS          77",
    "$HMASSEM       9      1 \"DENSITY_LEVEL_9\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM      10      1 \"DENSITY_LEVEL_10\"",
    "$HMASSEM_IDS    ",
    "$HMASSEM                NON_DESIGNED_PROPERTY" + std::string(35, ' '),
    "$HMASSEM_IDS          89",
    "ENDDATA",
});

TEST(Converter, CompleteDeckForTheLastCycle) {
  Conversion r;
  r.fs.contents["wing.dat"] = kDeck;
  r.fs.contents["wing.DNS"] = kResults;
  r.con.input = "wing\n\n\n\n";
  r.go();
  EXPECT_EQ(r.con.errors,
            lines({kPrompt1, results_prompt("wing.DNS"), kLevels, kCycle,
                   " Successfully created file: wing01.dat"}));
  EXPECT_EQ(r.fs.contents["wing01.dat"], kExpectedDeck);
  EXPECT_EQ(r.con.output, "");
  EXPECT_EQ(r.status, plat::kExitSuccess);
}

TEST(Converter, ExistingLongerDeckHoldsOnlyTheNewContent) {
  Conversion r;
  r.fs.contents["wing.dat"] = kDeck;
  r.fs.contents["wing.DNS"] = kResults;
  r.fs.contents["wing01.dat"] = std::string(100000, 'x');
  r.con.input = "wing\n\n\n\n";
  r.go();
  EXPECT_EQ(r.fs.contents["wing01.dat"], kExpectedDeck);
}

// File naming: the name typed, the file opened, the default results name
// and the deck's name for the cycle found.
TEST(Converter, FileNaming) {
  struct Case {
    std::string typed, opened, default_results, deck;
  } cases[] = {
      {"wing", "wing.dat", "wing.DNS", "wing01.dat"},
      {"wing.data", "wing.data", "wing.DNS", "wing01.dat"},
      {"wing.f", "wing.f", "wing.DNS", "wing01.dat"},
      {"wing.", "wing.", "wing.DNS", "wing01.dat"},
      {".wing", ".wing.dat", ".wing.DNS", ".wing01.dat"},
      // The extension dot is looked for in the file's own name only.
      {"../run/model", "../run/model.dat", "../run/model.DNS",
       "../run/model01.dat"},
      {"../run.1/wing", "../run.1/wing.dat", "../run.1/wing.DNS",
       "../run.1/wing01.dat"},
      {"  wing.bdf", "  wing.bdf", "  wing.DNS", "  wing01.dat"},
      {std::string(80, 'a'), std::string(74, 'a') + ".dat",
       std::string(74, 'a') + ".DNS", std::string(74, 'a') + "01.dat"},
      // Blanks after a name are no part of it, however many.
      {"wing" + std::string(200, ' '), "wing.dat", "wing.DNS", "wing01.dat"},
  };
  for (const Case& c : cases) {
    Conversion r;
    r.fs.contents[c.opened] = kDeck;
    r.fs.contents[c.default_results] = kResults;
    r.con.input = c.typed + "\n\n\n\n";
    r.go();
    EXPECT_EQ(r.con.errors,
              lines({kPrompt1, results_prompt(c.default_results), kLevels,
                     kCycle, " Successfully created file: " + c.deck}))
        << c.typed;
    EXPECT_EQ(r.fs.contents[c.deck], kExpectedDeck) << c.typed;
  }
}

// The dialogue's file step and the conversion on their own: the names the
// first two answers settle, then the deck for levels and a cycle given.
TEST(Converter, FilesAskedAndConversionRunAlone) {
  plat::MemoryFileSystem fs;
  fs.contents["wing.dat"] = kDeck;
  fs.contents["wing.DNS"] = kResults;
  plat::MemoryConsole con;
  con.input = "wing\n\n";
  std::optional<Inputs> inputs = ask_files(fs, con);
  ASSERT_TRUE(inputs);
  EXPECT_EQ(inputs->input_name, "wing.dat");
  EXPECT_EQ(inputs->results_name, "wing.DNS");
  EXPECT_EQ(inputs->base_name, "wing");
  EXPECT_EQ(con.errors, lines({kPrompt1, results_prompt("wing.DNS")}));

  plat::ProcessConsole process(con, "stratavis", plat::throw_stopped);
  con.errors.clear();
  EXPECT_TRUE(run_conversion(fs, con, *inputs, 10, -1));
  EXPECT_EQ(con.errors, " Successfully created file: wing01.dat\n");
  EXPECT_EQ(fs.contents["wing01.dat"], kExpectedDeck);
}

// The extension rule on its own: the name opened and the base name.
TEST(Converter, SettleInputName) {
  struct Case {
    std::string typed, opened;
    std::size_t base_length;
  } cases[] = {
      {"wing", "wing.dat", 4},
      {"wing.bdf", "wing.bdf", 4},
      {"a.b.c", "a.b.c", 3},
      {".wing", ".wing.dat", 5},
      {".", "..dat", 1},
      {"../run.1/wing", "../run.1/wing.dat", 13},
      {"../wingx", "../wingx.dat", 8},
      {"run.1/.wing", "run.1/.wing.dat", 11},
      {"run.1/wing.bdf", "run.1/wing.bdf", 10},
      {"a/b.c/d.e", "a/b.c/d.e", 7},
      {std::string(74, 'x') + ".bdf", std::string(74, 'x') + ".bdf", 74},
      {std::string(80, 'y'), std::string(74, 'y') + ".dat", 74},
  };
  for (const Case& c : cases) {
    const std::optional<InputName> name = settle_input_name(c.typed);
    ASSERT_TRUE(name) << c.typed;
    EXPECT_EQ(name->opened, c.opened) << c.typed;
    EXPECT_EQ(name->base_length, c.base_length) << c.typed;
  }
  EXPECT_FALSE(settle_input_name(std::string(75, 'z') + ".bdf"));
}

// The questions of the levels and the cycle on their own: the value taken,
// or none when the answers end first.
TEST(Converter, LevelsAndCycleAskedAlone) {
  struct Case {
    std::string answers;
    std::optional<int32_t> levels, cycle;
  } cases[] = {
      {"\n", 10, -1},
      {"0\nx\n3\n", 3, 0},
      {"Last\n", std::nullopt, -1},
      {"42\n", std::nullopt, 42},
      {"-7\n", std::nullopt, -7},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    plat::MemoryConsole levels;
    levels.input = c.answers;
    EXPECT_EQ(ask_levels(levels), c.levels) << c.answers;
    plat::MemoryConsole cycle;
    cycle.input = c.answers;
    EXPECT_EQ(ask_cycle(cycle), c.cycle) << c.answers;
  }
}

// A name longer than 80 columns ends the run with the whole answer quoted,
// before a file of that name is opened; blanks after it do not count.
TEST(Converter, NamesLongerThanEightyColumns) {
  const std::string long81 = std::string(77, 'w') + ".bdf";
  const std::string long300 = std::string(300, 'r');
  struct Case {
    std::string answers;
    std::vector<std::string> errors;
    std::string opened;  // the log of the files opened
  } cases[] = {
      {long81 + "\n",
       {kPrompt1, " Error: Input data file name too long: " + long81},
       ""},
      {long300 + "   \n",
       {kPrompt1, " Error: Input data file name too long: " + long300},
       ""},
      {"wing\n" + long300 + "\n",
       {kPrompt1, results_prompt("wing.DNS"),
        " Error: Topology results file name too long: " + long300},
       "r:wing.dat\n"},
  };
  for (const Case& c : cases) {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents[long81] = kDeck;
    r.fs.contents[long81.substr(0, 80)] = kDeck;
    r.con.input = c.answers;
    r.go();
    EXPECT_EQ(r.con.errors, lines(c.errors));
    EXPECT_EQ(r.fs.log, c.opened);
    EXPECT_EQ(r.status, plat::kExitMessage);
  }
}

// The deck is never one of the inputs, through any link: the run ends
// before the deck is opened, and both inputs stay as they were.
TEST(Converter, DeckThatIsAnInput) {
  struct Case {
    const char* what;
    std::string answers;
    std::string link_to;  // what wing01.dat links to; none: a results name
  } cases[] = {
      {"a link to the input data file", "wing\n\n\n\n", "wing.dat"},
      {"a link to the results file", "wing\n\n\n\n", "wing.DNS"},
      {"the results name typed", "wing\nwing01.dat\n\n\n", ""},
  };
  for (const Case& c : cases) {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    if (c.link_to.empty()) {
      r.fs.contents["wing01.dat"] = kResults;
    } else {
      r.fs.links["wing01.dat"] = c.link_to;
    }
    r.con.input = c.answers;
    r.go();
    EXPECT_TRUE(r.con.errors.ends_with(
        " Error: Output file is an input file: wing01.dat\n"))
        << c.what << "\n"
        << r.con.errors;
    EXPECT_EQ(r.status, plat::kExitMessage) << c.what;
    EXPECT_EQ(r.fs.log.find("w:"), std::string::npos) << c.what;
    EXPECT_EQ(r.fs.contents["wing.dat"], kDeck) << c.what;
    EXPECT_EQ(r.fs.contents["wing.DNS"], kResults) << c.what;
    if (c.link_to.empty()) {
      EXPECT_EQ(r.fs.contents["wing01.dat"], kResults) << c.what;
    }
  }
}

TEST(Converter, TypedResultsNameIsUsedAsTyped) {
  Conversion r;
  r.fs.contents["wing.bdf"] = kDeck;
  r.fs.contents["other.res"] = kResults;
  r.con.input = "wing.bdf\nother.res\n3\n0\n";
  r.go();
  EXPECT_NE(r.con.errors.find(" Successfully created file: wing00.dat"),
            std::string::npos)
      << r.con.errors;
}

// Early ends: the messages after the prompts, and what became of the deck.
TEST(Converter, EarlyEnds) {
  struct Case {
    const char* what;
    std::string answers;
    std::vector<std::string> errors;  // after the prompts shown
    bool deck_created;
  } cases[] = {
      {"blank first answer", "   \n", {kPrompt1, "  No input!"}, false},
      {"no input at all", "", {kPrompt1, "  No input!"}, false},
      {"end of input at the levels",
       "wing\n\n",
       {kPrompt1, results_prompt("wing.DNS"), kLevels, "  No input!"},
       false},
      {"end of input at the cycle",
       "wing\n\n5\n",
       {kPrompt1, results_prompt("wing.DNS"), kLevels, kCycle, "  No input!"},
       false},
      {"cycle 101",
       "wing\n\n\n101\n",
       {kPrompt1, results_prompt("wing.DNS"), kLevels, kCycle,
        " Error: Desired design cycle not found",
        "        or invalid topology result data"},
       false},
      {"cycle not in the file",
       "wing\n\n\n7\n",
       {kPrompt1, results_prompt("wing.DNS"), kLevels, kCycle,
        " Error: Desired design cycle not found",
        "        or invalid topology result data"},
       false},
      {"input missing",
       "nowing\n",
       {kPrompt1, " Error: Could not open nowing.dat",
        "        IOSTAT =        2"},
       false},
      {"results missing",
       "wing\nnone.DNS\n",
       {kPrompt1, results_prompt("wing.DNS"), " Error: Could not open none.DNS",
        "        IOSTAT =        2"},
       false},
  };
  for (const Case& c : cases) {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    r.con.input = c.answers;
    r.go();
    EXPECT_EQ(r.con.errors, lines(c.errors)) << c.what;
    EXPECT_EQ(r.status, plat::kExitMessage) << c.what;
    EXPECT_EQ(
        r.fs.contents.count("wing01.dat") + r.fs.contents.count("wing07.dat"),
        c.deck_created ? 1u : 0u)
        << c.what;
  }
}

TEST(Converter, BadInputAtAPrompt) {
  Conversion r;
  r.fs.contents["wing.dat"] = kDeck;
  r.fs.contents["wing.DNS"] = kResults;
  r.con.input = "wing\n\n";
  r.con.read_failure_at = 2;
  r.go();
  EXPECT_EQ(r.con.errors,
            lines({kPrompt1, results_prompt("wing.DNS"), "  Bad input!"}));
  EXPECT_EQ(r.fs.log, "r:wing.dat\n");
}

TEST(Converter, LevelsAskedAgain) {
  Conversion r;
  r.fs.contents["wing.dat"] = kDeck;
  r.fs.contents["wing.DNS"] = kResults;
  // 0, 11 and -3 are out of range; letters and 2.5 are no number; "1 0" is
  // ten with a blank ignored.
  r.con.input = "wing\n\n0\n11\n-3\nabc\n2.5\n1 0\n\n";
  r.go();
  const std::string reenter = " Error: Invalid number of levels -- Reenter";
  EXPECT_EQ(r.con.errors,
            lines({kPrompt1, results_prompt("wing.DNS"), kLevels, reenter,
                   kLevels, reenter, kLevels, reenter, kLevels, kLevels,
                   kLevels, kCycle, " Successfully created file: wing01.dat"}));
  EXPECT_EQ(r.fs.contents["wing01.dat"], kExpectedDeck);
}

TEST(Converter, DesignCycleAnswers) {
  struct Case {
    std::string answer;
    bool last;  // taken as the last cycle; otherwise asked again
  } cases[] = {
      {"", true},        {"-5", true},       {"last", true},
      {"LaSt", true},    {"    last", true}, {"last,", true},
      {"la st", true},   {"\tlast,", true},  {"lastx", false},
      {"\tlast", false}, {"last 1", false},  {"1.5", false},
  };
  for (const Case& c : cases) {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    r.con.input = "wing\n\n\n" + c.answer + "\n1\n";
    r.go();
    std::vector<std::string> want = {kPrompt1, results_prompt("wing.DNS"),
                                     kLevels, kCycle};
    if (!c.last) {
      want.push_back(" Error: Invalid design cycle number -- Reenter");
      want.push_back(kCycle);
    }
    want.push_back(" Successfully created file: wing01.dat");
    EXPECT_EQ(r.con.errors, lines(want)) << "answer '" << c.answer << "'";
  }
}

TEST(Converter, CycleZeroAndCycleHundred) {
  {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    r.con.input = "wing\n\n\n0\n";
    r.go();
    EXPECT_EQ(r.fs.contents.count("wing00.dat"), 1u) << r.con.errors;
  }
  {
    // Cycle 100 is accepted and named with its three digits.
    std::vector<std::vector<std::pair<int, std::string>>> cycles(
        101, {{101, "0.5"}});
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = results_file(cycles);
    r.con.input = "wing\n\n\n\n";
    r.go();
    EXPECT_NE(r.con.errors.find(" Successfully created file: wing100.dat"),
              std::string::npos)
        << r.con.errors;
  }
}

TEST(Converter, BaseNameTooLongBeforeADot) {
  Conversion r;
  std::string name = std::string(75, 'c') + ".bdf";
  r.fs.contents[name] = kDeck;
  r.con.input = name + "\n";
  r.go();
  EXPECT_EQ(
      r.con.errors,
      lines({kPrompt1, " Error: Input data file name too long: " + name}));
  EXPECT_EQ(r.fs.log, "");
}

TEST(Converter, DeckStateAfterEarlyEnds) {
  // Loading pass fails (a density that does not read): an existing deck
  // keeps its content; a missing one is created empty.
  std::string bad = results_file({{{101, "0.5"}, {102, "x"}}, {{101, "abc"}}});
  {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = bad;
    r.fs.contents["wing01.dat"] = "old\n";
    r.con.input = "wing\n\n\n\n";
    r.go();
    EXPECT_NE(
        r.con.errors.find(" Error: Could not read topology result data\n"),
        std::string::npos);
    EXPECT_EQ(r.fs.contents["wing01.dat"], "old\n");
  }
  {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = bad;
    r.con.input = "wing\n\n\n\n";
    r.go();
    EXPECT_EQ(r.fs.contents["wing01.dat"], "");
  }
  {
    // The deck cannot be opened.
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    r.fs.open_failure["wing01.dat"] = EACCES;
    r.con.input = "wing\n\n\n\n";
    r.go();
    EXPECT_NE(r.con.errors.find(" Error: Could not open wing01.dat\n"
                                "        IOSTAT =       13\n"),
              std::string::npos);
  }
}

TEST(Converter, TablesThatCannotBeObtained) {
  for (int which : {1, 2}) {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    r.fs.contents["wing01.dat"] = "old\n";
    r.con.input = "wing\n\n\n\n";
    plat::fail_obtain_at(which);
    r.go();
    plat::fail_obtain_at(0);
    std::string errors = r.con.errors;
    if (which == 1) {
      EXPECT_NE(errors.find(" COULD NOT ALLOCATE MEMORY FOR IDELEM!\n"),
                std::string::npos);
      EXPECT_EQ(r.fs.contents["wing01.dat"], "old\n");  // never opened
    } else {
      EXPECT_NE(errors.find(" COULD NOT ALLOCATE MEMORY FOR IDPROP!\n"),
                std::string::npos);
      // The first pass wrote into the new file, which is gone: the deck
      // is as it was, and no other file is left.
      EXPECT_EQ(r.fs.contents["wing01.dat"], "old\n");
      EXPECT_EQ(r.fs.contents.size(), 3u);
    }
    EXPECT_EQ(errors.find("Successfully"), std::string::npos);
  }
}

// A failed read in any pass over the input data file ends the run after
// that pass, without the success message.
TEST(Converter, FailedReadOfTheInputDataFile) {
  // Each pass reads 13 lines, up to ENDDATA: read 5 fails in the first
  // pass, read 13 + 5 in the third (the new-property table is made from
  // what the first pass read).
  for (int at : {5, 13 + 5}) {
    Conversion r;
    r.fs.contents["wing.dat"] = kDeck;
    r.fs.contents["wing.DNS"] = kResults;
    r.fs.read_failure["wing.dat"] = {at, 5};
    r.con.input = "wing\n\n\n\n";
    r.go();
    EXPECT_EQ(
        r.con.errors,
        lines({kPrompt1, results_prompt("wing.DNS"), kLevels, kCycle,
               " Error: Could not read wing.dat", "        IOSTAT =        5"}))
        << at;
    const std::string& deck = r.fs.contents["wing01.dat"];
    EXPECT_EQ(deck.find("ENDDATA"), std::string::npos) << at;
  }
}

// Without property cards the new-property table still holds the identifier
// of the element card, which its level group lists.
TEST(Converter, NoPropertyCardsAndNoEnddata) {
  Conversion r;
  r.fs.contents["m.dat"] = lines({"BEGIN BULK", "CROD    101     5"});
  r.fs.contents["m.DNS"] = kResults;
  r.con.input = "m\n\n2\n\n";
  r.go();
  EXPECT_EQ(
      r.fs.contents["m01.dat"],
      lines({"$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.",
             "$--------------DO NOT USE AS KORVIST INPUT--------------",
             "BEGIN BULK", "CROD    101           51",
             "$HMASSEM       1      1 \"DENSITY_LEVEL_1\"", "$HMASSEM_IDS    ",
             "$HMASSEM       2      1 \"DENSITY_LEVEL_2\"",
             "$HMASSEM_IDS          51", "ENDDATA"}));
  EXPECT_NE(r.con.errors.find(" Successfully created file: m01.dat"),
            std::string::npos);
}

}  // namespace
}  // namespace stratavis
