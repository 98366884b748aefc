#include "stratavis/bulk_section.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"

namespace stratavis {

namespace {

// Whether the line's first character other than blank and tab, in
// capitals, is "E" or one of `initials`.
// Written as plain loops: the library's searches call out once per
// character and set, which costs more than these few comparisons.
inline bool may_name_card(std::string_view line, std::string_view initials) {
  for (const char c : line) {
    if (c == ' ' || c == '\t') continue;
    const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    if (up == 'E') return true;
    for (const char i : initials) {
      if (up == i) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

PassStatus pass_status(int status) {
  if (status == plat::kOk) return {PassOutcome::kEndData, 0};
  if (status == plat::kEndOfFile) return {PassOutcome::kEndOfFile, 0};
  return {PassOutcome::kReadFailed, status};
}

int read_card_int(std::span<char> card, int32_t n, int32_t& value) {
  plat::Text<10> field = ctvsgf(card, n);
  return plat::read_int(std::string_view(field.data(), 8), value);
}

std::optional<ElementCard> read_element_card(std::span<char> card,
                                             int32_t nlevels,
                                             ElementSearch& search) {
  ElementCard e;
  if (read_card_int(card, 2, e.jel) != plat::kOk ||
      read_card_int(card, 3, e.jpid) != plat::kOk) {
    return std::nullopt;
  }
  const int32_t ic = search.find(e.jel);
  if (ic > 0) {
    const int32_t lev = search.table().level(ic);
    e.flag = lev + 1;
    e.npid = e.jpid * 10 + lev;
  } else {
    e.flag = 0;
    e.npid = e.jpid * 10 + nlevels - 1;
  }
  return e;
}

int read_bulk_line(plat::InputFile& input, CardLine& card,
                   std::string_view initials, CardKind& kind,
                   std::string_view& as_read) {
  kind = CardKind::kOther;
  const int status = input.read_view(card, as_read);
  if (status != plat::kOk || !may_name_card(as_read, initials)) return status;
  if (as_read.data() != card.data()) {  // not gathered into `card` already
    // Blanks of the card's fixed size first, then the line over them: one
    // call for a length that varies, not two.
    card.fill(' ');
    std::memcpy(card.data(), as_read.data(), as_read.size());
  }
  stvscl(card);
  as_read = plat::as_view(svoldcv);  // `card` itself is normalised now
  kind = card_kind(card);
  return status;
}

int skip_head(plat::InputFile& input, std::span<char> card) {
  for (;;) {
    const int status = input.read_line(card);
    if (status != plat::kOk) return status;
    stvscl(card);
    if (is_begin_line(card)) return plat::kOk;
  }
}

}  // namespace stratavis
