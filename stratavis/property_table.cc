#include "stratavis/property_table.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/status.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"
#include "stratavis/tables.h"

namespace stratavis {

int32_t property_table_size(int32_t pcount, int32_t new_ids) {
  if (pcount > INT32_MAX / 10) return -1;
  return std::max(pcount * 10, new_ids);
}

void stvsfp(std::span<char> card, int32_t psize, int32_t& eoprop,
            std::span<int32_t> idprop, int32_t nlevels,
            RegisteredIds& registered, ElementSearch& search) {
  const std::optional<ElementCard> e = read_element_card(card, nlevels, search);
  if (!e || e->npid == 0) return;
  // A full table drops the identifier silently, whether it was registered
  // or not; otherwise the first registration of a new identifier stands.
  if (eoprop > psize) return;
  if (!registered.insert(e->npid)) return;
  const PropertyTable<int32_t> table(idprop);
  table.old_id(eoprop) = e->jpid;
  table.new_id(eoprop) = e->npid;
  table.flag(eoprop) = e->flag;
  ++eoprop;
}

PassStatus stvspt(plat::InputFile& input, int32_t psize,
                  std::span<int32_t> idprop, int32_t numel,
                  std::span<const int32_t> idelem, int32_t nlevels) {
  std::fill_n(idprop.begin(),
              static_cast<std::ptrdiff_t>(psize) * PropertyTable<>::kWidth, 0);
  int32_t eoprop = 1;
  RegisteredIds registered;
  ElementSearch search(idelem, numel);
  CardLine card;
  const int head = skip_head(input, card);
  if (head != plat::kOk) return pass_status(head);
  for (;;) {  // bulk section
    CardKind kind;
    std::string_view as_read;
    const int status = read_bulk_line(input, card, "C", kind, as_read);
    if (status != plat::kOk || kind == CardKind::kEndData) {
      return pass_status(status);
    }
    if (kind == CardKind::kElement) {
      stvsfp(card, psize, eoprop, idprop, nlevels, registered, search);
    }
  }
}

}  // namespace stratavis
