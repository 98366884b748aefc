// Table memory: the integer record tables that a run obtains with a status
// it tests itself.
#ifndef PLATFORM_TABLE_H_
#define PLATFORM_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Obtains a table of `count` integers, all zero. Returns 0, or ENOMEM when
// the memory cannot be had (the table is then empty).
int obtain_table(std::vector<int32_t>& table, std::size_t count);
// Releases a table obtained so.
void release_table(std::vector<int32_t>& table);

// Fault injection for tests: the n-th call of obtain_table from now on
// (1 for the next) fails with ENOMEM; 0 switches it off.
void fail_obtain_at(int n);

}  // namespace plat

#endif  // PLATFORM_TABLE_H_
