// The caches of each thread, kept in a list of fixed size so that the list too has no
// destructor (thread_cache.h).
#include "thread_cache.h"

#include <cstddef>
#include <cstdlib>

namespace tarnik {

namespace {

constexpr size_t kMaxCaches = 16; // the places that keep one: a few
thread_local void (*t_kept[kMaxCaches])();
thread_local size_t t_count = 0;

} // namespace

void detail::KeepThreadCache(void (*release)())
{
    if (t_count == kMaxCaches) std::abort(); // more places than the list holds: a fault of the code
    t_kept[t_count++] = release;
}

void ReleaseThreadCaches()
{
    while (t_count > 0) t_kept[--t_count]();
}

} // namespace tarnik
