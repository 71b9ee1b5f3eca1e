// The raster tracer's work memory and its parameters.
#include "outline/tracing/tracer_memory.h"

#include "outline/geometry/geometry.h"

#include <cstdlib>
#include <cstdint>

namespace {

// Holds the one tracer state that the whole tracer shares, and manages the work memory hanging
// from it. getVfMem replaces that memory, updVfMem resizes its arrays and ve_free releases it; the
// capacities stored with the arrays are the bounds other code checks against. The scan input and
// conversion parameters sit in the same state, which vfmem_copy_params and ve_conversion_mode read
// and fill. pixel_neighbours_rle answers from the scan's run table which pixels around a position
// are free.
TracerState g_tracer;

int fail(int step, int status)
{
    error_push(step, "getVfMem", 0, 0, status, 0, 0, "");
    return status;
}

} // namespace

TracerState& tracer_state()
{
    return g_tracer;
}

void tracer_state_reset()
{
    // The memory goes first, since the assignment below overwrites the only pointer to it.
    ve_free();
    g_tracer = TracerState{};
}

int getVfMem(int step_capacity, int contour_capacity)
{
    ve_free();
    if (step_capacity <= 0 || contour_capacity <= 0)
        return fail(1, VFMEM_BAD_SIZE);
    auto* mem = static_cast<VfMem*>(plain_calloc(1, sizeof(VfMem)));
    if (!mem)
        return fail(1, VFMEM_NO_MEMORY);
    // The block is attached before its arrays are allocated, so after a failure further down
    // ve_free still finds what was obtained. Each capacity is set only once its arrays exist,
    // step_capacity after both dx and dy.
    g_tracer.mem = mem;
    mem->params = static_cast<float*>(alloc_array(8, sizeof(float)));
    if (!mem->params)
        return fail(2, VFMEM_NO_MEMORY);
    mem->contours = static_cast<VfContour*>(alloc_array(contour_capacity, sizeof(VfContour)));
    if (!mem->contours)
        return fail(3, VFMEM_NO_MEMORY);
    mem->contour_capacity = contour_capacity;
    mem->dx = static_cast<int16_t*>(alloc_array(step_capacity, sizeof(int16_t)));
    if (!mem->dx)
        return fail(4, VFMEM_NO_MEMORY);
    mem->dy = static_cast<int16_t*>(alloc_array(step_capacity, sizeof(int16_t)));
    if (!mem->dy)
        return fail(5, VFMEM_NO_MEMORY);
    mem->step_capacity = step_capacity;
    return 0;
}

void ve_free()
{
    VfMem* mem = g_tracer.mem;
    if (!mem)
        return;
    std::free(mem->params);
    std::free(mem->contours);
    std::free(mem->dx);
    std::free(mem->dy);
    std::free(mem);
    g_tracer.mem = nullptr;
}

int vfmem_copy_params()
{
    VfMem* mem = g_tracer.mem;
    if (!mem || !mem->params)
        return 0;
    const ScInput& s = g_tracer.scan;
    const float box[8] = {4.f * s.advance, 4.f * s.lsb, 4.f * s.width, 4.f * s.rsb,
                          s.xmin,          s.xmax,      s.ymin,        s.ymax};
    for (int k = 0; k < 8; ++k)
        mem->params[k] = box[k];
    return 0;
}

// Mode 2 replaces the thresholds, mode 3 only clears curve_flag, and other modes or a null p leave
// the earlier thresholds in place with curve_flag 1.
int ve_conversion_mode(const QZAQffFuncCharTraceParameter* p)
{
    TraceParams& t = g_tracer.params;
    t.curve_flag = 1;
    if (!p)
        return 0;
    if (p->modus == 2) {
        // Lengths are scaled by 4, so a tol of 2 reaches the straight-run tests as 8. The corner
        // angle changes from degrees to radians and ends just below the given value.
        t.tolerance = 4.0 * p->tol;
        t.smoothing = 4.0 * p->smo;
        t.slide = 4.0 * p->sli;
        t.corner_angle = p->cor * 0.017453293 - 1e-5;
        if (t.tolerance < 1e-7)
            t.curve_flag = 0;
    } else if (p->modus == 3) {
        t.curve_flag = 0;
    }
    return 0;
}

// Steps and contours are resized independently, and a count of 0 or less leaves its group alone
// unless both are. If both groups fail, the contour failure is the one reported and returned.
int updVfMem(int old_steps, int new_steps, int old_contours, int new_contours)
{
    (void)old_steps;
    (void)old_contours;
    int status = 0, level = 0;
    auto failed = [&](int lvl, int st) {
        level = lvl;
        status = st;
    };
    VfMem* mem = g_tracer.mem;
    if (new_steps <= 0 && new_contours <= 0) {
        failed(1, VFMEM_BAD_SIZE);
    } else {
        if (new_steps > 0) {
            if (!mem || !mem->dx || !mem->dy) {
                failed(2, VFMEM_NO_ARRAY);
            } else {
                // A failed resize keeps the old array.
                void* dx = realloc_array(mem->dx, 0, new_steps, sizeof(int16_t));
                if (!dx) {
                    failed(3, VFMEM_NO_MEMORY);
                } else {
                    mem->dx = static_cast<int16_t*>(dx);
                    void* dy = realloc_array(mem->dy, 0, new_steps, sizeof(int16_t));
                    if (!dy) {
                        failed(3, VFMEM_NO_MEMORY);
                        // dx already has its new size while dy keeps the old one, so the smaller
                        // of the two must be the capacity. From 1000 steps, a failed change to 600
                        // leaves 600 and a failed change to 2000 leaves 1000.
                        if (new_steps < mem->step_capacity)
                            mem->step_capacity = new_steps;
                    } else {
                        mem->dy = static_cast<int16_t*>(dy);
                        mem->step_capacity = new_steps;
                    }
                }
            }
        }
        if (new_contours > 0) {
            if (!mem || !mem->contours) {
                failed(4, VFMEM_NO_ARRAY);
            } else {
                void* c = realloc_array(mem->contours, 0, new_contours, sizeof(VfContour));
                if (!c) {
                    failed(5, VFMEM_NO_MEMORY);
                } else {
                    mem->contours = static_cast<VfContour*>(c);
                    mem->contour_capacity = new_contours;
                }
            }
        }
    }
    if (status != 0)
        error_push(level, "updVfMem", 0, 0, status, 0, 0, "");
    return status;
}

namespace {

// Coverage of the columns col-1, col, col+1 by the runs of line L (1-based):
// covered[k] for column col - 1 + k. One scan in run order, stopping at the
// first run that starts right of col + 1. Lines outside the table are empty.
void line_cover(int L, int col, bool covered[3])
{
    covered[0] = covered[1] = covered[2] = false;
    const ScInput& s = g_tracer.scan;
    if (!s.runs || !s.lines || L < 1 || L > s.line_count)
        return;
    const long start = s.lines[L - 1];
    for (long k = start; k + 1 < s.run_words; k += 2) {
        const int a = s.runs[k];
        if (a == 32000)
            break;
        // The sign of a run word does not matter for coverage, only its size. A run covers the
        // columns after lo up to and including hi: 3 and 6 cover 4, 5 and 6.
        const int lo = std::abs(a), hi = std::abs(static_cast<int>(s.runs[k + 1]));
        if (lo > col + 1)
            break;
        if (hi < col - 1)
            continue;
        for (int j = 0; j < 3; ++j) {
            const int X = col - 1 + j;
            if (lo < X && X <= hi)
                covered[j] = true;
        }
    }
}

} // namespace

// The eight words go round the pixel at line L, column b: 0 to 2 are column b + 1 on lines L - 1,
// L and L + 1, 3 is below on L + 1, 4 to 6 are column b - 1 from L + 1 back to L - 1, and 7 is
// line L - 1. With full 1 all are read from the table; otherwise n must hold the words of the
// pixel just left.
void pixel_neighbours_rle(int full, int m, int L, int b, int16_t n[8])
{
    bool c[3];
    // Free (1) unless covered.
    auto take = [&](int word, bool covered) { n[word] = covered ? 0 : 1; };
    auto column = [&](int col, int w_prev, int w_own, int w_next) {
        bool r[3];
        line_cover(L - 1, col, r);
        take(w_prev, r[1]);
        line_cover(L, col, r);
        take(w_own, r[1]);
        line_cover(L + 1, col, r);
        take(w_next, r[1]);
    };
    if (full == 1) {
        line_cover(L - 1, b, c);
        n[6] = c[0] ? 0 : 1;
        n[7] = c[1] ? 0 : 1;
        n[0] = c[2] ? 0 : 1;
        line_cover(L + 1, b, c);
        n[4] = c[0] ? 0 : 1;
        n[3] = c[1] ? 0 : 1;
        n[2] = c[2] ? 0 : 1;
        line_cover(L, b, c);
        n[5] = c[0] ? 0 : 1;
        n[1] = c[2] ? 0 : 1;
        return;
    }
    // The words move to new places within the same array, so the old ones are copied before any is
    // overwritten.
    int16_t o[8];
    for (int k = 0; k < 8; ++k)
        o[k] = n[k];
    // m from 1 to 8 means a step towards word m - 1, and L and b are already the new position. The
    // pixel just left becomes word (m + 3) % 8 and is set to 0, as covered. Neighbours common to
    // both positions are carried over, and the table is read for the rest.
    switch (m) {
    case 1:
        n[4] = 0;
        n[3] = o[1];
        n[5] = o[7];
        column(b + 1, 0, 1, 2);
        line_cover(L - 1, b, c);
        take(6, c[0]);
        take(7, c[1]);
        break;
    // After a step to the next column the old pixel is word 5. Old 7 is now 6, old 0 is 7, old 3
    // is 4 and old 2 is 3, so only column b + 1 is new.
    case 2:
        n[5] = 0;
        n[6] = o[7];
        n[4] = o[3];
        n[3] = o[2];
        n[7] = o[0];
        column(b + 1, 0, 1, 2);
        break;
    case 3:
        n[6] = 0;
        n[7] = o[1];
        n[5] = o[3];
        column(b + 1, 0, 1, 2);
        line_cover(L + 1, b, c);
        take(3, c[1]);
        take(4, c[0]);
        break;
    case 4:
        n[7] = 0;
        n[0] = o[1];
        n[1] = o[2];
        n[6] = o[5];
        n[5] = o[4];
        line_cover(L + 1, b, c);
        take(2, c[2]);
        take(3, c[1]);
        take(4, c[0]);
        break;
    // A diagonal step shares just two neighbours with the old position, so five words are read
    // anew. Word 4 lies in both the line and the column read here and gets the same value twice.
    case 5:
        n[0] = 0;
        n[1] = o[3];
        n[7] = o[5];
        line_cover(L + 1, b, c);
        take(2, c[2]);
        take(3, c[1]);
        take(4, c[0]);
        column(b - 1, 6, 5, 4);
        break;
    case 6:
        n[1] = 0;
        n[0] = o[7];
        n[2] = o[3];
        n[7] = o[6];
        n[3] = o[4];
        column(b - 1, 6, 5, 4);
        break;
    case 7:
        n[2] = 0;
        n[1] = o[7];
        n[3] = o[5];
        line_cover(L - 1, b, c);
        take(0, c[2]);
        take(7, c[1]);
        take(6, c[0]);
        column(b - 1, 6, 5, 4);
        break;
    case 8:
        n[3] = 0;
        n[2] = o[1];
        n[4] = o[5];
        n[1] = o[0];
        n[5] = o[6];
        line_cover(L - 1, b, c);
        take(0, c[2]);
        take(7, c[1]);
        take(6, c[0]);
        break;
    default:
        break;
    }
}
