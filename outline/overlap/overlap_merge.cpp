// Overlap merge driver: loads an outline into the working set, divides its
// contours into parts (chains of nested contours whose boxes do not overlap)
// and merges the parts one after the other into their union.
#include "outline/overlap/overlap.h"

#include "outline/overlap/overlap_engine.h"

#include <algorithm>

using namespace tov;

namespace {

HlDriverState &driver_state() {
    static HlDriverState state;
    return state;
}

// Copies the caller's outline into the working set; 1 when it is too large.
int load(HlDriverState &d, const int16_t *labels, const float *x, const float *y,
         const float *header) {
    const float count = header[7];
    if (!(count >= 0.f) || count > static_cast<float>(HlDriverState::kMaxPoints)) return 1;
    int n = 0;
    hl_char_extent(header, n, d.frame);
    std::copy(labels, labels + n, d.labels.begin());
    std::copy(x, x + n, d.x.begin());
    std::copy(y, y + n, d.y.begin());
    d.n = n;
    return 0;
}

void write_back(const HlDriverState &d, int16_t *labels, float *x, float *y, float *header) {
    std::copy(d.labels.begin(), d.labels.begin() + d.n, labels);
    std::copy(d.x.begin(), d.x.begin() + d.n, x);
    std::copy(d.y.begin(), d.y.begin() + d.n, y);
    header[7] = static_cast<float>(d.n);
}

} // namespace

void hl_driver(int* step, int* substep, int* mode, int16_t* labels, float* x, float* y,
               float* scratch1, float* scratch2, float* scratch3, float* header, int* status)
{
    (void)scratch1;
    (void)scratch2;
    (void)scratch3;
    *status = 0;
    HlDriverState &d = driver_state();
    d.mode = *mode;
    // The slots stay where they are; the result is ordered and cleaned.
    d.shift_mode = 0;
    d.overlap = 0.f;
    d.pass = 1;
    if (*step == 1) {
        d.offset = 0.f;
        if (load(d, labels, x, y, header) != 0) {
            *status = 1;
            return;
        }
        int st = 0;
        hl_load_contours(d, st);
        // More than 500 contours: the outline is left as it is.
        if (st != 0) {
            *status = 1;
            return;
        }
        hl_group_contours(d, st);
        if (st != 0) {
            *status = 1;
            return;
        }
        const int parts = d.part_count;
        // One part or none: the outline is unchanged.
        if (parts <= 1) return;
        hl_load_part(d, 1);
        for (int g = 2; g <= parts; ++g) {
            hl_load_slot(d, 1, st);
            if (st == 0) {
                hl_load_part(d, g);
                hl_load_slot(d, 2, st);
            }
            if (st == 0) hl_merge_step(d, st);
            if (st != 0) {
                *status = st;
                return;
            }
        }
        // Closing pass: every contour kept, cleaned and written out.
        d.mode = 1;
        hl_load_slot(d, 1, st);
        if (st == 0) {
            const int keep = d.n;
            d.n = 0;
            hl_load_slot(d, 2, st);
            d.n = keep;
        }
        if (st == 0) hl_merge_step(d, st);
        d.mode = *mode;
        if (st != 0) {
            *status = st;
            return;
        }
        write_back(d, labels, x, y, header);
        return;
    }
    if (*step == 2) {
        if (*substep == 1 || *substep == 2) {
            int st = 0;
            if (load(d, labels, x, y, header) != 0) {
                *status = 1;
                return;
            }
            if (*substep == 1) d.offset = 0.f;
            hl_load_slot(d, *substep, st);
            if (st != 0) *status = 1;
            return;
        }
        if (*substep == 3) {
            int st = 0;
            hl_merge_step(d, st);
            if (st != 0) {
                *status = 1;
                return;
            }
            write_back(d, labels, x, y, header);
        }
    }
}
