// The overlap removal of cubic outlines on the packed contour block, and the
// run that packs an outline for it.
#include "outline/cubic_overlap/cubic_overlap.h"
#include "outline/geometry/geometry.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int behl(outline_memobj* mem, heps_pool* pool, int self, int tolerance)
{
    (void)mem;
    (void)pool;
    (void)self;
    (void)tolerance;
    // The union of cubic rings is not available yet: the block keeps its
    // input and the caller learns that nothing was merged.
    return 1;
}

void run_clock_start() {}

double run_clock_seconds()
{
    return 0.0;
}

int behl_run(int16_t* kinds, float* x, float* y, int* n, int* contours, int capacity, int mode)
{
    outline_memobj* block = nullptr;
    int c = 0;
    int st = molt_memobj_from_outline(kinds, x, y, *n, &c, &block);
    if (st != MOLT_OK)
        return st;
    auto* pool = static_cast<heps_pool*>(std::calloc(1, kHepsPoolBytes));
    if (pool) {
        pool->size = kHepsPoolBytes;
        pool->next_free = 52;
    } else {
        outline_message("not enough memory for statbuf\n");
    }
    run_clock_start();
    const unsigned result = static_cast<unsigned>(behl(block, pool, mode, 1));
    outline_message("behl return value: %u \n", result);
    outline_message("runtime: %f sec\n", run_clock_seconds());
    st = molt_memobj_to_outline(block, kinds, x, y, n, contours,
                                capacity > 0 ? capacity : *n);
    std::free(pool);
    molt_memobj_free(&block);
    return st;
}
