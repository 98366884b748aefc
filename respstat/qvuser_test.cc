#include "respstat/qvuser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/field.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "respstat/statistics_reference.h"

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

constexpr int kSuccess = 0;
constexpr int kMessage = 1;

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

std::string count_report(std::string_view count) {
  return "respstat: argument 3, the count of response codes, is not an "
         "integer: \"" +
         std::string(count) + "\"\n";
}

const std::string kTwoArguments =
    error_message("TWO COMMAND LINE ARGUMENTS EXPECTED");
const std::string kNoIcuser = error_message("ICUSER FILE NOT FOUND");
const std::string kNoDv = error_message("DESIGN VARIABLE FILE NOT FOUND");
const std::string kTooManyCodes =
    error_message("AT MOST TWO RESPONSE CODES EXPECTED");
const std::string kNegativeCount =
    error_message("COUNT OF RESPONSE CODES IS NEGATIVE");
const std::string kTooFewCodes =
    error_message("TOO FEW RESPONSE CODES IN ICUSER FILE");
const std::string kNoValues = error_message("NO VALUES IN DESIGN VARIABLE FILE");
// Values 1 and 3: mean 2, deviation 1, in response mode.
const std::string kResponses13 = lines({kTwo, kOne});
// Values 1 and 3, derivative blocks.
const std::string kDaveBlock = lines({kHalf, kHalf});
const std::string kDsdevBlock = lines({kMinusHalf, kHalf});
const std::string kZeroBlock = lines({kZero, kZero});
// What an earlier run left in the response file.
const std::string kStale = "STALE\n";

class QvuserTest : public ::testing::Test {
 protected:
  // Runs the program; its exit status, also when it stopped inside.
  int run(const Args& args) {
    try {
      return qvuser(fs, console, args);
    } catch (const plat::Stopped& stop) {
      return stop.status;
    }
  }

  bool has(const std::string& name) const { return fs.contents.count(name); }

  plat::MemoryFileSystem fs;
  plat::MemoryConsole console;
  plat::ProcessConsole process{console, "respstat", plat::throw_stopped};
};

// Every case starts with the values 1 and 3 in dv, the codes 2 and 1 in ic,
// and an earlier response in rs.
struct RunCase {
  const char* name;
  Args args;
  int status;
  std::string errors;
  std::optional<std::string> rs;  // nothing: no response file left
  std::string log;
  std::string dv = "1\n3\n";
  std::string ic = "2\n1\n";
};

class RunTest : public QvuserTest,
                public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, FilesMessageAndStatus) {
  const RunCase& c = GetParam();
  fs.contents["dv"] = c.dv;
  fs.contents["ic"] = c.ic;
  fs.contents["rs"] = kStale;
  EXPECT_EQ(run(c.args), c.status);
  EXPECT_EQ(console.errors, c.errors);
  EXPECT_EQ(console.output, "");
  if (c.rs) {
    ASSERT_TRUE(has("rs"));
    EXPECT_EQ(fs.contents["rs"], *c.rs);
  } else {
    EXPECT_FALSE(has("rs"));
  }
  EXPECT_EQ(fs.contents["dv"], c.dv);
  EXPECT_EQ(fs.contents["ic"], c.ic);
  EXPECT_EQ(fs.contents.size(), c.rs ? 3u : 2u);  // no new file left
  EXPECT_EQ(fs.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RunTest,
    ::testing::Values(
        // Without a response file's name there is nothing to remove.
        RunCase{"NoArgument", {}, kMessage, kTwoArguments, kStale, ""},
        RunCase{"OneArgument", {"rs"}, kMessage, kTwoArguments, kStale, ""},
        RunCase{"Two", {"dv", "rs"}, kSuccess, "", kResponses13,
                "r:dv\nw:rs\n"},
        // Without a fourth argument the third is not even read as a count.
        RunCase{"ThirdIgnored", {"dv", "rs", "abc"}, kSuccess, "",
                kResponses13, "r:dv\nw:rs\n"},
        RunCase{"FifthIgnored", {"dv", "rs", "1", "ic", "extra"}, kSuccess, "",
                kDsdevBlock, "r:ic\nr:dv\nw:rs\n"},
        // Count 0 or blank: the fourth argument's file is never looked at.
        RunCase{"CountZero", {"dv", "rs", "0", "absent"}, kSuccess, "",
                kResponses13, "r:dv\nw:rs\n"},
        RunCase{"CountEmpty", {"dv", "rs", "", "absent"}, kSuccess, "",
                kResponses13, "r:dv\nw:rs\n"},
        RunCase{"CountBlank", {"dv", "rs", "        ", "absent"}, kSuccess, "",
                kResponses13, "r:dv\nw:rs\n"},
        RunCase{"CountWithBlanks", {"dv", "rs", "  2", "ic"}, kSuccess, "",
                kDsdevBlock + kDaveBlock, "r:ic\nr:dv\nw:rs\n"},
        RunCase{"CountOne", {"dv", "rs", "1", "ic"}, kSuccess, "", kDsdevBlock,
                "r:ic\nr:dv\nw:rs\n"},
        // The count is read from the whole argument.
        RunCase{"CountOfTenColumns", {"dv", "rs", "0000000002", "ic"},
                kSuccess, "", kDsdevBlock + kDaveBlock, "r:ic\nr:dv\nw:rs\n"},
        RunCase{"CountWithTextAfter8", {"dv", "rs", "00000001junk", "ic"}, 2,
                count_report("00000001junk"), std::nullopt, ""},
        // Counts that cannot be honoured: refused before any file is used.
        RunCase{"CountThree", {"dv", "rs", "3", "ic"}, kMessage, kTooManyCodes,
                std::nullopt, ""},
        RunCase{"CountHuge", {"dv", "rs", "99999999", "ic"}, kMessage,
                kTooManyCodes, std::nullopt, ""},
        RunCase{"CountNegative", {"dv", "rs", "-1", "ic"}, kMessage,
                kNegativeCount, std::nullopt, ""}),
    [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Codes, RunTest,
    ::testing::Values(
        RunCase{"TwoThenOne", {"dv", "rs", "2", "ic"}, kSuccess, "",
                kDsdevBlock + kDaveBlock, "r:ic\nr:dv\nw:rs\n"},
        RunCase{"Seven", {"dv", "rs", "1", "ic"}, kSuccess, "", kZeroBlock,
                "r:ic\nr:dv\nw:rs\n", "1\n3\n", "7\n"},
        RunCase{"Zero", {"dv", "rs", "1", "ic"}, kSuccess, "", kZeroBlock,
                "r:ic\nr:dv\nw:rs\n", "1\n3\n", "0\n"},
        RunCase{"EmptyLine", {"dv", "rs", "2", "ic"}, kSuccess, "",
                kZeroBlock + kDaveBlock, "r:ic\nr:dv\nw:rs\n", "1\n3\n",
                "\n1\n"},
        RunCase{"NegativeThenTwo", {"dv", "rs", "2", "ic"}, kSuccess, "",
                kZeroBlock + kDsdevBlock, "r:ic\nr:dv\nw:rs\n", "1\n3\n",
                "-2\n2\n"},
        // Columns after 8 are not part of the code.
        RunCase{"Columns1To8", {"dv", "rs", "1", "ic"}, kSuccess, "",
                kDsdevBlock, "r:ic\nr:dv\nw:rs\n", "1\n3\n", "       2junk\n"},
        // Only count lines are read: the bad line after them is not.
        RunCase{"OnlyCountLines", {"dv", "rs", "1", "ic"}, kSuccess, "",
                kDaveBlock, "r:ic\nr:dv\nw:rs\n", "1\n3\n", "1\nabc\n"},
        // The codes must be there: no zero block for a missing one.
        RunCase{"OneLineForTwoCodes", {"dv", "rs", "2", "ic"}, kMessage,
                kTooFewCodes, std::nullopt, "r:ic\n", "1\n3\n", "1\n"},
        RunCase{"NoCode", {"dv", "rs", "1", "ic"}, kMessage, kTooFewCodes,
                std::nullopt, "r:ic\n", "1\n3\n", ""},
        RunCase{"BadCode", {"dv", "rs", "2", "ic"}, kMessage,
                io_message("    5010"), std::nullopt, "r:ic\n", "1\n3\n",
                "1\nx\n"}),
    [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Values, RunTest,
    ::testing::Values(
        RunCase{"Exponents", {"dv", "rs"}, kSuccess, "", kResponses13,
                "r:dv\nw:rs\n", "1.0D0\n  3.0e+00\n"},
        RunCase{"LowerCaseD", {"dv", "rs"}, kSuccess, "", kResponses13,
                "r:dv\nw:rs\n", "0.1d1\n30E-1\n"},
        RunCase{"NoLastLineEnd", {"dv", "rs"}, kSuccess, "", kResponses13,
                "r:dv\nw:rs\n", "1\n3"},
        // Columns after 20 are ignored.
        RunCase{"Columns1To20", {"dv", "rs"}, kSuccess, "", kResponses13,
                "r:dv\nw:rs\n", "1                   xyz\n3\n"},
        // An empty line is the value 0.
        RunCase{"EmptyLineIsZero", {"dv", "rs"}, kSuccess, "",
                lines({kOne, " 8.1649658092773E-01"}), "r:dv\nw:rs\n",
                "1\n\n2\n"},
        RunCase{"OneToFour", {"dv", "rs"}, kSuccess, "",
                lines({" 2.5000000000000E+00", " 1.1180339887499E+00"}),
                "r:dv\nw:rs\n", "1\n2\n3\n4\n"},
        RunCase{"OneToFourDerivatives", {"dv", "rs", "2", "ic"}, kSuccess, "",
                lines({" 2.5000000000000E-01", " 2.5000000000000E-01",
                       " 2.5000000000000E-01", " 2.5000000000000E-01",
                       "-3.3541019662497E-01", "-1.1180339887499E-01",
                       " 1.1180339887499E-01", " 3.3541019662497E-01"}),
                "r:ic\nr:dv\nw:rs\n", "1\n2\n3\n4\n", "1\n2\n"},
        // No values: the mean 0 / 0 is not a number, the deviation 0; but
        // there are no derivatives to give.
        RunCase{"NoValues", {"dv", "rs"}, kSuccess, "", lines({kNaN, kZero}),
                "r:dv\nw:rs\n", ""},
        RunCase{"NoValuesForDerivatives", {"dv", "rs", "1", "ic"}, kMessage,
                kNoValues, std::nullopt, "r:ic\nr:dv\n", ""},
        // A bad character, or an exponent that a design-variable field
        // does not allow: the read fails.
        RunCase{"BadValue", {"dv", "rs"}, kMessage, io_message("    5010"),
                std::nullopt, "r:dv\n", "1\nabc\n"},
        RunCase{"BadValueCharacter", {"dv", "rs"}, kMessage,
                io_message("    5010"), std::nullopt, "r:dv\n", "1\n2#\n"},
        RunCase{"SignAloneAsExponent", {"dv", "rs"}, kMessage,
                io_message("    5010"), std::nullopt, "r:dv\n", "1\n5.0-1\n"},
        RunCase{"QExponent", {"dv", "rs"}, kMessage, io_message("    5010"),
                std::nullopt, "r:dv\n", "1\n5.0Q-1\n"},
        // A value beyond the double range is no number to respond with.
        RunCase{"BeyondRange", {"dv", "rs", "1", "ic"}, kMessage,
                io_message("    5012"), std::nullopt, "r:ic\nr:dv\n",
                "1e400\n1\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QvuserTest, CountThatIsNotAnIntegerEndsBeforeAnyFileIsRead) {
  for (std::string_view count : {"1.5", "abc", "2x", "1e0"}) {
    SCOPED_TRACE(count);
    console.errors.clear();
    fs.contents["rs"] = kStale;
    fs.exists_failure["dv"] = 13;
    fs.exists_failure["ic"] = 13;
    EXPECT_EQ(run({"dv", "rs", count, "ic"}), plat::kFailureExitStatus);
    EXPECT_EQ(console.errors, count_report(count));
    EXPECT_EQ(fs.log, "");
    EXPECT_FALSE(has("rs"));
  }
}

// A read that fails: the I/O message with its status, and no response.
TEST_F(QvuserTest, FailedReadOfEachInput) {
  for (const char* name : {"ic", "dv"}) {
    SCOPED_TRACE(name);
    fs.contents["dv"] = "1\n2\n3\n";
    fs.contents["ic"] = "1\n2\n";
    fs.contents["rs"] = kStale;
    fs.read_failure.clear();
    fs.read_failure[name] = {2, EIO};
    console.errors.clear();
    EXPECT_EQ(run({"dv", "rs", "2", "ic"}), kMessage);
    EXPECT_EQ(console.errors, io_message("       5"));
    EXPECT_FALSE(has("rs"));
  }
}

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
  fs.contents["rs"] = kStale;
  if (!c.exists_failure.empty()) fs.exists_failure[c.exists_failure] = 13;
  if (!c.open_failure.empty()) fs.open_failure[c.open_failure] = 21;
  EXPECT_EQ(run(c.args), kMessage);
  EXPECT_EQ(console.errors, c.errors);
  EXPECT_EQ(fs.log, c.log);
  EXPECT_FALSE(has("rs"));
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

// An earlier response file that cannot be removed: said, and nothing read.
TEST_F(QvuserTest, ResponseFileThatCannotBeRemoved) {
  fs.contents["dv"] = "1\n3\n";
  fs.contents["rs"] = kStale;
  fs.remove_failure["rs"] = EACCES;
  EXPECT_EQ(run({"dv", "rs"}), kMessage);
  EXPECT_EQ(console.errors, io_message("      13"));
  EXPECT_EQ(fs.log, "");
  EXPECT_EQ(fs.contents["rs"], kStale);
}

// A response file that is also an input is read before it is replaced, and
// kept as it is when the run fails.
TEST_F(QvuserTest, ResponseFileThatIsAnInput) {
  fs.contents["dv"] = "1\n3\n";
  EXPECT_EQ(run({"dv", "dv"}), kSuccess);
  EXPECT_EQ(fs.contents["dv"], kResponses13);
  EXPECT_EQ(fs.log, "r:dv\nw:dv\n");

  fs.contents["dv"] = "1\nabc\n";
  EXPECT_EQ(run({"dv", "dv"}), kMessage);
  EXPECT_EQ(fs.contents["dv"], "1\nabc\n");

  fs.contents["dv"] = "1\n3\n";
  fs.contents["ic"] = "1\n";
  EXPECT_EQ(run({"dv", "ic", "2", "ic"}), kMessage);
  EXPECT_EQ(fs.contents["ic"], "1\n");
  // Through a link too.
  fs.links["link"] = "dv";
  fs.contents["dv"] = "1\nabc\n";
  EXPECT_EQ(run({"dv", "link"}), kMessage);
  EXPECT_EQ(fs.contents["dv"], "1\nabc\n");
}

TEST_F(QvuserTest, FileNamesAreUsedWholeUpToTheirLastNonBlank) {
  const std::string dv = std::string(150, 'd') + "v";
  const std::string rs = std::string(150, 'r') + "s";
  fs.contents[dv] = "1\n3\n";
  fs.contents[rs.substr(0, 80)] = kStale;  // a file of the name cut
  EXPECT_EQ(run({dv, rs}), kSuccess);
  EXPECT_EQ(fs.contents[rs], kResponses13);
  EXPECT_EQ(fs.contents[rs.substr(0, 80)], kStale);

  fs.contents["dv"] = "1\n3\n";
  EXPECT_EQ(run({"dv   ", "rs  "}), kSuccess);
  EXPECT_EQ(fs.contents["rs"], kResponses13);
  EXPECT_EQ(console.errors, "");
}

// Every value is read, however many: the mean and the deviation over all of
// them, and one derivative line per value for each code, as the
// straightforward computation gives them.
TEST_F(QvuserTest, MoreThan5000Values) {
  constexpr std::size_t kCount = 6007;
  std::mt19937_64 random(6007);
  std::uniform_real_distribution<double> value(0.5, 3.5);
  std::vector<double> x(kCount);
  std::string dv;
  for (double& v : x) {
    // Values with 14 digits, read back exactly as written.
    const auto text = plat::format_real20(value(random));
    dv.append(text.data(), text.size()).push_back('\n');
    ASSERT_EQ(plat::read_double(std::string_view(text.data(), 20), v),
              plat::kOk);
  }
  fs.contents["dv"] = dv;
  fs.contents["ic"] = "2\n1\n";

  std::vector<double> dave(kCount), dsdev(kCount);
  reference_davesta(x, dave, dsdev);
  std::string want;
  for (const std::vector<double>* block : {&dsdev, &dave}) {
    for (double d : *block) {
      const auto text = plat::format_real20(d);
      want.append(text.data(), text.size()).push_back('\n');
    }
  }
  EXPECT_EQ(run({"dv", "rs", "2", "ic"}), kSuccess);
  EXPECT_EQ(console.errors, "");
  EXPECT_EQ(fs.contents["rs"], want);
  EXPECT_EQ(fs.reads["dv"], static_cast<int>(kCount) + 1);

  double sum = 0, squares = 0;
  for (double v : x) sum += v;
  const double mean = sum / static_cast<double>(kCount);
  for (double v : x) squares += (mean - v) * (mean - v) / kCount;
  const auto m = plat::format_real20(mean);
  const auto s = plat::format_real20(std::sqrt(squares));
  EXPECT_EQ(run({"dv", "rs"}), kSuccess);
  EXPECT_EQ(fs.contents["rs"], lines({std::string_view(m.data(), 20),
                                      std::string_view(s.data(), 20)}));
}

// A failed write is not tested by the program: the platform reports it and
// ends the process with a non-zero status, leaving no response file.
TEST_F(QvuserTest, FailedWriteEndsTheProcess) {
  fs.contents["dv"] = "1\n3\n";
  fs.contents["rs"] = kStale;
  fs.write_failure["rs"] = {2, ENOSPC};
  EXPECT_EQ(run({"dv", "rs"}), plat::kFailureExitStatus);
  EXPECT_NE(console.errors.find("respstat: cannot write rs"),
            std::string::npos);
  EXPECT_FALSE(has("rs"));
  EXPECT_EQ(fs.contents.size(), 1u);
}

}  // namespace
}  // namespace respstat
