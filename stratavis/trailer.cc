/*
 * Writes the tail of the output deck. It skips the input's head, then reads bulk lines with "P"
 * until the end of the file or an end-data card, handing each property card to stvsnp. It then
 * calls stvsap and writes ENDDATA. A failed head or bulk read returns at once, so it writes
 * neither stvsap's output nor ENDDATA.
 */
#include "stratavis/trailer.h"

#include <string_view>

#include "platform/status.h"
#include "stratavis/bulk_section.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"

namespace stratavis {

PassStatus stvspp(plat::InputFile& input, plat::OutputFile& deck, int32_t psize,
                  std::span<const int32_t> idprop, int32_t nlevels) {
  CardLine card;
  const int head = skip_head(input, card);
  if (head != plat::kOk) return pass_status(head);  // nothing for the head
  int status = plat::kOk;
  for (;;) {  // bulk section
    CardKind kind;
    std::string_view as_read;
    status = read_bulk_line(input, card, "P", kind, as_read);
    if (status == plat::kEndOfFile) break;
    if (status != plat::kOk) return pass_status(status);
    if (kind == CardKind::kEndData) break;
    if (kind == CardKind::kProperty) stvsnp(deck, card, psize, idprop, nlevels);
  }
  stvsap(deck, psize, idprop, nlevels, psize);
  deck.write_line("ENDDATA");
  // status is kOk after an end-data card, or kEndOfFile when the input ran out first.
  return pass_status(status);
}

}  // namespace stratavis
