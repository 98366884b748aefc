// Fuzz target: one whole conversion of stratavis (MAIN) on an arbitrary
// input data file, results file and console answers, in memory.
//
// Input: three parts separated by the line "#=#=" (that is "\n#=#=\n"):
// the input data file (named m.bdf), the topology results file (m.DNS) and
// standard input. The seeds answer m.bdf, a blank results name, a number
// of levels and a cycle.
//
// Asserted: the run does what a plain model of the conversion after its
// dialogue does (fuzz/reference_conversion.h): the same outcome and the
// same deck, byte for byte. The run ends by returning, or by the card
// writer's stop with its message on standard output - never by a failure
// report; its status is 0 after the success message and 1 after any other
// end; every line on standard error begins with a blank, and the success
// message comes last and alone; after it the deck exists, opens with the
// banner, ends with "ENDDATA" when the input has a "BEGIN" line (and is the
// banner and the input's non-blank lines when it has none), holds no line
// longer than 101 characters and no trailing blank but on the full-width
// comment cards; the two input files are never changed; nothing else is
// created but the deck.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/reference_conversion.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/converter.h"

namespace {

constexpr std::string_view kSeparator = "\n#=#=\n";
constexpr std::string_view kSuccess = " Successfully created file: ";

// Whether a line of the input data file, normalised, begins with "BEGIN".
bool has_begin_line(std::string_view deck) {
  std::size_t pos = 0;
  stratavis::CardLine card;
  while (fuzz::take_line(deck, pos, card) == plat::kOk) {
    stratavis::stvscl(card);
    if (stratavis::is_begin_line(card)) return true;
  }
  return false;
}

// One run of the program on the file system (nullptr: the disk); gives
// the exit status.
int run(plat::FileSystem* files, plat::MemoryConsole& con) {
  plat::ProcessConsole process(con, "stratavis", plat::throw_stopped);
  int status = -1;
  try {
    plat::orderly_stop(stratavis::MAIN(files ? *files : plat::disk(), con));
  } catch (const plat::Stopped& stop) {
    status = stop.status;
  }
  return status;
}

// Whether a run that opened these names (the memory file system's log)
// does the same on the disk: it read nothing but the two input files.
bool disk_alike(std::string_view log) {
  for (const std::string& entry : fuzz::lines_of(log)) {
    if (entry[0] == 'r' && entry != "r:m.bdf" && entry != "r:m.DNS") {
      return false;
    }
  }
  return true;
}

// Holds the run against the plain model of the conversion, once the
// dialogue has opened both input files: the same outcome, and the same
// deck.
void check_against_reference(plat::MemoryFileSystem& fs,
                             const plat::MemoryConsole& con) {
  std::vector<std::string> read;
  std::string deck_name;
  for (const std::string& entry : fuzz::lines_of(fs.log)) {
    if (entry[0] == 'r') read.push_back(entry.substr(2));
    if (entry[0] == 'w') deck_name = entry.substr(2);
  }
  if (read.size() < 2 || fs.contents.count(read[0]) == 0 ||
      fs.contents.count(read[1]) == 0) {
    return;  // the run ended in the dialogue
  }
  std::size_t pos = 0;
  plat::Text<80> skipped;
  fuzz::take_line(con.input, pos, skipped);
  fuzz::take_line(con.input, pos, skipped);
  plat::MemoryConsole scratch;
  const fuzz::ReferenceRun ref = [&] {
    plat::ProcessConsole process(scratch, "stratavis", plat::throw_stopped);
    return fuzz::reference_conversion(
        fs.contents[read[0]], fs.contents[read[1]],
        std::string_view(con.input).substr(std::min(pos, con.input.size())));
  }();
  const auto ends = [&con](std::string_view tail) {
    return con.errors.size() >= tail.size() &&
           std::string_view(con.errors)
                   .substr(con.errors.size() - tail.size()) == tail;
  };
  switch (ref.outcome) {
    case fuzz::ReferenceRun::kNoInput:
      FUZZ_CHECK(ends("  No input!\n"));
      return;
    case fuzz::ReferenceRun::kCycleNotFound:
      FUZZ_CHECK(ends("        or invalid topology result data\n"));
      return;
    case fuzz::ReferenceRun::kLoadFailed:
      FUZZ_CHECK(ends(" Error: Could not read topology result data\n"));
      return;
    case fuzz::ReferenceRun::kNoBeginLine:
      FUZZ_CHECK(ends(" Error: No BEGIN line found in " + read[0] + "\n"));
      return;
    case fuzz::ReferenceRun::kTooWide:
      FUZZ_CHECK(con.errors.find(" Error: New property identifier does not "
                                 "fit 8 columns: element ") !=
                 std::string::npos);
      return;
    case fuzz::ReferenceRun::kCardWriterStop:
      // The stop comes before the deck is complete: no deck is made.
      FUZZ_CHECK(con.output == "  Programmer error in STVSWL\n");
      FUZZ_CHECK(!deck_name.empty() && fs.contents.count(deck_name) == 0);
      return;
    case fuzz::ReferenceRun::kSuccess:
      FUZZ_CHECK(ends(" Successfully created file: " + deck_name + "\n"));
      break;
  }
  FUZZ_CHECK(!deck_name.empty());
  FUZZ_CHECK(fs.contents[deck_name] == ref.deck);
  // The deck's name: the base name, the cycle in two digits (all three for
  // cycle 100) and ".dat".
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d.dat", static_cast<int>(ref.idc));
  FUZZ_CHECK(deck_name.size() >= std::strlen(digits) &&
             deck_name.compare(deck_name.size() - std::strlen(digits),
                               std::string::npos, digits) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_scratch_dir("fuzz_stratavis");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = fuzz::split(input, kSeparator, 3);

  plat::MemoryFileSystem fs;
  plat::MemoryConsole con;
  fs.contents["m.bdf"] = std::string(parts[0]);
  fs.contents["m.DNS"] = std::string(parts[1]);
  con.input = std::string(parts[2]);
  const int status = run(&fs, con);

  // The same run on the disk, when it uses no other file: the same
  // messages, exit status and files.
  if (disk_alike(fs.log)) {
    fuzz::write_file("m.bdf", parts[0]);
    fuzz::write_file("m.DNS", parts[1]);
    plat::MemoryConsole disk_con;
    disk_con.input = con.input;
    FUZZ_CHECK(run(nullptr, disk_con) == status);
    FUZZ_CHECK(disk_con.errors == con.errors);
    FUZZ_CHECK(disk_con.output == con.output);
    for (const auto& [name, content] : fs.contents) {
      std::string on_disk;
      FUZZ_CHECK(fuzz::read_file(name, on_disk));
      FUZZ_CHECK(on_disk == content);
      unlink(name.c_str());
    }
  }

  check_against_reference(fs, con);

  // No failure is injected, so no failure report may come.
  FUZZ_CHECK(status == 0 || status == 1);
  FUZZ_CHECK(con.output.empty() ||
             con.output == "  Programmer error in STVSWL\n");
  FUZZ_CHECK(fs.contents["m.bdf"] == parts[0]);
  FUZZ_CHECK(fs.contents["m.DNS"] == parts[1]);
  FUZZ_CHECK(fs.contents.size() <= 3);

  const std::vector<std::string> errors = fuzz::lines_of(con.errors);
  std::size_t successes = 0;
  for (const std::string& line : errors) {
    FUZZ_CHECK(!line.empty() && line[0] == ' ');
    if (fuzz::starts_with(line, kSuccess)) ++successes;
  }
  FUZZ_CHECK(successes <= 1);
  FUZZ_CHECK(status == (successes == 1 ? 0 : 1));
  if (successes == 0) return 0;
  FUZZ_CHECK(fuzz::starts_with(errors.back(), kSuccess));
  FUZZ_CHECK(con.output.empty());
  for (const std::string& line : errors) {
    FUZZ_CHECK(line.find("Error") == std::string::npos ||
               line.find("-- Reenter") != std::string::npos);
  }

  const std::string name = errors.back().substr(kSuccess.size());
  auto deck = fs.contents.find(name);
  FUZZ_CHECK(deck != fs.contents.end());
  const std::vector<std::string> lines = fuzz::lines_of(deck->second);
  FUZZ_CHECK(lines.size() >= 2);
  FUZZ_CHECK(lines[0] ==
             "$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.");
  FUZZ_CHECK(lines[1] ==
             "$--------------DO NOT USE AS KORVIST INPUT--------------");
  // A deck is made only from an input data file with a "BEGIN" line, and
  // its trailer ends with "ENDDATA". The input data file is the first file
  // opened.
  const std::string first = fs.log.substr(2, fs.log.find('\n') - 2);
  FUZZ_CHECK(fs.log[0] == 'r');
  FUZZ_CHECK(has_begin_line(fs.contents.at(first)));
  FUZZ_CHECK(lines.back() == "ENDDATA");
  // The lines as written, split at their LF alone: a CR that a line copied
  // as read ends with is its last character, not part of a line end.
  std::string_view rest = deck->second;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    FUZZ_CHECK(nl != std::string_view::npos);
    const std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    FUZZ_CHECK(line.size() <= 101);
    if (!line.empty() && line.back() == ' ') {
      FUZZ_CHECK(fuzz::starts_with(line, "$HMCOLOR COMP") ||
                 fuzz::starts_with(line, "$HMASSEM"));
    }
  }
  return 0;
}
