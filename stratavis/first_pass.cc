#include "stratavis/first_pass.h"

#include <string_view>

#include "general/general.h"
#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"

namespace stratavis {

namespace {

// Writes the line as read (svoldcv) up to its last non-blank character,
// nothing when it is blank.
void copy_as_read(plat::OutputFile& deck) {
  int32_t n = itvsal(svoldcv);
  if (n > 0)
    deck.write_line(
        std::string_view(svoldcv.data(), static_cast<std::size_t>(n)));
}

}  // namespace

int read_card_int(std::span<char> card, int32_t n, int32_t& value) {
  plat::Text<10> field = ctvsgf(card, n);
  return plat::read_int(std::string_view(field.data(), 8), value);
}

bool read_element_card(std::span<char> card, int32_t& jel, int32_t& jpid) {
  return read_card_int(card, 2, jel) == plat::kOk &&
         read_card_int(card, 3, jpid) == plat::kOk;
}

bool skip_head(plat::InputFile& input, std::span<char> card, int32_t& status) {
  for (;;) {
    status = input.read_line(card);
    if (status != plat::kOk) return false;
    stvscl(card);
    if (is_begin_line(card)) return true;
  }
}

int32_t new_property_id(int32_t jel, int32_t jpid, int32_t numel,
                        std::span<const int32_t> idelem, int32_t nlevels,
                        int32_t& level_flag) {
  int32_t ic = 0;
  general::qv0431(idelem, 4, numel, 4, jel, ic);
  if (ic > 0) {
    int32_t lev = idelem[static_cast<std::size_t>(ic - 1) * 4 + 2];
    level_flag = lev + 1;
    return jpid * 10 + lev;
  }
  level_flag = 0;
  return jpid * 10 + nlevels - 1;
}

void stvsne(plat::OutputFile& deck, std::span<char> card, int32_t numel,
            std::span<const int32_t> idelem, int32_t nlevels) {
  int32_t jel = 0;
  int32_t jpid = 0;
  if (!read_element_card(card, jel, jpid)) return;
  int32_t flag = 0;
  int32_t npid = new_property_id(jel, jpid, numel, idelem, nlevels, flag);
  plat::Text<8> text;
  plat::write_int(text, npid);
  stvspf(card, text, 3);
  stvswl(deck, card);
}

void stvstd(plat::InputFile& input, plat::OutputFile& deck, int32_t nlevels,
            int32_t numel, std::span<const int32_t> idelem, int32_t& pcount,
            int32_t& status) {
  pcount = 0;
  deck.write_line("$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.");
  deck.write_line("$--------------DO NOT USE AS KORVIST INPUT--------------");
  CardLine card;
  // Head: copied as read up to and including its "BEGIN" line.
  for (;;) {
    status = input.read_line(card);
    if (status != plat::kOk) return;
    int32_t n = itvsal(card);
    if (n > 0)
      deck.write_line(
          std::string_view(card.data(), static_cast<std::size_t>(n)));
    stvscl(card);
    if (is_begin_line(card)) break;
  }
  // Bulk section, up to "ENDDATA".
  for (;;) {
    status = input.read_line(card);
    if (status != plat::kOk) return;
    stvscl(card);
    switch (card_kind(card)) {
      case CardKind::kEndData:
        return;
      case CardKind::kElement:
        stvsne(deck, card, numel, idelem, nlevels);
        break;
      case CardKind::kProperty:
        if (pcount < INT32_MAX) ++pcount;
        break;
      case CardKind::kOther:
        copy_as_read(deck);
        break;
    }
  }
}

}  // namespace stratavis
