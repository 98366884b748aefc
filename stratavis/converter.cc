#include "stratavis/converter.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "general/general.h"
#include "platform/field.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/first_pass.h"
#include "stratavis/property_table.h"
#include "stratavis/results_file.h"
#include "stratavis/trailer.h"

namespace stratavis {

namespace {

// The longest base name: the deck's name, six columns longer, still fits
// into 80 columns.
constexpr int32_t kMaxBase = 74;

using Answer = plat::Text<80>;

void say(std::string_view line) { plat::console().error_line(line); }

// Writes the prompt and reads the answer. False when the run must end (the
// message is then written).
bool ask(std::string_view prompt, Answer& line) {
  say(prompt);
  int status = plat::console().read_answer(line);
  if (status == plat::kOk) return true;
  // Free-form messages: one blank of their own before the text.
  say(status == plat::kEndOfFile ? "  No input!" : "  Bad input!");
  return false;
}

std::string_view name_of(std::span<const char> text, int32_t length) {
  return std::string_view(text.data(), static_cast<std::size_t>(length));
}

void open_failure(std::string_view name, int status) {
  say(" Error: Could not open " + std::string(name));
  plat::Text<8> digits;
  plat::write_int(digits, status);
  say("        IOSTAT = " + std::string(plat::as_view(digits)));
}

// A pass over the input data file that ended on a failed read: the run ends
// with the shape of the open-failure message.
bool read_failed(int32_t status, std::string_view name) {
  if (status <= 0) return false;
  say(" Error: Could not read " + std::string(name));
  plat::Text<8> digits;
  plat::write_int(digits, status);
  say("        IOSTAT = " + std::string(plat::as_view(digits)));
  return true;
}

}  // namespace

void MAIN() {
  Answer line;
  // 1. The input data file.
  if (!ask(" Enter the input data file name ", line)) return;
  Answer file = line;
  int32_t iflen = itvsal(file);
  if (iflen == 0) {
    say("  No input!");
    return;
  }
  int32_t dot = 0;
  for (int32_t p = iflen; p >= 2; --p) {
    if (file[static_cast<std::size_t>(p - 1)] == '.') {
      dot = p;
      break;
    }
  }
  int32_t irlen;
  if (dot > 0) {
    irlen = dot - 1;
    if (irlen > kMaxBase) {
      // The deck's name and the default results name would not fit.
      say(" Error: Input data file name too long: " +
          std::string(name_of(file, iflen)));
      return;
    }
  } else {
    irlen = iflen < kMaxBase ? iflen : kMaxBase;
    std::memcpy(file.data() + irlen, ".dat", 4);
    iflen = irlen + 4;
    for (std::size_t c = static_cast<std::size_t>(iflen); c < file.size(); ++c)
      file[c] = ' ';
  }
  std::unique_ptr<plat::InputFile> input;
  int ierr = plat::files().open_input(name_of(file, iflen), input);
  if (ierr != plat::kOk) {
    open_failure(name_of(file, iflen), ierr);
    return;
  }

  // 2. The topology results file; its default is the base name with ".DNS".
  Answer hfile = plat::blank_text<80>();
  std::memcpy(hfile.data(), file.data(), static_cast<std::size_t>(irlen));
  std::memcpy(hfile.data() + irlen, ".DNS", 4);
  int32_t ihflen = irlen + 4;
  if (!ask(" Enter the topology results file name [" +
               std::string(name_of(hfile, ihflen)) + "]",
           line)) {
    return;
  }
  if (itvsal(line) != 0) {
    hfile = line;
    ihflen = itvsal(hfile);
  }
  std::unique_ptr<plat::InputFile> results;
  ierr = plat::files().open_input(name_of(hfile, ihflen), results);
  if (ierr != plat::kOk) {
    open_failure(name_of(hfile, ihflen), ierr);
    return;
  }

  // 3. The deck's name: base name, two columns for the cycle, ".dat". One
  // column more than 80 leaves room for cycle 100 (see step 4 of the run).
  plat::Text<81> ofile = plat::blank_text<81>();
  std::memcpy(ofile.data(), file.data(), static_cast<std::size_t>(irlen));
  std::memcpy(ofile.data() + irlen + 2, ".dat", 4);
  int32_t ioflen = irlen + 6;

  // 4. Number of levels.
  int32_t nlevels = 0;
  for (;;) {
    if (!ask(" Enter number of levels [10]", line)) return;
    if (itvsal(line) == 0) {
      nlevels = 10;
      break;
    }
    int32_t n = 0;
    if (plat::read_int(plat::as_view(line), n) != plat::kOk) continue;
    if (n >= 1 && n <= 10) {
      nlevels = n;
      break;
    }
    say(" Error: Invalid number of levels -- Reenter");
  }

  // 5. Design cycle.
  int32_t idc = -1;
  for (;;) {
    if (!ask(" Enter design cycle number [last]", line)) return;
    if (itvsal(line) == 0) {
      idc = -1;
      break;
    }
    int32_t n = 0;
    if (plat::read_int(plat::as_view(line), n) == plat::kOk) {
      idc = n;
      break;
    }
    stvscl(line);
    if (plat::as_view(line) == plat::as_view(plat::make_text<80>("LAST"))) {
      idc = -1;
      break;
    }
    say(" Error: Invalid design cycle number -- Reenter");
  }

  // The run.
  int32_t numel = 0;
  stvssd(*results, idc, numel, ierr);
  results->rewind();
  if (ierr != 0 || idc < 0 || idc > 100 || numel == 0) {
    say(" Error: Desired design cycle not found");
    say("        or invalid topology result data");
    return;
  }
  std::vector<int32_t> idelem;
  if (plat::obtain_table(idelem, static_cast<std::size_t>(numel) * 4) != 0) {
    say(" COULD NOT ALLOCATE MEMORY FOR IDELEM!");
    return;
  }
  if (idc <= 99) {
    plat::write_int(std::span<char>(ofile.data() + irlen, 2), idc, 2);
  } else {
    // Cycle 100 does not fit two columns; its three digits are written in
    // full rather than as two asterisks.
    std::memcpy(ofile.data() + irlen, "100.dat", 7);
    ioflen = irlen + 7;
  }
  std::string deck_name(name_of(ofile, ioflen));
  std::unique_ptr<plat::OutputFile> deck;
  ierr = plat::files().open_output(deck_name, deck);
  if (ierr != plat::kOk) {
    open_failure(deck_name, ierr);
    return;
  }
  stvsrd(*results, idc, nlevels, numel, idelem, ierr);
  results->close();
  results.reset();
  if (ierr != 0) {
    say(" Error: Could not read topology result data");
    return;
  }
  general::qv0433(idelem, 4, numel, 4);

  std::string input_name(name_of(file, iflen));
  int32_t pcount = 0;
  stvstd(*input, *deck, nlevels, numel, idelem, pcount, ierr);
  if (read_failed(ierr, input_name)) return;
  input->rewind();

  // Ten entries per property card; a count whose table size does not fit a
  // 32-bit integer cannot be had either.
  const int32_t psize = pcount <= INT32_MAX / 10 ? pcount * 10 : 0;
  std::vector<int32_t> idprop;
  if (pcount > INT32_MAX / 10 ||
      plat::obtain_table(idprop, static_cast<std::size_t>(psize) * 3) != 0) {
    say(" COULD NOT ALLOCATE MEMORY FOR IDPROP!");
    return;
  }
  stvspt(*input, psize, idprop, numel, idelem, nlevels, ierr);
  if (read_failed(ierr, input_name)) return;
  input->rewind();
  general::qv0433(idprop, 3, psize, 2);
  stvspp(*input, *deck, psize, idprop, nlevels, ierr);
  if (read_failed(ierr, input_name)) return;

  input->close();
  input.reset();
  deck->close();
  deck.reset();
  plat::release_table(idelem);
  plat::release_table(idprop);
  say(" Successfully created file: " + deck_name);
}

}  // namespace stratavis
