/*
 * Runs the first pass over the input deck. stvstd writes the banner, copies head lines as read up
 * to the BEGIN line, then reads bulk lines until ENDDATA and handles each by its kind. Element
 * cards go through stvsne, which reads the card with one ElementSearch kept for the whole section,
 * then rewrites and writes it; stvstd then registers the new identifier. Property cards are only
 * counted, and other lines are copied as read.
 */
#include "stratavis/first_pass.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/property_table.h"

namespace stratavis {

namespace {

// Writes a line as read up to its last non-blank character, nothing when it
// is blank.
void copy_as_read(plat::OutputFile& deck, std::string_view line) {
  const int32_t n = itvsal(std::span<const char>(line.data(), line.size()));
  if (n > 0) deck.write_line(line.substr(0, static_cast<std::size_t>(n)));
}

}  // namespace

std::optional<ElementCard> stvsne(plat::OutputFile& deck, std::span<char> card,
                                  int32_t nlevels, ElementSearch& search) {
  const std::optional<ElementCard> e = read_element_card(card, nlevels, search);
  // A card that does not read, or whose new identifier is too wide, comes back unwritten.
  if (!e || !fits_8_columns(e->npid)) return e;
  plat::Text<8> text;
  plat::write_int(text, e->npid);
  stvspf(card, text, 3);
  stvswl(deck, card);
  return e;
}

PassStatus stvstd(plat::InputFile& input, plat::OutputFile& deck,
                  int32_t nlevels, int32_t numel,
                  std::span<const int32_t> idelem, int32_t& pcount,
                  Registrations& registered) {
  pcount = 0;
  deck.write_line("$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.");
  deck.write_line("$--------------DO NOT USE AS KORVIST INPUT--------------");
  CardLine card;
  // Head: copied as read up to and including its "BEGIN" line.
  for (;;) {
    const int status = input.read_line(card);
    if (status == plat::kEndOfFile) return {PassOutcome::kNoBeginLine};
    if (status != plat::kOk) return pass_status(status);
    copy_as_read(deck, plat::as_view(card));
    stvscl(card);
    if (is_begin_line(card)) break;
  }
  // Bulk section, up to "ENDDATA".
  ElementSearch search(idelem, numel);
  // The search is made once, before this loop, so that its finger and samples carry over from one
  // element card to the next.
  for (;;) {
    CardKind kind;
    std::string_view as_read;
    const int status = read_bulk_line(input, card, "CP", kind, as_read);
    if (status != plat::kOk) return pass_status(status);
    switch (kind) {
      case CardKind::kEndData:
        return pass_status(status);
      case CardKind::kElement: {
        const std::optional<ElementCard> e =
            stvsne(deck, card, nlevels, search);
        // A card that does not read is left out and not registered, and the pass goes on.
        if (!e) break;
        // This check is repeated here because stvsne returns a too-wide card without writing it.
        if (!fits_8_columns(e->npid)) {
          return {PassOutcome::kIdentifierTooWide, 0, e->jel, e->jpid};
        }
        stvsfp(*e, registered);
        break;
      }
      case CardKind::kProperty:
        // The count stops at INT32_MAX instead of overflowing.
        if (pcount < INT32_MAX) ++pcount;
        break;
      case CardKind::kOther:
        copy_as_read(deck, as_read);
        break;
    }
  }
}

}  // namespace stratavis
