// A value each thread keeps for itself (a cache), made on its first use there and
// released by ReleaseThreadCaches, which a thread that converted calls before it
// ends. The value lives on the heap behind a plain thread_local pointer: a
// thread_local object with a destructor is destroyed after its storage is freed on
// mingw-w64 (GCC's emulated TLS, before GCC 16), so no thread's end may run one. The
// main thread's caches last as long as the process.
#pragma once

#include <utility>

namespace tarnik {

namespace detail {
// Keeps `release`, which deletes one cache of this thread and forgets it, for
// ReleaseThreadCaches.
void KeepThreadCache(void (*release)());
} // namespace detail

// This thread's value for the place `Tag` names, made by make() on first use.
template <class T, class Tag, class Make> T& ThreadCache(Make&& make)
{
    thread_local T* value = nullptr; // trivially destroyed
    if (!value) {
        value = new T(std::forward<Make>(make)());
        detail::KeepThreadCache([] {
            delete value;
            value = nullptr;
        });
    }
    return *value;
}

// Releases this thread's caches (those made since it last called this).
void ReleaseThreadCaches();

} // namespace tarnik
