// A compact set of new property identifiers: the passes keep up to one per
// element card, so each takes 4 bytes in a flat table instead of a node.
#ifndef STRATAVIS_ID_SET_H_
#define STRATAVIS_ID_SET_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stratavis {

// The identifiers lie in a flat table of a power-of-two number of slots,
// each found from its mixed bits by linear probing; 0 marks an empty slot,
// so 0 is never entered. The table doubles before it is half full. Memory
// that cannot be had for the growth throws std::bad_alloc, with the set as
// it was.
class IdSet {
 public:
  // Enters `id`. Returns true when it was not in the set before; false for
  // an identifier already entered and for 0, which the set never holds.
  bool insert(int32_t id);

  // The number of identifiers entered.
  std::size_t size() const { return count_; }

 private:
  // The slot of `id` in `slots`, or of the empty slot where it would go.
  static std::size_t find_slot(const std::vector<int32_t>& slots, int32_t id);

  void grow();

  std::vector<int32_t> slots_;  // empty until the first insert
  std::size_t count_ = 0;
};

}  // namespace stratavis

#endif  // STRATAVIS_ID_SET_H_
