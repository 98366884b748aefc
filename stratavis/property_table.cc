#include "stratavis/property_table.h"

#include <algorithm>
#include <string_view>

#include "platform/status.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/first_pass.h"

namespace stratavis {

void stvsfp(std::span<char> card, std::span<const int32_t> idelem,
            int32_t psize, int32_t& eoprop, std::span<int32_t> idprop,
            int32_t nlevels, RegisteredIds& registered, ElementSearch& search) {
  int32_t jel = 0;
  int32_t jpid = 0;
  if (!read_element_card(card, jel, jpid)) return;
  int32_t flag = 0;
  const int32_t npid =
      new_property_id(jel, jpid, nlevels, idelem, search, flag);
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
  ElementSearch search(idelem, numel);
  CardLine card;
  if (!skip_head(input, card, status)) return;
  for (;;) {  // bulk section
    std::string_view as_read;
    const CardKind kind = read_bulk_line(input, card, "C", as_read, status);
    if (status != plat::kOk) return;
    if (kind == CardKind::kEndData) return;
    if (kind == CardKind::kElement) {
      stvsfp(card, idelem, psize, eoprop, idprop, nlevels, registered, search);
    }
  }
}

}  // namespace stratavis
