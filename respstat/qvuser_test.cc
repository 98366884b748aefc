#include "respstat/qvuser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/stop.h"

namespace respstat {
namespace {

using Args = std::vector<std::string_view>;

// Response-file lines.
constexpr std::string_view kZero = " 0.0000000000000E+00";
constexpr std::string_view kHalf = " 5.0000000000000E-01";
constexpr std::string_view kMinusHalf = "-5.0000000000000E-01";
constexpr std::string_view kOne = " 1.0000000000000E+00";
constexpr std::string_view kTwo = " 2.0000000000000E+00";
constexpr std::string_view kNaN = "                 NaN";

std::string lines(std::initializer_list<std::string_view> list) {
  std::string s;
  for (std::string_view l : list) s.append(l).push_back('\n');
  return s;
}

std::string error_message(std::string_view detail) {
  return lines({"     AN ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:",
                std::string("     ").append(detail), ""});
}

std::string io_message(std::string_view status_in_8_columns) {
  return lines({"     AN I/O ERROR OCCURRED IN THE USER-RESPONSE PROGRAM:",
                std::string("     IOSTAT = ").append(status_in_8_columns), ""});
}

const std::string kTwoArguments =
    error_message("TWO COMMAND LINE ARGUMENTS EXPECTED");
const std::string kNoIcuser = error_message("ICUSER FILE NOT FOUND");
const std::string kNoDv = error_message("DESIGN VARIABLE FILE NOT FOUND");
const std::string kTooManyCodes =
    error_message("AT MOST TWO RESPONSE CODES EXPECTED");
// Values 1 and 3: mean 2, deviation 1, in response mode.
const std::string kResponses13 = lines({kTwo, kOne});
// Values 1 and 3, derivative blocks.
const std::string kDaveBlock = lines({kHalf, kHalf});
const std::string kDsdevBlock = lines({kMinusHalf, kHalf});
const std::string kZeroBlock = lines({kZero, kZero});

class QvuserTest : public ::testing::Test {
 protected:
  // Runs the program; the exit status when it stopped inside, nothing when
  // qvuser returned.
  std::optional<int> run(const Args& args) {
    try {
      qvuser(fs, console, args);
    } catch (const plat::Stopped& stop) {
      return stop.status;
    }
    return std::nullopt;
  }

  bool has(const std::string& name) const { return fs.contents.count(name); }

  plat::MemoryFileSystem fs;
  plat::MemoryConsole console;
  plat::ProcessConsole process{console, "respstat", plat::throw_stopped};
};

struct ArgumentCase {
  const char* name;
  Args args;
  std::string errors;
  std::optional<std::string> rs;  // nothing: no response file
  std::string log;
};

class ArgumentTest : public QvuserTest,
                     public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentTest, Runs) {
  const ArgumentCase& c = GetParam();
  fs.contents["dv"] = "1\n3\n";
  fs.contents["ic"] = "2\n1\n";
  EXPECT_EQ(run(c.args), std::nullopt);
  EXPECT_EQ(console.errors, c.errors);
  EXPECT_EQ(console.output, "");
  if (c.rs) {
    ASSERT_TRUE(has("rs"));
    EXPECT_EQ(fs.contents["rs"], *c.rs);
  } else {
    EXPECT_FALSE(has("rs"));
  }
  EXPECT_EQ(fs.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Qvuser, ArgumentTest,
    ::testing::Values(
        ArgumentCase{"NoArgument", {}, kTwoArguments, std::nullopt, ""},
        ArgumentCase{"OneArgument", {"dv"}, kTwoArguments, std::nullopt, ""},
        ArgumentCase{"Two", {"dv", "rs"}, "", kResponses13, "r:dv\nw:rs\n"},
        // Without a fourth argument the third is not even read as a count.
        ArgumentCase{"ThirdIgnored",
                     {"dv", "rs", "abc"},
                     "",
                     kResponses13,
                     "r:dv\nw:rs\n"},
        ArgumentCase{"FifthIgnored",
                     {"dv", "rs", "1", "ic", "extra"},
                     "",
                     kDsdevBlock,
                     "r:ic\nr:dv\nw:rs\n"},
        // Count 0 or blank: the fourth argument's file is never looked at.
        ArgumentCase{"CountZero",
                     {"dv", "rs", "0", "absent"},
                     "",
                     kResponses13,
                     "r:dv\nw:rs\n"},
        ArgumentCase{"CountEmpty",
                     {"dv", "rs", "", "absent"},
                     "",
                     kResponses13,
                     "r:dv\nw:rs\n"},
        ArgumentCase{"CountBlank",
                     {"dv", "rs", "        ", "absent"},
                     "",
                     kResponses13,
                     "r:dv\nw:rs\n"},
        // Negative: no ICUSER file, the values are still read, the response
        // file is created without a line.
        ArgumentCase{"CountNegative",
                     {"dv", "rs", "-1", "absent"},
                     "",
                     "",
                     "r:dv\nw:rs\n"},
        ArgumentCase{"CountWithBlanks",
                     {"dv", "rs", "  2", "ic"},
                     "",
                     kDsdevBlock + kDaveBlock,
                     "r:ic\nr:dv\nw:rs\n"},
        ArgumentCase{"CountOne",
                     {"dv", "rs", "1", "ic"},
                     "",
                     kDsdevBlock,
                     "r:ic\nr:dv\nw:rs\n"},
        // Only the first 8 characters of the count are read.
        ArgumentCase{"CountCutTo8",
                     {"dv", "rs", "00000001junk", "ic"},
                     "",
                     kDsdevBlock,
                     "r:ic\nr:dv\nw:rs\n"},
        // Two places for codes only: refused before any file is used.
        ArgumentCase{"CountThree",
                     {"dv", "rs", "3", "ic"},
                     kTooManyCodes,
                     std::nullopt,
                     ""},
        ArgumentCase{"CountHuge",
                     {"dv", "rs", "99999999", "ic"},
                     kTooManyCodes,
                     std::nullopt,
                     ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QvuserTest, CountThatIsNotAnIntegerEndsBeforeAnyFileIsLookedAt) {
  for (std::string_view count : {"1.5", "abc", "2x", "1e0"}) {
    SCOPED_TRACE(count);
    console.errors.clear();
    fs.exists_failure["dv"] = 13;
    fs.exists_failure["ic"] = 13;
    EXPECT_EQ(run({"dv", "rs", count, "ic"}), plat::kFailureExitStatus);
    EXPECT_EQ(console.errors,
              "respstat: argument 3, the count of response codes, is not an "
              "integer: \"" +
                  std::string(count) + "\"\n");
    EXPECT_EQ(fs.log, "");
  }
}

struct CodeCase {
  const char* name;
  std::string_view count;
  std::string icuser;
  std::string rs;
};

class CodeTest : public QvuserTest,
                 public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeTest, BlocksFollowTheCodes) {
  fs.contents["dv"] = "1\n3\n";
  fs.contents["ic"] = GetParam().icuser;
  EXPECT_EQ(run({"dv", "rs", GetParam().count, "ic"}), std::nullopt);
  EXPECT_EQ(console.errors, "");
  EXPECT_EQ(fs.contents["rs"], GetParam().rs);
}

INSTANTIATE_TEST_SUITE_P(
    Qvuser, CodeTest,
    ::testing::Values(
        CodeCase{"TwoThenOne", "2", "2\n1\n", kDsdevBlock + kDaveBlock},
        // A code without a line stays 0.
        CodeCase{"OneLineForTwoCodes", "2", "1\n", kDaveBlock + kZeroBlock},
        CodeCase{"EmptyFile", "1", "", kZeroBlock},
        CodeCase{"Seven", "1", "7\n", kZeroBlock},
        CodeCase{"Zero", "1", "0\n", kZeroBlock},
        CodeCase{"EmptyLine", "1", "\n", kZeroBlock},
        CodeCase{"NegativeThenTwo", "2", "-2\n2\n", kZeroBlock + kDsdevBlock},
        // Columns after 8 are not part of the code.
        CodeCase{"Columns1To8", "1", "       2junk\n", kDsdevBlock}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QvuserTest, OnlyCountLinesOfTheIcuserFileAreRead) {
  fs.contents["dv"] = "1\n3\n";
  fs.contents["ic"] = "1\nabc\n";
  EXPECT_EQ(run({"dv", "rs", "1", "ic"}), std::nullopt);
  EXPECT_EQ(console.errors, "");
  EXPECT_EQ(fs.contents["rs"], kDaveBlock);
  EXPECT_EQ(fs.reads["ic"], 1);
}

struct ValueCase {
  const char* name;
  std::string dv;
  std::string rs;  // response mode
};

class ValueTest : public QvuserTest,
                  public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, ResponseMode) {
  fs.contents["dv"] = GetParam().dv;
  EXPECT_EQ(run({"dv", "rs"}), std::nullopt);
  EXPECT_EQ(console.errors, "");
  EXPECT_EQ(fs.contents["rs"], GetParam().rs);
}

INSTANTIATE_TEST_SUITE_P(
    Qvuser, ValueTest,
    ::testing::Values(
        ValueCase{"OneAndThree", "1\n3\n", kResponses13},
        ValueCase{"Exponents", "1.0D0\n  3.0e+00\n", kResponses13},
        ValueCase{"NoLastLineEnd", "1\n3", kResponses13},
        // Columns after 20 are ignored.
        ValueCase{"Columns1To20", "1                   xyz\n3\n", kResponses13},
        // An empty line is the value 0.
        ValueCase{"EmptyLineIsZero", "1\n\n2\n",
                  lines({kOne, " 8.1649658092773E-01"})},
        ValueCase{"OneToFour", "1\n2\n3\n4\n",
                  lines({" 2.5000000000000E+00", " 1.1180339887499E+00"})},
        ValueCase{"FourEqual", "2.5\n2.5\n2.5\n2.5\n",
                  lines({" 2.5000000000000E+00", kZero})},
        // No values: the mean 0 / 0 is not a number, the deviation 0.
        ValueCase{"EmptyFile", "", lines({kNaN, kZero})}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QvuserTest, DerivativesOfOneToFour) {
  fs.contents["dv"] = "1\n2\n3\n4\n";
  fs.contents["ic"] = "1\n2\n";
  EXPECT_EQ(run({"dv", "rs", "2", "ic"}), std::nullopt);
  EXPECT_EQ(fs.contents["rs"],
            lines({" 2.5000000000000E-01", " 2.5000000000000E-01",
                   " 2.5000000000000E-01", " 2.5000000000000E-01",
                   "-3.3541019662497E-01", "-1.1180339887499E-01",
                   " 1.1180339887499E-01", " 3.3541019662497E-01"}));
}

// A run that writes no line replaces an existing response file with an
// empty one and creates a missing one empty.
TEST_F(QvuserTest, NoLineWritten) {
  struct Case {
    std::string dv;
    std::string_view count;
  };
  for (const Case& c : {Case{"1\n3\n", "-1"}, Case{"", "1"}, Case{"", "2"}}) {
    SCOPED_TRACE(c.count);
    fs.contents.clear();
    fs.contents["dv"] = c.dv;
    fs.contents["ic"] = "1\n2\n";
    fs.contents["old"] = "old content\n";
    EXPECT_EQ(run({"dv", "old", c.count, "ic"}), std::nullopt);
    EXPECT_EQ(run({"dv", "new", c.count, "ic"}), std::nullopt);
    EXPECT_EQ(console.errors, "");
    EXPECT_EQ(fs.contents["old"], "");
    ASSERT_TRUE(has("new"));
    EXPECT_EQ(fs.contents["new"], "");
  }
}

TEST_F(QvuserTest, At5000ValuesTheNextLineIsNeverRead) {
  std::string dv;
  for (int i = 0; i < 5000; ++i) dv += "2\n";
  fs.contents["dv"] = dv + "abc\n";
  fs.contents["ic"] = "1\n";
  EXPECT_EQ(run({"dv", "rs"}), std::nullopt);
  EXPECT_EQ(console.errors, "");
  EXPECT_EQ(fs.contents["rs"], lines({kTwo, kZero}));
  EXPECT_EQ(fs.reads["dv"], 5000);

  EXPECT_EQ(run({"dv", "rs", "1", "ic"}), std::nullopt);
  EXPECT_EQ(console.errors, "");
  std::string want;
  for (int i = 0; i < 5000; ++i) want += " 2.0000000000000E-04\n";
  EXPECT_EQ(fs.contents["rs"], want);
}

// A failed read ends the run with the I/O message before the response file
// is touched: an existing one keeps its content, a missing one is not made.
struct ReadFailureCase {
  const char* name;
  std::string dv, ic;
  Args args;
  std::string errors;
  std::string log;
};

class ReadFailureTest : public QvuserTest,
                        public ::testing::WithParamInterface<ReadFailureCase> {
};

TEST_P(ReadFailureTest, ResponseFileUntouched) {
  const ReadFailureCase& c = GetParam();
  fs.contents["dv"] = c.dv;
  fs.contents["ic"] = c.ic;
  fs.contents["old"] = "old content\n";
  fs.read_failure["dv"] = {3, 5};
  for (std::string_view rs : {"old", "new"}) {
    Args args = c.args;
    args[1] = rs;
    console.errors.clear();
    fs.log.clear();
    fs.reads.clear();
    EXPECT_EQ(run(args), std::nullopt);
    EXPECT_EQ(console.errors, c.errors);
    EXPECT_EQ(fs.log, c.log);
  }
  EXPECT_EQ(fs.contents["old"], "old content\n");
  EXPECT_FALSE(has("new"));
}

INSTANTIATE_TEST_SUITE_P(
    Qvuser, ReadFailureTest,
    ::testing::Values(
        ReadFailureCase{"BadValue",
                        "1\nabc\n",
                        "",
                        {"dv", "rs"},
                        io_message("    5010"),
                        "r:dv\n"},
        ReadFailureCase{"BadValueCharacter",
                        "1\n2#\n",
                        "",
                        {"dv", "rs"},
                        io_message("    5010"),
                        "r:dv\n"},
        // Only E and D introduce an exponent.
        ReadFailureCase{"SignAloneAsExponent",
                        "1\n5.0-1\n",
                        "",
                        {"dv", "rs"},
                        io_message("    5010"),
                        "r:dv\n"},
        ReadFailureCase{"QExponent",
                        "1\n5.0Q-1\n",
                        "",
                        {"dv", "rs"},
                        io_message("    5010"),
                        "r:dv\n"},
        // A value beyond the double range is no number to respond with.
        ReadFailureCase{"BeyondRange",
                        "1e400\n1\n",
                        "",
                        {"dv", "rs"},
                        io_message("    5012"),
                        "r:dv\n"},
        // The third read of the design-variable file fails with status 5.
        ReadFailureCase{"ReadStatus",
                        "1\n2\n3\n",
                        "",
                        {"dv", "rs"},
                        io_message("       5"),
                        "r:dv\n"},
        // A bad code line: the design-variable file is never opened.
        ReadFailureCase{"BadCode",
                        "1\n",
                        "1\nx\n",
                        {"dv", "rs", "2", "ic"},
                        io_message("    5010"),
                        "r:ic\n"}),
    [](const auto& p) { return std::string(p.param.name); });

struct FileCase {
  const char* name;
  bool dv, ic;                 // files present
  std::string exists_failure;  // name whose existence test fails
  std::string open_failure;    // name that cannot be opened
  Args args;
  std::string errors;
  std::string log;
};

class FileTest : public QvuserTest,
                 public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileTest, MessageAndNoResponse) {
  const FileCase& c = GetParam();
  if (c.dv) fs.contents["dv"] = "1\n3\n";
  if (c.ic) fs.contents["ic"] = "1\n";
  fs.contents["rs"] = "old content\n";
  if (!c.exists_failure.empty()) fs.exists_failure[c.exists_failure] = 13;
  if (!c.open_failure.empty()) fs.open_failure[c.open_failure] = 21;
  EXPECT_EQ(run(c.args), std::nullopt);
  EXPECT_EQ(console.errors, c.errors);
  EXPECT_EQ(fs.log, c.log);
  EXPECT_EQ(fs.contents["rs"], "old content\n");
}

INSTANTIATE_TEST_SUITE_P(
    Qvuser, FileTest,
    ::testing::Values(
        FileCase{"NoDv", false, true, "", "", {"dv", "rs"}, kNoDv, ""},
        FileCase{"NoIcuser",
                 true,
                 false,
                 "",
                 "",
                 {"dv", "rs", "1", "ic"},
                 kNoIcuser,
                 ""},
        // The ICUSER file is looked at first.
        FileCase{"NeitherFile",
                 false,
                 false,
                 "",
                 "",
                 {"dv", "rs", "1", "ic"},
                 kNoIcuser,
                 ""},
        FileCase{"NoDvAfterIcuser",
                 false,
                 true,
                 "",
                 "",
                 {"dv", "rs", "1", "ic"},
                 kNoDv,
                 "r:ic\n"},
        FileCase{"DvExistenceTest",
                 true,
                 true,
                 "dv",
                 "",
                 {"dv", "rs"},
                 io_message("      13"),
                 ""},
        FileCase{"IcuserExistenceTest",
                 true,
                 true,
                 "ic",
                 "",
                 {"dv", "rs", "1", "ic"},
                 io_message("      13"),
                 ""},
        FileCase{"DvOpen",
                 true,
                 true,
                 "",
                 "dv",
                 {"dv", "rs"},
                 io_message("      21"),
                 "r:dv\n"},
        FileCase{"IcuserOpen",
                 true,
                 true,
                 "",
                 "ic",
                 {"dv", "rs", "1", "ic"},
                 io_message("      21"),
                 "r:ic\n"},
        FileCase{"ResponseOpen",
                 true,
                 true,
                 "",
                 "rs",
                 {"dv", "rs"},
                 io_message("      21"),
                 "r:dv\nw:rs\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QvuserTest, ResponseFileThatIsTheDesignVariableFile) {
  fs.contents["dv"] = "1\n3\n";
  EXPECT_EQ(run({"dv", "dv"}), std::nullopt);
  EXPECT_EQ(fs.contents["dv"], kResponses13);
  EXPECT_EQ(fs.log, "r:dv\nw:dv\n");
}

TEST_F(QvuserTest, FileNamesAreCutTo80AndUsedToTheirLastNonBlank) {
  const std::string dv80 = std::string(79, 'd') + "v";
  const std::string rs80 = std::string(79, 'r') + "s";
  fs.contents[dv80] = "1\n3\n";
  const std::string dv_long = dv80 + "IGNORED";
  const std::string rs_long = rs80 + "IGNORED";
  EXPECT_EQ(run({dv_long, rs_long}), std::nullopt);
  EXPECT_EQ(fs.contents[rs80], kResponses13);

  fs.contents["dv"] = "1\n3\n";
  EXPECT_EQ(run({"dv   ", "rs  "}), std::nullopt);
  EXPECT_EQ(fs.contents["rs"], kResponses13);
  EXPECT_EQ(console.errors, "");
}

// A failed write is not tested by the program: the platform reports it and
// ends the process with a non-zero status.
TEST_F(QvuserTest, FailedWriteEndsTheProcess) {
  fs.contents["dv"] = "1\n3\n";
  fs.write_failure["rs"] = {2, ENOSPC};
  EXPECT_EQ(run({"dv", "rs"}), plat::kFailureExitStatus);
  EXPECT_NE(console.errors.find("respstat: cannot write rs"),
            std::string::npos);
}

}  // namespace
}  // namespace respstat
