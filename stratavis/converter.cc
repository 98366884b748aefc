#include "stratavis/converter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "general/general.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "platform/field.h"
#include "platform/file.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/table.h"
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
constexpr std::size_t kMaxBase = 74;

using Answer = plat::Text<80>;

// The columns of a name the program holds.
constexpr std::size_t kNameColumns = 80;

// The columns of an answer that are read. A name the system can open is
// shorter (its limit on a path is 4096 bytes), so a name answer that is too
// long can be quoted whole; of a longer answer its first columns are quoted.
constexpr std::size_t kAnswerColumns = 4096;

// Writes the prompt and reads the answer, without its trailing blanks. False
// when the run must end (the message is then written).
bool ask(plat::Console& con, std::string_view prompt, std::string& answer) {
  con.error_line(prompt);
  answer.assign(kAnswerColumns, ' ');
  const int status = con.read_answer(answer);
  answer.resize(static_cast<std::size_t>(plat::text_length(answer)));
  if (status == plat::kOk) return true;
  // Free-form messages: one blank of their own before the text.
  con.error_line(status == plat::kEndOfFile ? "  No input!" : "  Bad input!");
  return false;
}

// An answer of which only the first 80 columns count (the levels, the
// cycle): the rest of a longer answer is skipped.
bool ask(plat::Console& con, std::string_view prompt, Answer& line) {
  std::string answer;
  if (!ask(con, prompt, answer)) return false;
  line = plat::make_text<80>(answer);
  return true;
}

// Asks for a file name: the whole answer, never cut. False when the run must
// end: the answer could not be read, or it is longer than a name the
// program holds, which ends the run before any file of that name is opened.
bool ask_name(plat::Console& con, std::string_view prompt,
              std::string_view what, std::string& name) {
  if (!ask(con, prompt, name)) return false;
  if (name.size() <= kNameColumns) return true;
  con.error_line(" Error: " + std::string(what) + " name too long: " + name);
  return false;
}

// The two lines that report a failed open or read: what failed, with the
// file's name, then the status right-justified in 8 columns.
void status_failure(plat::Console& con, std::string_view what,
                    std::string_view name, int status) {
  con.error_line(" Error: Could not " + std::string(what) + " " +
                 std::string(name));
  con.error_line("        " + plat::iostat_text(status));
}

// A pass over the input data file that ended on a failed read: the run ends
// with the shape of the open-failure message.
bool read_failed(plat::Console& con, const PassStatus& pass,
                 std::string_view name) {
  if (pass.outcome != PassOutcome::kReadFailed) return false;
  status_failure(con, "read", name, pass.error);
  return true;
}

// The first pass's own ends of the run, besides a failed read: an input data
// file without a "BEGIN" line, and a new property identifier that does not
// fit its 8 columns.
bool first_pass_failed(plat::Console& con, const PassStatus& pass,
                       std::string_view name) {
  if (pass.outcome == PassOutcome::kNoBeginLine) {
    con.error_line(" Error: No BEGIN line found in " + std::string(name));
    return true;
  }
  if (pass.outcome == PassOutcome::kIdentifierTooWide) {
    con.error_line(
        " Error: New property identifier does not fit 8 columns: element " +
        std::to_string(pass.element) + ", property " +
        std::to_string(pass.property));
    return true;
  }
  return read_failed(con, pass, name);
}

// The deck's name: the base name, the cycle in two digits, ".dat". Cycle
// 100 does not fit two columns; its three digits are written in full rather
// than as two asterisks.
std::string deck_name_for(std::string_view base_name, int32_t idc) {
  std::string name(base_name);
  if (idc <= 99) {
    plat::Text<2> digits;
    plat::write_int(digits, idc, 2);
    name += plat::as_view(digits);
  } else {
    name += "100";
  }
  return name + ".dat";
}

}  // namespace

std::optional<InputName> settle_input_name(std::string_view typed) {
  // The last "." of the file's own name (after the last "/"), one in the
  // own name's first column not counting: a "." in a folder's name is no
  // extension dot, and neither is the one of a hidden file's name.
  const std::size_t slash = typed.find_last_of('/');
  const std::size_t own = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = typed.find_last_of('.');
  if (dot != std::string_view::npos && dot > own) {
    if (dot > kMaxBase) return std::nullopt;
    return InputName{std::string(typed), dot};
  }
  const std::size_t base_length = std::min(typed.size(), kMaxBase);
  return InputName{std::string(typed.substr(0, base_length)) + ".dat",
                   base_length};
}

std::optional<Inputs> ask_files(plat::FileSystem& fs, plat::Console& con) {
  std::string typed;
  if (!ask_name(con, " Enter the input data file name ", "Input data file",
                typed)) {
    return std::nullopt;
  }
  if (typed.empty()) {
    con.error_line("  No input!");
    return std::nullopt;
  }
  const std::optional<InputName> name = settle_input_name(typed);
  if (!name) {
    con.error_line(" Error: Input data file name too long: " + typed);
    return std::nullopt;
  }
  Inputs inputs;
  inputs.input_name = name->opened;
  inputs.base_name = name->opened.substr(0, name->base_length);
  int status = fs.open_input(inputs.input_name, inputs.input);
  if (status != plat::kOk) {
    status_failure(con, "open", inputs.input_name, status);
    return std::nullopt;
  }

  // The default results name is the base name with ".DNS"; any answer
  // replaces it whole, as typed.
  inputs.results_name = inputs.base_name + ".DNS";
  if (!ask_name(
          con,
          " Enter the topology results file name [" + inputs.results_name + "]",
          "Topology results file", typed)) {
    return std::nullopt;
  }
  if (!typed.empty()) inputs.results_name = typed;
  status = fs.open_input(inputs.results_name, inputs.results);
  if (status != plat::kOk) {
    status_failure(con, "open", inputs.results_name, status);
    return std::nullopt;
  }
  return inputs;
}

std::optional<int32_t> ask_levels(plat::Console& con) {
  Answer line;
  for (;;) {
    if (!ask(con, " Enter number of levels [10]", line)) return std::nullopt;
    if (itvsal(line) == 0) return 10;
    int32_t n = 0;
    // An answer that is not a number is asked again without a message.
    if (plat::read_int(plat::as_view(line), n) != plat::kOk) continue;
    if (n >= 1 && n <= 10) return n;
    con.error_line(" Error: Invalid number of levels -- Reenter");
  }
}

std::optional<int32_t> ask_cycle(plat::Console& con) {
  Answer line;
  for (;;) {
    if (!ask(con, " Enter design cycle number [last]", line)) {
      return std::nullopt;
    }
    if (itvsal(line) == 0) return -1;
    // Any number is taken here; its range is tested after the counting pass.
    int32_t n = 0;
    if (plat::read_int(plat::as_view(line), n) == plat::kOk) return n;
    stvscl(line);
    if (plat::as_view(line) == plat::as_view(plat::make_text<80>("LAST"))) {
      return -1;
    }
    con.error_line(" Error: Invalid design cycle number -- Reenter");
  }
}

bool run_conversion(plat::FileSystem& fs, plat::Console& con, Inputs& inputs,
                    int32_t nlevels, int32_t idc) {
  int32_t numel = 0;
  int32_t nstep = 0;
  const ResultsStatus counted = stvssd(*inputs.results, idc, numel, nstep);
  inputs.results->rewind();
  if (counted.outcome != ResultsOutcome::kFound || idc < 0 || idc > 100 ||
      numel == 0) {
    con.error_line(" Error: Desired design cycle not found");
    con.error_line("        or invalid topology result data");
    return false;
  }
  std::vector<int32_t> idelem;
  if (plat::obtain_table(idelem, static_cast<std::size_t>(numel) * 4) != 0) {
    con.error_line(" COULD NOT ALLOCATE MEMORY FOR IDELEM!");
    return false;
  }
  const std::string deck_name = deck_name_for(inputs.base_name, idc);
  // The deck is never one of the inputs (a link to one, or a results name
  // that the deck's name repeats): replacing it would destroy them.
  for (const std::string& input_name :
       {inputs.input_name, inputs.results_name}) {
    bool same = false;
    const int status = fs.same_file(deck_name, input_name, same);
    if (status != plat::kOk) {
      status_failure(con, "open", deck_name, status);
      return false;
    }
    if (same) {
      con.error_line(" Error: Output file is an input file: " + deck_name);
      return false;
    }
  }
  std::unique_ptr<plat::OutputFile> deck;
  int status = fs.open_output(deck_name, deck);
  if (status != plat::kOk) {
    status_failure(con, "open", deck_name, status);
    return false;
  }
  const ResultsStatus loaded =
      stvsrd(*inputs.results, idc, nstep, nlevels, numel, idelem);
  inputs.results->close();
  inputs.results.reset();
  if (loaded.outcome != ResultsOutcome::kFound) {
    con.error_line(" Error: Could not read topology result data");
    return false;
  }
  general::qv0433(idelem, 4, numel, 4);

  plat::InputFile& input = *inputs.input;
  int32_t pcount = 0;
  Registrations registered;
  const PassStatus first =
      stvstd(input, *deck, nlevels, numel, idelem, pcount, registered);
  if (first_pass_failed(con, first, inputs.input_name)) return false;
  input.rewind();

  // A table size that does not fit a 32-bit integer cannot be had either.
  const int32_t psize = property_table_size(pcount, registered.count());
  std::vector<int32_t> idprop;
  if (psize < 0 ||
      plat::obtain_table(idprop, static_cast<std::size_t>(psize) * 3) != 0) {
    con.error_line(" COULD NOT ALLOCATE MEMORY FOR IDPROP!");
    return false;
  }
  stvspt(registered, psize, idprop);
  const int32_t filled = std::min(registered.count(), psize);
  registered.release();
  order_property_table(idprop, psize, filled);
  if (read_failed(con, stvspp(input, *deck, psize, idprop, nlevels),
                  inputs.input_name)) {
    return false;
  }

  input.close();
  inputs.input.reset();
  deck->commit();
  deck.reset();
  plat::release_table(idelem);
  plat::release_table(idprop);
  con.error_line(" Successfully created file: " + deck_name);
  return true;
}

int MAIN(plat::FileSystem& fs, plat::Console& con) {
  std::optional<Inputs> inputs = ask_files(fs, con);
  if (!inputs) return plat::kExitMessage;
  const std::optional<int32_t> nlevels = ask_levels(con);
  if (!nlevels) return plat::kExitMessage;
  const std::optional<int32_t> idc = ask_cycle(con);
  if (!idc) return plat::kExitMessage;
  return run_conversion(fs, con, *inputs, *nlevels, *idc) ? plat::kExitSuccess
                                                          : plat::kExitMessage;
}

}  // namespace stratavis
