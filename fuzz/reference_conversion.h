// A plain model of one stratavis conversion after its dialogue, for the
// whole-run fuzz target to hold the program against: the number of levels
// and the design cycle taken from the answers, the counting and loading
// passes, and the three passes over the input data file written out line by
// line, with a linear scan wherever the program may search faster. It
// stands on the card-line routines, the field routines, the results-file
// passes and the general routines of the program, each of which has its
// own target or tests.
#ifndef FUZZ_REFERENCE_CONVERSION_H_
#define FUZZ_REFERENCE_CONVERSION_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "general/general.h"
#include "platform/field.h"
#include "platform/memory_file_system.h"
#include "platform/status.h"
#include "platform/stop.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/results_file.h"

namespace fuzz {

struct ReferenceRun {
  enum Outcome {
    kNoInput,         // the answers ran out
    kCycleNotFound,   // the counting pass or the cycle's range
    kLoadFailed,      // the loading pass
    kCardWriterStop,  // a comma card too long to write
    kNoBeginLine,     // the input data file ends in its head
    kTooWide,         // a new property identifier beyond 8 columns
    kSuccess,
  } outcome = kNoInput;
  int32_t nlevels = 0;
  int32_t idc = 0;
  std::string deck;  // what the deck holds at the end (after the banner)
};

namespace reference {

using Card = stratavis::CardLine;

inline bool keyword(const Card& card, const char* const* list, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    char k[8];
    std::memset(k, ' ', 8);
    std::memcpy(k, list[i], std::strlen(list[i]));
    if (std::memcmp(card.data(), k, 8) == 0) return true;
  }
  return false;
}

inline bool is_element(const Card& card) {
  static const char* const kNames[] = {"CROD",   "CBAR",   "CBEAM",  "CQUAD4",
                                       "CQUADR", "CTRIA3", "CTRIAR", "CHEXA",
                                       "CPENTA", "CTETRA", "CHEX20", "CTRIAX6"};
  return keyword(card, kNames, 12);
}

inline bool is_property(const Card& card) {
  static const char* const kNames[] = {"PROD",  "PBAR",   "PBEAM", "PSHELL",
                                       "PCOMP", "PSOLID", "PAXIS"};
  return keyword(card, kNames, 7);
}

inline bool is_enddata(const Card& card) {
  static const char* const kNames[] = {"ENDDATA"};
  return keyword(card, kNames, 1);
}

inline bool is_begin(const Card& card) {
  return std::memcmp(card.data(), "BEGIN", 5) == 0;
}

inline void emit(std::string& deck, std::string_view line) {
  deck.append(line).push_back('\n');
}

// Writes a card line through the card writer; false when it stopped.
inline bool write_card(std::string& deck, const Card& card) {
  CaptureOutput out;
  try {
    stratavis::stvswl(out, card);
  } catch (const plat::Stopped&) {
    return false;
  }
  for (const std::string& l : out.lines) emit(deck, l);
  return true;
}

// Fields 2 and 3 of an element card, as 8-column integers.
inline bool element_fields(Card& card, int32_t& jel, int32_t& jpid) {
  plat::Text<10> f2 = stratavis::ctvsgf(card, 2);
  if (plat::read_int(std::string_view(f2.data(), 8), jel) != plat::kOk) {
    return false;
  }
  plat::Text<10> f3 = stratavis::ctvsgf(card, 3);
  return plat::read_int(std::string_view(f3.data(), 8), jpid) == plat::kOk;
}

inline int32_t new_id(int32_t jel, int32_t jpid, int32_t numel,
                      const std::vector<int32_t>& idelem, int32_t nlevels,
                      int32_t& flag) {
  int32_t ic = 0;
  general::qv0431(idelem, 4, numel, 4, jel, ic);
  if (ic > 0) {
    const int32_t lev = idelem[static_cast<std::size_t>(ic - 1) * 4 + 2];
    flag = lev + 1;
    return jpid * 10 + lev;
  }
  flag = 0;
  return jpid * 10 + nlevels - 1;
}

inline std::string int8(int64_t v) {
  char t[8];
  plat::write_int(t, v);
  return std::string(t, 8);
}

inline std::string strip(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

inline int32_t colour(int32_t k, int32_t nlevels) {
  static const int32_t colors[8] = {1, 3, 2, 4, 5, 6, 7, 8};
  if (k == 0) return colors[0];
  if (k == 1) return colors[1];
  if (k == nlevels) return colors[0];
  if (nlevels <= 8) return colors[k];
  return k <= 7 ? colors[k] : colors[k - 6];
}

inline void id_lines(std::string& deck, const std::vector<int32_t>& ids) {
  std::string line = "$HMASSEM_IDS    ";
  std::size_t p = 0;
  for (std::size_t l = 1; l <= ids.size(); ++l) {
    line += int8(ids[l - 1]);
    if (l % 8 == 0 && l < ids.size()) {
      emit(deck, line);
      line = "$HMASSEM_IDS    ";
      p = 0;
    } else {
      ++p;
    }
  }
  emit(deck, line);
}

}  // namespace reference

// The conversion of `input` with `results` for the answers after the two
// file names (`answers`, as standard input holds them from the third line).
inline ReferenceRun reference_conversion(std::string_view input,
                                         std::string_view results,
                                         std::string_view answers) {
  using namespace reference;
  ReferenceRun run;
  std::size_t apos = 0;
  plat::Text<80> line;
  // Number of levels: blank 10; a number 1..10; anything else asked again.
  for (;;) {
    if (fuzz::take_line(answers, apos, line) != plat::kOk) return run;
    if (plat::text_length(line) == 0) {
      run.nlevels = 10;
      break;
    }
    int32_t n = 0;
    if (plat::read_int(plat::as_view(line), n) == plat::kOk && n >= 1 &&
        n <= 10) {
      run.nlevels = n;
      break;
    }
  }
  // Design cycle: blank or LAST the last (-1), a number as it is.
  for (;;) {
    if (fuzz::take_line(answers, apos, line) != plat::kOk) return run;
    if (plat::text_length(line) == 0) {
      run.idc = -1;
      break;
    }
    int32_t n = 0;
    if (plat::read_int(plat::as_view(line), n) == plat::kOk) {
      run.idc = n;
      break;
    }
    stratavis::stvscl(line);
    if (plat::as_view(line) == plat::as_view(plat::make_text<80>("LAST"))) {
      run.idc = -1;
      break;
    }
  }

  // The results file.
  StringInput res(results);
  int32_t numel = 0;
  int32_t nstep = 0;
  const stratavis::ResultsStatus counted =
      stratavis::stvssd(res, run.idc, numel, nstep);
  if (counted.outcome != stratavis::ResultsOutcome::kFound || run.idc < 0 ||
      run.idc > 100 || numel == 0) {
    run.outcome = ReferenceRun::kCycleNotFound;
    return run;
  }
  res.rewind();
  std::vector<int32_t> idelem(static_cast<std::size_t>(numel) * 4, 0);
  const stratavis::ResultsStatus loaded =
      stratavis::stvsrd(res, run.idc, nstep, run.nlevels, numel, idelem);
  if (loaded.outcome != stratavis::ResultsOutcome::kFound) {
    run.outcome = ReferenceRun::kLoadFailed;
    return run;
  }
  general::qv0433(idelem, 4, numel, 4);
  const int32_t nlevels = run.nlevels;
  std::string& deck = run.deck;
  run.outcome = ReferenceRun::kCardWriterStop;

  // First pass.
  emit(deck, "$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.");
  emit(deck, "$--------------DO NOT USE AS KORVIST INPUT--------------");
  std::size_t pos = 0;
  Card card;
  int32_t pcount = 0;
  std::vector<int32_t> distinct;  // the new identifiers other than 0
  bool bulk = false;
  while (fuzz::take_line(input, pos, card) == plat::kOk) {
    if (!bulk) {
      if (plat::text_length(card) > 0) emit(deck, plat::trimmed(card));
      stratavis::stvscl(card);
      bulk = is_begin(card);
      continue;
    }
    stratavis::stvscl(card);
    if (is_enddata(card)) break;
    if (is_element(card)) {
      int32_t jel = 0;
      int32_t jpid = 0;
      if (!element_fields(card, jel, jpid)) continue;
      int32_t flag = 0;
      const int32_t npid = new_id(jel, jpid, numel, idelem, nlevels, flag);
      if (npid > 99999999 || npid < -9999999) {
        run.outcome = ReferenceRun::kTooWide;
        return run;
      }
      if (npid != 0 &&
          std::find(distinct.begin(), distinct.end(), npid) == distinct.end()) {
        distinct.push_back(npid);
      }
      plat::Text<8> text;
      plat::write_int(text, npid);
      stratavis::stvspf(card, text, 3);
      if (!write_card(deck, card)) return run;
    } else if (is_property(card)) {
      ++pcount;
    } else if (plat::text_length(stratavis::svoldcv) > 0) {
      emit(deck, plat::trimmed(stratavis::svoldcv));
    }
  }

  if (!bulk) {
    run.outcome = ReferenceRun::kNoBeginLine;
    return run;
  }

  // Second pass: the new-property table, registered in bulk-section order;
  // room for every distinct new identifier.
  const int32_t psize =
      std::max(pcount * 10, static_cast<int32_t>(distinct.size()));
  std::vector<int32_t> idprop(static_cast<std::size_t>(psize) * 3, 0);
  int32_t eoprop = 1;
  pos = 0;
  bulk = false;
  while (fuzz::take_line(input, pos, card) == plat::kOk) {
    stratavis::stvscl(card);
    if (!bulk) {
      bulk = is_begin(card);
      continue;
    }
    if (is_enddata(card)) break;
    if (!is_element(card)) continue;
    int32_t jel = 0;
    int32_t jpid = 0;
    if (!element_fields(card, jel, jpid)) continue;
    int32_t flag = 0;
    const int32_t npid = new_id(jel, jpid, numel, idelem, nlevels, flag);
    if (npid == 0) continue;
    bool known = false;
    for (int32_t i = 1; i < eoprop; ++i) {
      if (idprop[static_cast<std::size_t>(i - 1) * 3 + 1] == npid) known = true;
    }
    if (known || eoprop > psize) continue;
    const auto at = static_cast<std::size_t>(eoprop - 1) * 3;
    idprop[at] = jpid;
    idprop[at + 1] = npid;
    idprop[at + 2] = flag;
    ++eoprop;
  }
  general::qv0433(idprop, 3, psize, 2);

  // Third pass: the copies of each property card, then the level groups.
  pos = 0;
  bulk = false;
  bool trailer = false;
  while (fuzz::take_line(input, pos, card) == plat::kOk) {
    stratavis::stvscl(card);
    if (!bulk) {
      bulk = is_begin(card);
      continue;
    }
    if (is_enddata(card)) break;
    if (!is_property(card)) continue;
    plat::Text<10> f1 = stratavis::ctvsgf(card, 1);
    const std::string pname(f1.data(), 8);
    plat::Text<10> f2 = stratavis::ctvsgf(card, 2);
    int32_t jpid = 0;
    if (plat::read_int(std::string_view(f2.data(), 8), jpid) != plat::kOk) {
      continue;
    }
    for (int32_t i = 0; i < psize; ++i) {
      const auto at = static_cast<std::size_t>(i) * 3;
      const int32_t n = idprop[at + 1];
      if (idprop[at] != jpid || n == 0) continue;
      const std::string nt = int8(n);
      emit(deck, "$HMNAME COMP    " + nt + "  \"" + strip(pname) + "_" +
                     strip(nt) + "\"");
      std::string c =
          "$HMCOLOR COMP   " + nt + int8(colour(idprop[at + 2], nlevels));
      c.resize(80, ' ');
      emit(deck, c);
      plat::Text<8> text;
      std::memcpy(text.data(), nt.data(), 8);
      stratavis::stvspf(card, text, 2);
      if (!write_card(deck, card)) return run;
    }
  }
  trailer = bulk;
  if (trailer) {
    for (int32_t n = 1; n <= nlevels; ++n) {
      emit(deck, "$HMASSEM" + int8(n) + "      1 \"DENSITY_LEVEL_" +
                     std::to_string(n) + "\"");
      std::vector<int32_t> ids;
      for (int32_t i = 0; i < psize; ++i) {
        if (idprop[static_cast<std::size_t>(i) * 3 + 2] == n) {
          ids.push_back(idprop[static_cast<std::size_t>(i) * 3 + 1]);
        }
      }
      id_lines(deck, ids);
    }
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < psize; ++i) {
      const auto at = static_cast<std::size_t>(i) * 3;
      if (idprop[at + 2] == 0 && idprop[at + 1] != 0)
        ids.push_back(idprop[at + 1]);
    }
    if (!ids.empty()) {
      std::string l = "$HMASSEM                NON_DESIGNED_PROPERTY";
      l.resize(80, ' ');
      emit(deck, l);
      id_lines(deck, ids);
    }
    emit(deck, "ENDDATA");
  }
  run.outcome = ReferenceRun::kSuccess;
  return run;
}

}  // namespace fuzz

#endif  // FUZZ_REFERENCE_CONVERSION_H_
