// Zero-filling allocator and pointer release.
#include "util/memory.h"

#include <cstdio>
#include <cstdlib>

void* zaqmalloc(size_t size)
{
    if (size == 0)
        size = 1;
    void* p = std::calloc(1, size);
    if (!p)
        std::fprintf(stderr, "<zaqmalloc> malloc failed for %lu bytes\n",
                     (unsigned long)(uint32_t)size);
    return p;
}

void free_and_null(void** p)
{
    if (*p) {
        std::free(*p);
        *p = nullptr;
    }
}
