#include "stratavis/trailer.h"

#include "platform/status.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/first_pass.h"

namespace stratavis {

void stvspp(plat::InputFile& input, plat::OutputFile& deck, int32_t psize,
            std::span<const int32_t> idprop, int32_t nlevels, int32_t& status) {
  CardLine card;
  if (!skip_head(input, card, status)) return;  // nothing for the head
  for (;;) {                                    // bulk section
    status = input.read_line(card);
    if (status == plat::kEndOfFile) break;
    if (status != plat::kOk) return;
    stvscl(card);
    CardKind kind = card_kind(card);
    if (kind == CardKind::kEndData) break;
    if (kind == CardKind::kProperty) stvsnp(deck, card, psize, idprop, nlevels);
  }
  stvsap(deck, psize, idprop, nlevels, psize);
  deck.write_line("ENDDATA");
}

}  // namespace stratavis
