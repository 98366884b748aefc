// Fuzz target: one whole run of respstat (qvuser) on arbitrary arguments,
// design-variable file and ICUSER file, in memory.
//
// Input: three parts separated by the line "#=#=" (that is "\n#=#=\n"):
// the command-line arguments, one per line (at most six); the file "dv";
// the file "ic". A file "rsp" exists beforehand with an old content. The
// seeds name dv, rsp and, in derivative mode, a count and ic.
//
// Asserted: the run ends with status 0 after a complete response file, 1
// after exactly one three-line message, or 2 after the platform's report
// for a count that is not an integer and for nothing else. Unless the run
// has no response file's name, or that name is one of its inputs, no file
// is left under that name but this run's complete response: every line 20
// characters that read back as a number or spell NaN or Infinity, as many
// as the mode gives for all the values. No other file changes, and none is
// made. The same run on the disk (when it names no other file) gives the
// same messages, status and files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/field.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "respstat/qvuser.h"

namespace {

constexpr std::string_view kSeparator = "\n#=#=\n";

// A name as the program takes it: up to its last non-blank, however long.
std::string file_name(std::string_view argument) {
  const std::size_t last = argument.find_last_not_of(' ');
  return std::string(argument.substr(
      0, last == std::string_view::npos ? 0 : last + 1));
}

// The number of values the program reads from a file's content: its lines.
int64_t values_in(const std::string& content) {
  return static_cast<int64_t>(fuzz::lines_of(content).size());
}

bool number_line(const std::string& line) {
  if (line.size() != 20) return false;
  if (line == std::string(17, ' ') + "NaN") return true;
  if (line == std::string(12, ' ') + "Infinity") return true;
  if (line == std::string(11, ' ') + "-Infinity") return true;
  // A three-digit exponent stands without its E.
  std::string field(line);
  if (field[16] != 'E') field.insert(16, 1, 'E');
  double v = 0;
  return (line[0] == ' ' || line[0] == '-') && line[2] == '.' &&
         plat::read_double(field, v) == plat::kOk;
}

// One run of the program on the file system (nullptr: the disk); gives
// the exit status.
int run(plat::FileSystem* files, plat::MemoryConsole& con,
        std::span<const std::string_view> arguments) {
  plat::ProcessConsole process(con, "respstat", plat::throw_stopped);
  int status = -1;
  try {
    plat::orderly_stop(
        respstat::qvuser(files ? *files : plat::disk(), con, arguments));
  } catch (const plat::Stopped& stop) {
    status = stop.status;
  }
  return status;
}

// Whether a run with these arguments does the same on the disk: every file
// it may name is one of the three.
bool disk_alike(std::span<const std::string_view> arguments) {
  for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
    if (k >= arguments.size()) break;
    const std::string name = file_name(arguments[k]);
    if (name != "dv" && name != "ic" && name != "rsp") return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_scratch_dir("fuzz_respstat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = fuzz::split(input, kSeparator, 3);
  std::vector<std::string> args;
  {
    std::string_view rest = parts[0];
    while (!rest.empty() && args.size() < 6) {
      std::size_t nl = rest.find('\n');
      args.emplace_back(rest.substr(0, nl));
      rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    }
  }
  std::vector<std::string_view> arguments(args.begin(), args.end());

  plat::MemoryFileSystem fs;
  plat::MemoryConsole con;
  fs.contents["dv"] = std::string(parts[1]);
  fs.contents["ic"] = std::string(parts[2]);
  fs.contents["rsp"] = "OLD\n";
  const std::map<std::string, std::string, std::less<>> before = fs.contents;
  const int status = run(&fs, con, arguments);

  // The same run on the disk, when it names no other file: the same
  // messages, exit status and files.
  if (disk_alike(arguments)) {
    for (const auto& [name, content] : before) fuzz::write_file(name, content);
    plat::MemoryConsole disk_con;
    FUZZ_CHECK(run(nullptr, disk_con, arguments) == status);
    FUZZ_CHECK(disk_con.errors == con.errors);
    FUZZ_CHECK(disk_con.output == con.output);
    for (const auto& [name, content] : fs.contents) {
      std::string on_disk;
      FUZZ_CHECK(fuzz::read_file(name, on_disk));
      FUZZ_CHECK(on_disk == content);
      unlink(name.c_str());
    }
    // What the run removed is gone from the disk too.
    for (const auto& [name, content] : before) {
      std::string on_disk;
      if (fs.contents.count(name) == 0) {
        FUZZ_CHECK(!fuzz::read_file(name, on_disk));
      }
    }
  }

  FUZZ_CHECK(con.output.empty());
  FUZZ_CHECK(status == 0 || status == 1 || status == plat::kFailureExitStatus);

  // The count, as the program reads it, and the run's inputs.
  int32_t count = 0;
  bool count_read = true;
  if (arguments.size() >= 4) {
    count_read = plat::read_int(arguments[2], count) == plat::kOk;
  }
  std::string rsp;
  bool rsp_is_input = false;
  if (arguments.size() >= 2) {
    rsp = file_name(arguments[1]);
    rsp_is_input = rsp == file_name(arguments[0]) ||
                   (count_read && count > 0 && rsp == file_name(arguments[3]));
  }
  // No other file changed.
  for (const auto& [name, content] : before) {
    if (name != rsp) FUZZ_CHECK(fs.contents.at(name) == content);
  }
  FUZZ_CHECK(fs.contents.size() <= before.size() + 1);
  for (const auto& [name, content] : fs.contents) {
    FUZZ_CHECK(name == rsp || before.count(name) == 1);
  }
  // An earlier response is never left to be taken for this run's answer.
  if (status != 0 && !rsp.empty() && !rsp_is_input) {
    FUZZ_CHECK(fs.contents.count(rsp) == 0);
  }
  if (status != 0 && rsp_is_input && before.count(rsp) == 1) {
    FUZZ_CHECK(fs.contents.at(rsp) == before.at(rsp));
  }

  if (status == plat::kFailureExitStatus) {
    // Only a count that is not an integer ends so, before any file is read.
    FUZZ_CHECK(!count_read);
    FUZZ_CHECK(fuzz::starts_with(con.errors, "respstat: argument 3"));
    FUZZ_CHECK(fs.log.empty());
    return 0;
  }
  FUZZ_CHECK(count_read);

  if (status == 1) {
    const std::vector<std::string> lines = fuzz::lines_of(con.errors);
    FUZZ_CHECK(lines.size() == 3);
    FUZZ_CHECK(fuzz::starts_with(lines[0], "     AN "));
    FUZZ_CHECK(fuzz::starts_with(lines[1], "     "));
    FUZZ_CHECK(lines[2].empty());
    FUZZ_CHECK(fs.log.find("w:") == std::string::npos);
    return 0;
  }

  // A complete response file, as its mode says.
  FUZZ_CHECK(con.errors.empty());
  FUZZ_CHECK(arguments.size() >= 2);
  FUZZ_CHECK(count >= 0 && count <= 2);
  const std::string dv = file_name(arguments[0]);
  FUZZ_CHECK(before.count(dv) == 1);
  const int64_t ndv = values_in(before.at(dv));
  FUZZ_CHECK(count == 0 || ndv > 0);
  const int64_t expected = count == 0 ? 2 : count * ndv;
  auto out = fs.contents.find(rsp);
  FUZZ_CHECK(out != fs.contents.end());
  const std::vector<std::string> lines = fuzz::lines_of(out->second);
  FUZZ_CHECK(static_cast<int64_t>(lines.size()) == expected);
  for (const std::string& line : lines) FUZZ_CHECK(number_line(line));
  return 0;
}
