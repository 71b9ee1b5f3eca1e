// The two-outline entry of the overlap engine: two outlines held one after the other in the
// same arrays are loaded as the engine's two sets and combined.
#include "outline/overlap/overlap.h"

#include "outline/overlap/overlap_engine.h"

#include <algorithm>
#include <cmath>

using namespace tov;

namespace {

// One static state, built on the first call and refilled by later ones, so two calls must not run
// at the same time.
HlDriverState& two_outline_state()
{
    static HlDriverState state;
    return state;
}

} // namespace

void combine_two_outlines(int mode, int capacity, int* count, int16_t* labels, float* x,
                          float* y, int m, int* status)
{
    *status = 0;
    const int total = *count;
    // m is the 1-based number of the second outline's first point: m = 5 puts points 0 to 3 in set
    // 1, and m = 1 leaves set 1 empty.
    const int n1 = m - 1;
    if (n1 < 0 || n1 > total || total > HlDriverState::kMaxPoints ||
        total - n1 > HlDriverState::kMaxPoints) {
        *status = 20;
        return;
    }
    for (int i = 0; i < total; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            *status = 20;
            return;
        }
    HlDriverState& d = two_outline_state();
    d.mode = mode;
    auto load = [&](int from, int n) {
        std::copy(labels + from, labels + from + n, d.labels.begin());
        std::copy(x + from, x + from + n, d.x.begin());
        std::copy(y + from, y + from + n, d.y.begin());
        d.n = n;
    };
    hl_refinement_clear_ran_out();
    int st = 0;
    load(0, n1);
    hl_load_slot(d, 1, st);
    if (st == 0) {
        // Reuses the arrays that held the first outline, so slot 1 has to be loaded before this.
        load(n1, total - n1);
        hl_load_slot(d, 2, st);
    }
    if (st != 0) {
        *status = 20;
        return;
    }
    hl_merge_step(d, st);
    // Checked before copying back: on a failure the caller's points and count stay as they were.
    if (st != 0 || d.n > capacity || hl_refinement_ran_out()) {
        *status = 22;
        return;
    }
    std::copy(d.labels.begin(), d.labels.begin() + d.n, labels);
    std::copy(d.x.begin(), d.x.begin() + d.n, x);
    std::copy(d.y.begin(), d.y.begin() + d.n, y);
    *count = d.n;
}
