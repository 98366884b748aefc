// The card types that the passes over the input data file tell apart, by the
// normalised columns 1-8 of a line.
#ifndef STRATAVIS_CARD_TYPES_H_
#define STRATAVIS_CARD_TYPES_H_

#include <cstring>
#include <span>

namespace stratavis {

enum class CardKind { kEndData, kElement, kProperty, kOther };

// The kind of a normalised line: "ENDDATA", one of the twelve element-card
// keywords, one of the seven property-card keywords, each blank-padded to 8
// characters, or anything else.
inline CardKind card_kind(std::span<const char> line) {
  static constexpr const char* kElements[] = {
      "CROD    ", "CBAR    ", "CBEAM   ", "CQUAD4  ", "CQUADR  ", "CTRIA3  ",
      "CTRIAR  ", "CHEXA   ", "CPENTA  ", "CTETRA  ", "CHEX20  ", "CTRIAX6 "};
  static constexpr const char* kProperties[] = {
      "PROD    ", "PBAR    ", "PBEAM   ", "PSHELL  ",
      "PCOMP   ", "PSOLID  ", "PAXIS   "};
  const char* name = line.data();
  if (name[0] == 'C') {
    for (const char* k : kElements) {
      if (std::memcmp(name, k, 8) == 0) return CardKind::kElement;
    }
  } else if (name[0] == 'P') {
    for (const char* k : kProperties) {
      if (std::memcmp(name, k, 8) == 0) return CardKind::kProperty;
    }
  } else if (std::memcmp(name, "ENDDATA ", 8) == 0) {
    return CardKind::kEndData;
  }
  return CardKind::kOther;
}

// Whether the normalised line ends the deck head: columns 1-5 read "BEGIN".
inline bool is_begin_line(std::span<const char> line) {
  return std::memcmp(line.data(), "BEGIN", 5) == 0;
}

}  // namespace stratavis

#endif  // STRATAVIS_CARD_TYPES_H_
