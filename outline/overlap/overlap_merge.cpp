// Overlap merge driver: loads an outline into the working set, divides its
// contours into parts (chains of nested contours whose boxes do not overlap)
// and merges the parts one after the other into their union.
#include "outline/overlap/overlap.h"

#include "outline/overlap/overlap_engine.h"

#include <algorithm>

using namespace tov;

namespace {

// How far a union's outline may lie from the boundary of its input's region
// (units).
constexpr double kUnionTolerance = 50.0;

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

// Moves the points of the working set for the nudge-th try: none for the
// first; then every contour by its own few hundredths of a unit; then every
// point by its own.
void nudge_points(HlDriverState &d, int nudge) {
    if (nudge == 0) return;
    int contour = 0;
    for (int i = 0; i < d.n; ++i) {
        if (d.labels[i] == 12) ++contour;
        const int k = nudge == 1 ? contour : i;
        d.x[i] += 0.013f * static_cast<float>(k % 7 + 1) - 0.052f;
        d.y[i] += 0.017f * static_cast<float>((k * 3) % 5 + 1) - 0.051f;
    }
    // Contours stay closed on their starts.
    for (int i = 0, first = 0; i < d.n; ++i) {
        if (d.labels[i] == 12) first = i;
        const bool last = i + 1 == d.n || d.labels[i + 1] == 12;
        if (last && i > first && nudge == 2) {
            d.x[i] = d.x[first];
            d.y[i] = d.y[first];
        }
    }
}

// A result contour that crosses itself in a twist thinner than the rounding
// of its points (a loop turning against it) is cut there and the twist
// dropped, where the outline that gives passes the checks of a result; the
// points the cut adds go on the whole-unit grid of the result. true when the
// result was cut (it has then passed the union check).
bool untwist_result(HlDriverState &d, int in_n, const int16_t *in_labels, const float *in_x,
                    const float *in_y) {
    std::vector<int16_t> &l = d.out_labels;
    std::vector<float> &x = d.out_x, &y = d.out_y;
    std::copy(d.labels.begin(), d.labels.begin() + d.n, l.begin());
    std::copy(d.x.begin(), d.x.begin() + d.n, x.begin());
    std::copy(d.y.begin(), d.y.begin() + d.n, y.begin());
    int n = d.n;
    bool changed = false;
    if (untangle_outline_along_turn(HlDriverState::kMaxPoints, n, l.data(), x.data(), y.data(),
                                    changed) != 0 ||
        !changed)
        return false;
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = static_cast<float>(nint_f32(x[static_cast<std::size_t>(i)]));
        y[static_cast<std::size_t>(i)] = static_cast<float>(nint_f32(y[static_cast<std::size_t>(i)]));
    }
    if (result_contours_overlap(d.check, n, l.data(), x.data(), y.data()) ||
        !union_covers_input(in_n, in_labels, in_x, in_y, n, l.data(), x.data(), y.data(),
                            kUnionTolerance))
        return false;
    d.labels.swap(l);
    d.x.swap(x);
    d.y.swap(y);
    d.n = n;
    return true;
}

// The union of step 1 on the loaded working set, merging the parts from the
// first to the last or (reversed) from the last to the first. 0 when the
// working set holds the result to write back (d.n < 0: the outline stays as
// it came); 2 when the outline has too many contours; 1 when the union fails.
// untangled tells whether some contour crossed or touched itself.
int union_step(HlDriverState &d, int mode, bool reversed, bool &untangled) {
    d.offset = 0.f;
    // Contours that cross themselves become loops that do not.
    untangled = false;
    int st = 0;
    // The contours as they came (in the result arrays, free until the
    // first combination), for the loops' refinement.
    const int before_n = d.n;
    std::copy(d.labels.begin(), d.labels.begin() + d.n, d.out_labels.begin());
    std::copy(d.x.begin(), d.x.begin() + d.n, d.out_x.begin());
    std::copy(d.y.begin(), d.y.begin() + d.n, d.out_y.begin());
    hl_untangle_contours(d, untangled, st);
    if (st != 0) return 1;
    if (untangled) hl_refine_working_points(d, before_n, d.out_labels, d.out_x, d.out_y);
    hl_load_contours(d, st);
    // More than 500 contours: the outline is left as it is.
    if (st != 0) return 2;
    hl_group_contours(d, st);
    if (st != 0) return 1;
    const int parts = d.part_count;
    // One part or none: the outline is unchanged, apart from the loops of
    // contours that crossed themselves.
    if (parts <= 1) {
        if (!untangled) d.n = -1;
        return 0;
    }
    auto part = [&](int turn) { return reversed ? parts + 1 - turn : turn; };
    hl_load_part(d, part(1), 1);
    for (int g = 2; g <= parts; ++g) {
        hl_load_slot(d, 1, st);
        if (st == 0) {
            hl_load_part(d, part(g), g);
            hl_load_slot(d, 2, st);
        }
        if (st == 0) hl_merge_step(d, st);
        if (st != 0) return 1;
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
    d.last_step = true;
    if (st == 0) hl_merge_step(d, st);
    d.last_step = false;
    d.mode = mode;
    return st != 0 ? 1 : 0;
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
        // A union that fails on input in a degenerate position (contours
        // that meet in single points or along near-coincident edges, several
        // parts meeting in one place) is tried again with the parts merged
        // in the other order, and with the points moved by hundredths of a
        // unit, far below the whole units of the result. A union whose
        // region is not the input's fails too; when every try fails the
        // outline stays as it came.
        const int count = header[7] >= 0.f && header[7] <= 2.0e9f
                              ? static_cast<int>(header[7]) : 0;
        for (int attempt = 0; attempt < 6; ++attempt) {
            const int nudge = attempt / 2;
            const bool reversed = attempt % 2 == 1;
            d.mode = *mode;
            if (load(d, labels, x, y, header) != 0) {
                *status = 1;
                return;
            }
            nudge_points(d, nudge);
            bool untangled = false;
            const int st = union_step(d, *mode, reversed, untangled);
            // An outline that needed work on the first try needs it on the
            // others: one left as it came is no result there.
            const bool unchanged = d.n < 0;
            if (st == 0 && unchanged && attempt > 0) {
                *status = 1;
                continue;
            }
            // The unions that come out wrong are those of contours that
            // cross themselves (cut into loops first): theirs are checked.
            const bool check = st == 0 && !unchanged && *mode == 3 && untangled;
            const bool untwisted = check && untwist_result(d, count, labels, x, y);
            if (st == 0 && (!check || untwisted ||
                            union_covers_input(count, labels, x, y, d.n, d.labels.data(),
                                               d.x.data(), d.y.data(), kUnionTolerance))) {
                if (d.n >= 0) write_back(d, labels, x, y, header);
                *status = 0;
                return;
            }
            *status = 1;
            if (st == 2) return; // more contours than the merge takes
            // One part: the order does not matter.
            if (d.part_count <= 1 && !reversed) ++attempt;
        }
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
