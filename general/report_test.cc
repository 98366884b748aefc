/*
 * Checks what qv0499 writes and how qv0098 ends the run. The first two tests run in the test's own
 * process under the CapturedStop fixture: its memory console collects standard output and error,
 * and its stop throws plat::Stopped instead of exiting. The death test runs a child process with
 * the real streams and files. In the child, standard output is redirected to a file, and an output
 * deck is left open before the report and the stop.
 */
#include "general/report.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "general/test_support.h"
#include "platform/file.h"

namespace general {
namespace {

// One call of qv0499 and the exact text it must write on standard output, with the empty lines and
// line ends.
struct ReportCase {
  const char* routine;
  int32_t code;
  int32_t iarg;
  const char* expected;
};

// 10000000 needs 8 digits for the 7-column code field and 123456789 needs 9 for the 8-column
// location, so both print asterisks; -1234567 with its sign fills all 8 columns exactly.
const ReportCase kReports[] = {
    {"04SO", 49203, 3,
     "\n"
     "     ERROR MESSAGE FROM SUBROUTINE \"QV04SO\"\n"
     "     ERROR CODE =  49203\n"
     "     ***PROGRAMMING ERROR - CALL RQB***\n"
     "     THIS IS A PROGRAMMING ERROR IN QV04SO AT LOCATION       3.\n"
     "\n"},
    // Any other code: the argument is not shown.
    {"04SO", 12, 5,
     "\n"
     "     ERROR MESSAGE FROM SUBROUTINE \"QV04SO\"\n"
     "     ERROR CODE =     12\n"
     "     ***PROGRAMMING ERROR - CALL RQB***\n"
     "     UNDEFINED ERROR MESSAGE\n"
     "\n"},
    {"04SO", -5, 0,
     "\n"
     "     ERROR MESSAGE FROM SUBROUTINE \"QV04SO\"\n"
     "     ERROR CODE =     -5\n"
     "     ***PROGRAMMING ERROR - CALL RQB***\n"
     "     UNDEFINED ERROR MESSAGE\n"
     "\n"},
    // Numbers too wide for their fields become asterisks.
    {"33", 10000000, 1,
     "\n"
     "     ERROR MESSAGE FROM SUBROUTINE \"QV33\"\n"
     "     ERROR CODE =*******\n"
     "     ***PROGRAMMING ERROR - CALL RQB***\n"
     "     UNDEFINED ERROR MESSAGE\n"
     "\n"},
    // The message of 49203 names qv04so whatever routine was passed.
    {"AB CD", 49203, -1234567,
     "\n"
     "     ERROR MESSAGE FROM SUBROUTINE \"QVAB CD\"\n"
     "     ERROR CODE =  49203\n"
     "     ***PROGRAMMING ERROR - CALL RQB***\n"
     "     THIS IS A PROGRAMMING ERROR IN QV04SO AT LOCATION-1234567.\n"
     "\n"},
    {"04SO", 49203, 123456789,
     "\n"
     "     ERROR MESSAGE FROM SUBROUTINE \"QV04SO\"\n"
     "     ERROR CODE =  49203\n"
     "     ***PROGRAMMING ERROR - CALL RQB***\n"
     "     THIS IS A PROGRAMMING ERROR IN QV04SO AT LOCATION********.\n"
     "\n"},
};

using ReportTest = CapturedStop;

TEST_F(ReportTest, WritesTheFramedReportAndReturns) {
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.iarg);
    // The fixture's console keeps everything written through it, so each case starts from empty
    // output.
    console_.output.clear();
    qv0499(c.routine, c.code, c.iarg);
    EXPECT_EQ(console_.output, c.expected);
    // The report goes only to standard output, never to the error stream.
    EXPECT_EQ(console_.errors, "");
  }
}

TEST_F(ReportTest, StopEndsWithStatusOneAndPrintsNothing) {
  // stop_output adds a failure unless qv0098 ends through the fixture's stop with kExitMessage;
  // the stop itself must print nothing.
  EXPECT_EQ(stop_output([] { qv0098(); }), "");
  EXPECT_EQ(console_.errors, "");
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The real streams and files: the report reaches standard output, the exit
// status is 1, and a deck that was not complete at the stop is not left
// behind (neither under its name nor as a new file beside it).
TEST(ReportDeathTest, StopAfterReportWritesEverythingOut) {
  // mkdtemp replaces the trailing XXXXXX in place, so tmpl then holds the name of the new
  // directory.
  char tmpl[] = "/tmp/general_report_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string out_path = dir + "/stdout";
  const std::string deck_path = dir + "/deck.dat";

  // Exit codes 3 and 4 mark a failed setup, so it cannot pass as kExitMessage. dup2 onto
  // descriptor 1 sends the console's standard output into the file. The deck is still open with
  // two lines written when qv0098 runs.
  EXPECT_EXIT(
      {
        const int fd =
            ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, 1) < 0) std::_Exit(3);
        std::unique_ptr<plat::OutputFile> deck;
        if (plat::disk().open_output(deck_path, deck) != 0) std::_Exit(4);
        deck->write_line("line one");
        deck->write_line("line two");
        plat::process_console().output_line(" before the report");
        qv0499("04SO", 49203, 7);
        qv0098();
      },
      testing::ExitedWithCode(plat::kExitMessage), "");

  // The line written before the report comes first, so the report and the stop keep earlier output
  // and its order.
  EXPECT_EQ(read_file(out_path),
            " before the report\n"
            "\n"
            "     ERROR MESSAGE FROM SUBROUTINE \"QV04SO\"\n"
            "     ERROR CODE =  49203\n"
            "     ***PROGRAMMING ERROR - CALL RQB***\n"
            "     THIS IS A PROGRAMMING ERROR IN QV04SO AT LOCATION       7.\n"
            "\n");
  EXPECT_FALSE(std::filesystem::exists(deck_path));
  // Only one entry remains in the directory, so no new file of the deck is left beside its name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                          std::filesystem::directory_iterator()),
            1);  // only the captured standard output
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace general
