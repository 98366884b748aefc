#include "platform/table.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace plat {

namespace {

int obtain_failure_countdown = 0;

// Tables of millions of records are touched page by page as they are
// filled; where the system offers large pages, one fault then serves 2 MB
// instead of 4 KB. Only a hint: nothing changes where it is not taken.
void advise_large([[maybe_unused]] void* data,
                  [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  if (bytes < 2 * kLarge) return;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + bytes;
  begin = (begin + page - 1) / page * page;
  if (end > begin) {
    ::madvise(reinterpret_cast<void*>(begin), (end - begin) / page * page,
              MADV_HUGEPAGE);
  }
#endif
}

}  // namespace

int obtain_table(std::vector<int32_t>& table, std::size_t count) {
  table.clear();
  if (obtain_failure_countdown > 0 && --obtain_failure_countdown == 0) {
    return ENOMEM;
  }
  try {
    table.reserve(count);
    advise_large(table.data(), count * sizeof(int32_t));
    table.assign(count, 0);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::length_error&) {
    return ENOMEM;
  }
  return 0;
}

void release_table(std::vector<int32_t>& table) {
  table.clear();
  table.shrink_to_fit();
}

void fail_obtain_at(int n) { obtain_failure_countdown = n; }

}  // namespace plat
