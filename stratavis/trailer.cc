#include "stratavis/trailer.h"

#include <string_view>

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
    std::string_view as_read;
    const CardKind kind = read_bulk_line(input, card, "P", as_read, status);
    if (status == plat::kEndOfFile) break;
    if (status != plat::kOk) return;
    if (kind == CardKind::kEndData) break;
    if (kind == CardKind::kProperty) stvsnp(deck, card, psize, idprop, nlevels);
  }
  stvsap(deck, psize, idprop, nlevels, psize);
  deck.write_line("ENDDATA");
}

}  // namespace stratavis
