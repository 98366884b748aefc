#include "stratavis/property_table.h"

#include <algorithm>

#include "platform/status.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/first_pass.h"

namespace stratavis {

void stvsfp(std::span<char> card, int32_t numel,
            std::span<const int32_t> idelem, int32_t psize, int32_t& eoprop,
            std::span<int32_t> idprop, int32_t nlevels,
            RegisteredIds& registered) {
  int32_t jel = 0;
  int32_t jpid = 0;
  if (!read_element_card(card, jel, jpid)) return;
  int32_t flag = 0;
  int32_t npid = new_property_id(jel, jpid, numel, idelem, nlevels, flag);
  if (npid == 0) return;
  // The first registration of a new identifier stands.
  if (registered.count(npid) != 0) return;
  if (eoprop > psize) return;  // the table is full: dropped silently
  std::size_t at = static_cast<std::size_t>(eoprop - 1) * 3;
  idprop[at] = jpid;
  idprop[at + 1] = npid;
  idprop[at + 2] = flag;
  registered.insert(npid);
  ++eoprop;
}

void stvspt(plat::InputFile& input, int32_t psize, std::span<int32_t> idprop,
            int32_t numel, std::span<const int32_t> idelem, int32_t nlevels,
            int32_t& status) {
  std::fill(idprop.begin(),
            idprop.begin() + static_cast<std::ptrdiff_t>(psize) * 3, 0);
  int32_t eoprop = 1;
  RegisteredIds registered;
  CardLine card;
  if (!skip_head(input, card, status)) return;
  for (;;) {  // bulk section
    status = input.read_line(card);
    if (status != plat::kOk) return;
    stvscl(card);
    CardKind kind = card_kind(card);
    if (kind == CardKind::kEndData) return;
    if (kind == CardKind::kElement) {
      stvsfp(card, numel, idelem, psize, eoprop, idprop, nlevels, registered);
    }
  }
}

}  // namespace stratavis
