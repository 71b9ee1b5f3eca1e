// Stand-in for the overlap merge driver until the merge engine is in place:
// it merges nothing and reports status 1, the driver's own failure path, so
// callers go on with their unmerged contours.
#include "outline/overlap_merge.h"

void hl_driver(int* step, int* substep, int* mode, int16_t* labels, float* x, float* y,
               float* scratch1, float* scratch2, float* scratch3, float* header, int* status)
{
    (void)step;
    (void)substep;
    (void)mode;
    (void)labels;
    (void)x;
    (void)y;
    (void)scratch1;
    (void)scratch2;
    (void)scratch3;
    (void)header;
    *status = 1;
}
