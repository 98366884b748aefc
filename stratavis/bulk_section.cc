#include "stratavis/bulk_section.h"

#include <algorithm>
#include <string_view>

#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"

namespace stratavis {

namespace {

// Whether the line's first character other than blank and tab, in
// capitals, is "E" or one of `initials`.
inline bool may_name_card(std::string_view line, std::string_view initials) {
  const std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos) return false;
  const char c = line[at];
  const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return up == 'E' || initials.find(up) != std::string_view::npos;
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
    std::fill(std::copy(as_read.begin(), as_read.end(), card.begin()),
              card.end(), ' ');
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
