// Corner rounding of digitised, cubic and quadratic outlines.
#include "outline/rebuild/corner_rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "outline/fitting/fitting.h"
#include "outline/geometry/geometry.h"
#include "outline/rebuild/outline_rebuild.h"

namespace {

// Working storage of one rounding run: the output and the tangents.
struct RoundingWork {
    // Owns the one allocation behind out, t and kinds; those are views into it and are never freed
    // on their own. Copying the struct would free the block twice, so the passes take it by
    // pointer.
    void* block = nullptr;
    FilletOutput out;
    RoundingTangents t{};
    int16_t* kinds = nullptr;

    // Carves one zeroed block into eight float arrays followed by two int16_t arrays. The floats
    // come first so that both element types stay aligned. With capacity 1000 the block has 36000
    // bytes, labels start at byte 32000 and kinds at byte 34000. The output count is not set here;
    // the caller resets it before each pass.
    bool allocate(int capacity)
    {
        const size_t cap = static_cast<size_t>(capacity);
        block = std::calloc(cap, 2 * sizeof(int16_t) + 8 * sizeof(float));
        if (!block)
            return false;
        float* f = static_cast<float*>(block);
        out.x = f;
        out.y = f + cap;
        t.tx = f + 2 * cap;
        t.ty = f + 3 * cap;
        t.w = f + 4 * cap;
        t.ux = f + 5 * cap;
        t.uy = f + 6 * cap;
        t.len = f + 7 * cap;
        out.labels = reinterpret_cast<int16_t*>(f + 8 * cap);
        kinds = out.labels + cap;
        out.capacity = capacity;
        return true;
    }
    ~RoundingWork() { std::free(block); }
};

// first and last are 1-based and inclusive, as the contour header gives them, so array accesses
// subtract 1.
struct ContourInfo {
    int first = 0, last = 0, depth = 0;
    float orientation = 1.0f;  // sense, turned for inner contours
};

// Multiplies the sense by +1 at even depth and by -1 at odd depth. Sense -1 at depth 0 and sense
// +1 at depth 1 therefore both give -1, and the corner routines see one convention for outer and
// inner contours. Returns false when the contour cannot be read; the passes then leave it out of
// the output.
bool contour_info(const int16_t* khead, int c, ContourInfo* info)
{
    int sense = 0, status = 0;
    if (vdx4poi(khead, c, &sense, &info->depth, &info->first, &info->last, &status) != 0)
        return false;
    info->orientation = static_cast<float>(sense) * (info->depth % 2 == 0 ? 1.0f : -1.0f);
    return true;
}

// Appends the contour's start slot; closes it at the end with the position
// of the contour's last live output point.
int open_contour(FilletOutput* out, int label, float x, float y)
{
    add_point_limited(out, label, x, y);
    // The count after the append is the 1-based slot of the start point. The caller keeps it
    // because close_contour has to come back to it once the contour is complete.
    return out->count;
}

// The start point repeats the last point, and a fillet may have replaced that last corner, so the
// start can be placed only after the whole contour is out. Trailing points with labels up to 10
// are passed over because copy_back drops them. With slot 5, count 12 and a dropped point 12, slot
// 5 takes the position of point 11. If nothing live follows the start, it keeps its own position.
void close_contour(FilletOutput* out, int slot)
{
    int j = out->count;
    while (j > slot && out->labels[j - 1] <= 10)
        --j;
    out->labels[slot - 1] = 12;
    out->x[slot - 1] = out->x[j - 1];
    out->y[slot - 1] = out->y[j - 1];
}

// The label is passed separately from the 1-based point index i, so a caller can copy a marked
// corner without its mark.
void append_input(FilletOutput* out, const int16_t* labels, const float* x, const float* y,
                  int i, int label)
{
    add_point_limited(out, label, x[i - 1], y[i - 1]);
}

// Room for one more fillet (six points at least).
bool has_room(const FilletOutput& out) { return out.count + 6 < out.capacity; }

// Brings the point count and the coordinate ranges in the header in line with the arrays: x range
// in 12 and 13, y range in 14 and 15. It has to run after the last change to n.
void store_box(float* header, const int16_t* labels, const float* x, const float* y, int n)
{
    coord_minmax(labels, x, n, &header[12], &header[13]);
    coord_minmax(labels, y, n, &header[14], &header[15]);
    header[7] = static_cast<float>(n);
}

// Single corners: every marked corner (101..1000) becomes a fillet.
void single_corner_pass(const CornerRoundingParams& p, const int16_t* khead, int16_t* labels,
                        const float* x, const float* y, RoundingWork* work, int* status)
{
    FilletOutput& out = work->out;
    const int nc = khead_contour_count(khead);
    for (int c = 1; c <= nc; ++c) {
        ContourInfo ci;
        if (!contour_info(khead, c, &ci))
            continue;
        const int first = ci.first, last = ci.last;
        const int slot = open_contour(&out, labels[first - 1], x[first - 1], y[first - 1]);
        // With the start repeated at the end, such a contour has at most two distinct points and
        // no corner to round, so it is copied as it is. copy_back reduces its labels later.
        if (last - first <= 2) {
            for (int i = first + 1; i <= last; ++i)
                append_input(&out, labels, x, y, i, labels[i - 1]);
            close_contour(&out, slot);
            continue;
        }
        // Odd nesting depth uses the second entry of each radius pair, even depth the first.
        const int set = ci.depth % 2 == 0 ? 0 : 1;
        for (int i = first + 1; i <= last; ++i) {
            const int lab = labels[i - 1];
            // Pair marks above 1000 pass through with their full label here, so that copy_back can
            // turn them into the selection for the double-corner pass.
            if (lab < 101 || lab > 1000) {
                append_input(&out, labels, x, y, i, lab);
                continue;
            }
            // The mark selects the radius and its sign: label 113 gives +outer_radius[set], label
            // 213 gives -inner_radius[set].
            const float radius = lab <= 200 ? p.outer_radius[set] : -p.inner_radius[set];
            if (radius == 0.0f) {
                append_input(&out, labels, x, y, i, 13);
                continue;
            }
            // Running out of room does not end the pass. The status is set, this corner stays
            // sharp with its plain label (213 becomes 13), and the remaining contours are still
            // copied, so the output stays a complete outline.
            if (!has_room(out)) {
                *status = ROUNDING_NO_ROOM;
                append_input(&out, labels, x, y, i, lab % 100);
                continue;
            }
            // round_corner may use up points beyond the corner and reports the last one through k.
            // Continuing from k keeps the loop from appending those points again. On a non-zero
            // status i stays put and the corner is copied unrounded.
            int k = i, st = 0;
            round_corner(labels, x, y, &k, first, last, radius, work->t.tx, work->t.ty,
                         work->t.w, &out, slot, ci.orientation, p.merge_tolerance, &st);
            if (st != 0)
                append_input(&out, labels, x, y, i, lab % 100);
            else
                i = k;
        }
        close_contour(&out, slot);
    }
}

// Rounds one corner of a double corner on its own with the pair's radius.
void round_pair_corner(const CornerRoundingParams& p, int16_t* labels, const float* x,
                       const float* y, int k, const ContourInfo& ci, int slot, float radius,
                       RoundingWork* work, int* resume)
{
    // Turns a pair mark into the matching single mark, 1113 into 113 and 2213 into 213. It is
    // written back because round_corner reads the label from the array.
    const int lab = labels[k - 1] % 1000;
    labels[k - 1] = static_cast<int16_t>(lab);
    int kk = k, st = 0;
    round_corner(labels, x, y, &kk, ci.first, ci.last, lab < 201 ? radius : -radius,
                 work->t.tx, work->t.ty, work->t.w, &work->out, slot, ci.orientation,
                 p.merge_tolerance, &st);
    // A refused fillet leaves the corner as a plain point. The resume position is then the corner
    // itself, since nothing after it was used.
    if (st != 0) {
        append_input(&work->out, labels, x, y, k, lab % 100);
        kk = k;
    }
    *resume = kk;
}

// Double corners: every selected pair 1xxx, 2xxx becomes one arc when the
// circle touching the edge and both legs fits, else two fillets.
void double_corner_pass(const CornerRoundingParams& p, const int16_t* khead, int16_t* labels,
                        float* x, float* y, int n, RoundingWork* work, int* status)
{
    FilletOutput& out = work->out;
    const int nc = khead_contour_count(khead);
    for (int c = 1; c <= nc; ++c) {
        ContourInfo ci;
        if (!contour_info(khead, c, &ci))
            continue;
        const int first = ci.first, last = ci.last;
        // Reads through to the label array with a 1-based index, so it also sees labels changed
        // during the pass.
        auto L = [&](int q) { return static_cast<int>(labels[q - 1]); };
        // The main loop runs from first + 1 to last and expects the second corner right after the
        // first. With points 1 to 5, a first corner at 5 and a second at 2, the shift gives the
        // old order 2, 3, 4, 5, 2, which puts the pair at positions 4 and 5. The new start gets
        // label 12 and the same position as the new last point, so the contour stays closed.
        if (last - first > 2 && L(last) > 1000 && L(last) < 2000 && L(first + 1) > 2000) {
            // The pair straddles the start: the contour starts at its second corner instead.
            const int16_t second = labels[first];
            const float sx = x[first], sy = y[first];
            std::memmove(&labels[first - 1], &labels[first],
                         sizeof(int16_t) * static_cast<size_t>(last - first));
            std::memmove(&x[first - 1], &x[first], sizeof(float) * static_cast<size_t>(last - first));
            std::memmove(&y[first - 1], &y[first], sizeof(float) * static_cast<size_t>(last - first));
            labels[first - 1] = 12;
            labels[last - 1] = second;
            x[last - 1] = sx;
            y[last - 1] = sy;
            // The tangents are stored by point index, so the shift above makes them stale.
            rounding_tangents(n, labels, x, y, work->kinds, work->t);
        }
        const int slot = open_contour(&out, labels[first - 1], x[first - 1], y[first - 1]);
        if (last - first <= 2) {
            for (int i = first + 1; i <= last; ++i)
                append_input(&out, labels, x, y, i, labels[i - 1]);
            close_contour(&out, slot);
            continue;
        }
        for (int i = first + 1; i <= last; ++i) {
            const int lab = L(i);
            // Labels of lone corners were already reduced by lgron1vdx, so what remains above this
            // limit belongs to a pair.
            if (lab < 100) {
                append_input(&out, labels, x, y, i, lab);
                continue;
            }
            if (!has_room(out)) {
                *status = ROUNDING_NO_ROOM;
                append_input(&out, labels, x, y, i, lab % 100);
                continue;
            }
            int k = i, f = first, l = last;
            float radius = 0.0f, px = 0.0f, py = 0.0f;
            int32_t st = 0, not_applicable = 0;
            round_corner_pair(labels, x, y, &k, &f, &l, &radius, &px, &py, &p.dbl_overhang, &st,
                              &not_applicable);
            // No pair could be formed at this corner, so it loses its mark and stays sharp.
            if (not_applicable) {
                append_input(&out, labels, x, y, i, lab % 100);
                continue;
            }
            // After the last point the contour continues at first + 1, not at first, because first
            // repeats the last point.
            const int k1 = k >= last ? first + 1 : k + 1;
            if (p.dbl_factor < 1.0f) {
                // Again, with both corners moved outwards by the part of the radius that the
                // factor takes off; the first circle stands when that one does not fit.
                const float ax = x[k - 1], ay = y[k - 1], bx = x[k1 - 1], by = y[k1 - 1];
                const float r0 = radius, px0 = px, py0 = py;
                const int32_t st0 = st;
                // With radius 20 and factor 0.75 the corners are moved by 5 for the second try.
                const float d = radius * (1.0f - p.dbl_factor);
                int32_t st2 = 0;
                round_corner_pair(labels, x, y, &k, &f, &l, &radius, &px, &py, &d, &st2,
                                  &not_applicable);
                // The second try works on the corner coordinates in place. When it fails, both the
                // corners and the circle values must go back together, or the first circle would
                // be drawn against moved corners.
                if (st2 != 1) {
                    x[k - 1] = ax;
                    y[k - 1] = ay;
                    x[k1 - 1] = bx;
                    y[k1 - 1] = by;
                    radius = r0;
                    px = px0;
                    py = py0;
                    st = st0;
                } else {
                    st = st2;
                }
            }
            // Status 1 with a positive radius means a usable circle. round_double_corner then
            // replaces the pair by one arc and moves k to the last point it used, from where the
            // loop goes on.
            if (st == 1 && radius > 0.0f) {
                round_double_corner(p.dbl_factor, labels, x, y, &k, first, last, px, py, radius,
                                    &out, slot, ci.orientation, p.merge_tolerance);
                i = k;
                continue;
            }
            // Without a usable circle both corners get their own fillet with the pair's radius,
            // first k, then k1.
            int resume = k;
            round_pair_corner(p, labels, x, y, k, ci, slot, radius, work, &resume);
            // The loop resumes no earlier than k1, so the second corner is not handled twice, and
            // later if its fillet used up more points. When k is the last point, k1 has wrapped to
            // the front and the contour is finished.
            if (k1 > k && k1 <= last) {
                round_pair_corner(p, labels, x, y, k1, ci, slot, radius, work, &resume);
                i = resume < k1 ? k1 : resume;
            } else {
                i = last;
            }
        }
        close_contour(&out, slot);
    }
}

// Takes the output back into the outline: points with a label above 10,
// labels reduced to their kinds. With keep_pairs the double-corner marks
// become the selection.
int copy_back(const FilletOutput& out, int16_t* labels, float* x, float* y, int32_t* selection,
              bool keep_pairs)
{
    // Kept points are packed to the front in order. Label 1113 becomes 13 and, with keep_pairs,
    // its selection flag becomes 1; label 113 also becomes 13 but gets flag 0. The old selection
    // is overwritten, as its indices no longer fit the new points.
    int n = 0;
    for (int i = 0; i < out.count; ++i) {
        const int lab = out.labels[i];
        if (lab <= 10)
            continue;
        labels[n] = static_cast<int16_t>(lab % 100);
        x[n] = out.x[i];
        y[n] = out.y[i];
        selection[n] = keep_pairs && lab > 1000 ? 1 : 0;
        ++n;
    }
    return n;
}

}  // namespace

// Rounds a digitised outline in place, single corners first, then double corners. Mode 0 runs both
// passes, 1 the single pass, 2 the double pass. Outline, khead and selection are replaced after
// each pass. ROUNDING_NO_ROOM still leaves a complete outline in which some corners stayed sharp.
void lgron1vdx(const CornerRoundingParams& p, float* header, int16_t* khead, int khead_capacity,
               int16_t* labels, float* x, float* y, int32_t* selection, int capacity,
               int* status)
{
    *status = ROUNDING_OK;
    int n = static_cast<int>(header[7]);
    if (n <= 3 || n > capacity) {
        *status = ROUNDING_FAILED;
        return;
    }
    for (int i = 0; i < n; ++i)
        labels[i] = static_cast<int16_t>(labels[i] % 100);
    const int nc = khead_contour_count(khead);
    for (int c = 1; c <= nc; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, st = 0;
        // All contours are checked before any work: a sense of 0 would make the orientation 0, and
        // last beyond n would read past the outline.
        if (vdx4poi(khead, c, &sense, &depth, &first, &last, &st) != 0 || sense == 0 ||
            last > n) {
            *status = ROUNDING_FAILED;
            return;
        }
    }
    RoundingWork work;
    if (!work.allocate(capacity)) {
        *status = ROUNDING_FAILED;
        return;
    }
    // The limits are given squared. mark_rounding_corners takes them that way, while
    // mark_double_corners needs plain distances: 400 becomes 20. Negative values count as 0.
    const float dmin = std::sqrt(std::max(0.0f, p.dbl_min_dist2));
    const float dmax = std::sqrt(std::max(0.0f, p.dbl_max_dist2));

    if (p.mode == 0 || p.mode == 1) {
        rounding_tangents(n, labels, x, y, work.kinds, work.t);
        mark_rounding_corners(labels, x, y, n, khead, p.outer_radius, p.inner_radius, p.angles,
                              p.dbl_min_dist2, p.dbl_max_dist2, nullptr);
        // Unselected corners lose their marks before pairs are looked for.
        for (int i = 0; i < n; ++i)
            if (labels[i] > 100 && selection[i] == 0)
                labels[i] = static_cast<int16_t>(labels[i] % 100);
        // n, khead and the selection are handed over for change, so code after this call must use
        // the new n. On failure the marks are removed, leaving plain labels.
        if (mark_double_corners(&n, labels, x, y, khead, khead_capacity, selection, work.t,
                                work.kinds, dmin, dmax, p.angles) != 0) {
            for (int i = 0; i < n; ++i)
                labels[i] = static_cast<int16_t>(labels[i] % 100);
            *status = ROUNDING_FAILED;
            return;
        }
        work.out.count = 0;
        single_corner_pass(p, khead, labels, x, y, &work, status);
        n = copy_back(work.out, labels, x, y, selection, true);
        // Fillets change the point count, so the contour ranges in khead must be rebuilt before
        // the second pass reads them.
        make_khead_from_labels(labels, n, khead, khead_capacity);
    }
    if (p.mode == 0 || p.mode == 2) {
        // Tangents and marks are computed afresh, because the first pass may have replaced the
        // points and copy_back removed their marks.
        rounding_tangents(n, labels, x, y, work.kinds, work.t);
        mark_rounding_corners(labels, x, y, n, khead, p.outer_radius, p.inner_radius, p.angles,
                              p.dbl_min_dist2, p.dbl_max_dist2, nullptr);
        if (mark_double_corners(&n, labels, x, y, khead, khead_capacity, selection, work.t,
                                work.kinds, dmin, dmax, p.angles) != 0) {
            for (int i = 0; i < n; ++i)
                labels[i] = static_cast<int16_t>(labels[i] % 100);
            *status = ROUNDING_FAILED;
            // In mode 0 the single pass has already changed the outline by now, so the header is
            // brought up to date even on failure.
            store_box(header, labels, x, y, n);
            return;
        }
        // Single-corner marks are dropped here, so this pass rounds pairs alone.
        for (int i = 0; i < n; ++i)
            if (labels[i] > 100 && labels[i] < 1000)
                labels[i] = static_cast<int16_t>(labels[i] % 100);
        const int nc2 = khead_contour_count(khead);
        for (int c = 1; c <= nc2; ++c) {
            ContourInfo ci;
            if (!contour_info(khead, c, &ci))
                continue;
            // A pair stays marked when at least one of its two corners is selected. The neighbour
            // of the last point is first + 1: with points 1 to 5, i = 5 is checked against j = 2.
            for (int i = ci.first + 1; i <= ci.last; ++i) {
                const int j = i >= ci.last ? ci.first + 1 : i + 1;
                if (labels[i - 1] > 1000 && labels[i - 1] < 2000 && labels[j - 1] > 2000 &&
                    selection[i - 1] == 0 && selection[j - 1] == 0) {
                    labels[i - 1] = static_cast<int16_t>(labels[i - 1] % 100);
                    labels[j - 1] = static_cast<int16_t>(labels[j - 1] % 100);
                }
            }
        }
        work.out.count = 0;
        double_corner_pass(p, khead, labels, x, y, n, &work, status);
        n = copy_back(work.out, labels, x, y, selection, false);
        // Points closer than merge_tolerance are merged before the header is built, since this
        // changes n again.
        remove_double_points(&n, labels, x, y, p.merge_tolerance);
        make_khead_from_labels(labels, n, khead, khead_capacity);
    }
    store_box(header, labels, x, y, n);
}

namespace {

enum class RoundForm { Cubic, Quadratic };

// Rounds curves by way of their digitised form: the outline is digitised, lgron1vdx rounds the
// digitised points, and the curves are rebuilt from the digitised outline before and after
// rounding together with the old curves. The caller's arrays are written at the very end, so they
// stay unchanged on failure. khead is not changed, and of the header only the count in header[7].
void round_and_rebuild(RoundForm form, const CornerRoundingParams& p, float* header,
                       const int16_t* khead, int16_t* labels, float* x, float* y,
                       const int32_t* selection, int capacity, int* status)
{
    const bool cubic = form == RoundForm::Cubic;
    const char* name = cubic ? "lgron1be" : "lgron1qq";
    // Does nothing unless debug is 99 and a writer is set.
    auto dump = [&](const char* file, int count, const int16_t* l, const float* px,
                    const float* py) {
        if (p.debug == 99 && p.debug_writer)
            p.debug_writer(p.debug_context, file, count, l, px, py);
    };
    *status = ROUNDING_OK;
    const int n = static_cast<int>(header[7]);
    const int nc = khead_contour_count(khead);
    if (n < 1 || n > capacity || capacity < 1) {
        *status = ROUNDING_FAILED;
        return;
    }
    dump(cubic ? "beold.be" : "qqold.qq", n, labels, x, y);
    const size_t cap = static_cast<size_t>(capacity);
    // Size of both header copies in words, 20 for three contours. It is also the limit given to
    // fkhvdx and lgron1vdx.
    const int kwords = 6 * nc + 2;
    int16_t* bl = static_cast<int16_t*>(std::malloc(cap * sizeof(int16_t)));
    float* bx = static_cast<float*>(std::malloc(cap * sizeof(float)));
    float* by = static_cast<float*>(std::malloc(cap * sizeof(float)));
    int16_t* vl = static_cast<int16_t*>(std::malloc(cap * sizeof(int16_t)));
    float* vx = static_cast<float*>(std::malloc(cap * sizeof(float)));
    float* vy = static_cast<float*>(std::malloc(cap * sizeof(float)));
    int32_t* sel = static_cast<int32_t*>(std::calloc(cap, sizeof(int32_t)));
    int16_t* ol = static_cast<int16_t*>(std::malloc(cap * sizeof(int16_t)));
    float* ox = static_cast<float*>(std::malloc(cap * sizeof(float)));
    float* oy = static_cast<float*>(std::malloc(cap * sizeof(float)));
    int16_t* vkhead = static_cast<int16_t*>(std::calloc(static_cast<size_t>(kwords), 2));
    int16_t* bkhead = static_cast<int16_t*>(std::calloc(static_cast<size_t>(kwords), 2));
    outline_copy* old_digs = nullptr;
    // Captures by reference, so it also frees old_digs when that is set later. Each exit after the
    // allocations has to call it.
    auto release = [&]() {
        std::free(bl);
        std::free(bx);
        std::free(by);
        std::free(vl);
        std::free(vx);
        std::free(vy);
        std::free(sel);
        std::free(ol);
        std::free(ox);
        std::free(oy);
        std::free(vkhead);
        std::free(bkhead);
        free_outline_copy(&old_digs);
    };
    if (!bl || !bx || !by || !vl || !vx || !vy || !sel || !ol || !ox || !oy || !vkhead ||
        !bkhead) {
        outline_message("<%s> malloc failed", name);
        release();
        *status = ROUNDING_FAILED;
        return;
    }
    // Work on a copy: the caller's outline stays as it was until the rebuild succeeded.
    std::memcpy(bkhead, khead, static_cast<size_t>(kwords) * sizeof(int16_t));
    std::memcpy(bx, x, static_cast<size_t>(n) * sizeof(float));
    std::memcpy(by, y, static_cast<size_t>(n) * sizeof(float));
    // Beyond the first point, label 15 is treated as 13 for the conversion. The change is made in
    // the copy, so the caller's labels keep it on failure.
    for (int i = 0; i < n; ++i)
        bl[i] = i > 0 && labels[i] == 15 ? 13 : labels[i];

    int vn = 0, st = 0;
    if (form == RoundForm::Cubic) {
        // The digitiser tidies the copy's sections in place: the tidied copy is the old
        // outline of the rebuild.
        be_to_vdx(bkhead, 1.0f, bl, bx, by, vl, vx, vy, capacity, &vn, &st);
    } else {
        st = qq_to_vdx_outline(bl, bx, by, n, bkhead, vl, vx, vy, &vn, capacity);
    }
    if (st != 0 || vn < 1) {
        outline_message("<%s> conversion failed", name);
        release();
        *status = ROUNDING_FAILED;
        return;
    }
    dump("vdxold.vdx", vn, vl, vx, vy);
    int kst = 0;
    fkhvdx(vl, vx, vy, vn, vkhead, kwords, &kst);
    float vheader[17];
    std::memcpy(vheader, header, sizeof(vheader));
    vheader[7] = static_cast<float>(vn);
    // The rebuild works on old and new contours together, so a digitised outline with a different
    // number of contours is refused.
    if (kst != 0 || khead_contour_count(vkhead) != nc) {
        outline_message("<%s> conversion failed", name);
        release();
        *status = ROUNDING_FAILED;
        return;
    }

    // The selection goes to the digitised points that lie exactly on a selected point.
    {
        struct Spot {
            float x, y;
        };
        Spot* spots = static_cast<Spot*>(std::malloc(static_cast<size_t>(n) * sizeof(Spot)));
        if (!spots) {
            outline_message("<%s> malloc failed", name);
            release();
            *status = ROUNDING_FAILED;
            return;
        }
        // Orders by x, then y. The sort and the binary search must use the same order.
        auto before = [](const Spot& a, const Spot& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        };
        int ns = 0;
        for (int i = 0; i < n; ++i)
            if (selection[i] != 0)
                spots[ns++] = Spot{x[i], y[i]};
        std::sort(spots, spots + ns, before);
        // Compares positions exactly, without tolerance. With (10, 5) and (10, 9) selected, a
        // digitised point (10, 9) is marked, while (10, 7) also lands on (10, 9) in the search but
        // fails the equality test. Digitised points sharing a selected position, such as a
        // contour's start and end, are all marked. The positions come from the caller's x and y,
        // not from the copy that the cubic conversion may have altered.
        for (int j = 0; j < vn; ++j) {
            const Spot v{vx[j], vy[j]};
            const Spot* at = std::lower_bound(spots, spots + ns, v, before);
            sel[j] = at != spots + ns && at->x == v.x && at->y == v.y ? 1 : 0;
        }
        std::free(spots);
    }
    if (p.exclude == 1)
        clear_covered_point_marks(vkhead, vl, vx, vy, sel);

    // Keeps the digitised outline as it was before lgron1vdx overwrites vl, vx, vy and vkhead; the
    // rebuild needs both states.
    old_digs = new_outline_copy(0, vn, vl, vx, vy, vkhead, vheader);
    if (!old_digs) {
        outline_message("<%s> malloc failed", name);
        release();
        *status = ROUNDING_FAILED;
        return;
    }
    int vst = 0;
    // The new point count comes back in vheader[7], which is why vheader had to carry vn
    // beforehand.
    lgron1vdx(p, vheader, vkhead, kwords, vl, vx, vy, sel, capacity, &vst);
    const int new_n = static_cast<int>(vheader[7]);
    dump("vdxnew.vdx", new_n, vl, vx, vy);

    RebuildOutline od{old_digs->count, old_digs->khead, old_digs->labels, old_digs->x,
                      old_digs->y};
    RebuildOutline nd{new_n, vkhead, vl, vx, vy};
    RebuildOutline ob{n, bkhead, bl, bx, by};
    RebuildTarget target;
    target.labels = ol;
    target.x = ox;
    target.y = oy;
    target.capacity = capacity;
    // A rounding status other than zero, lack of room included, skips the rebuild and ends in the
    // common failure branch. A partly rounded outline is thus never handed to the caller.
    int bst = vst;
    if (bst == 0) {
        if (form == RoundForm::Cubic)
            backtobe(od, nd, ob, &target, p.refit_tolerance, &bst);
        else
            backqq(od, nd, ob, &target, p.refit_tolerance, &bst);
    }
    if (bst != 0 || target.n < 1) {
        outline_message(cubic ? "<lgron1be> backbe failed" : "<lgron1qq> backqq failed");
        release();
        *status = ROUNDING_FAILED;
        return;
    }
    // First write to the caller's arrays. target.capacity equals capacity, so the result fits
    // them.
    std::memcpy(labels, ol, static_cast<size_t>(target.n) * sizeof(int16_t));
    std::memcpy(x, ox, static_cast<size_t>(target.n) * sizeof(float));
    std::memcpy(y, oy, static_cast<size_t>(target.n) * sizeof(float));
    header[7] = static_cast<float>(target.n);
    dump(cubic ? "benew.be" : "qqnew.qq", target.n, labels, x, y);
    release();
}

}  // namespace

// selection has one flag per input point and is not changed. capacity bounds the digitised outline
// as well as the input and the result, so it must leave room for the denser digitised points.
void lgron1be(const CornerRoundingParams& p, float* header, const int16_t* khead,
              int16_t* labels, float* x, float* y, const int32_t* selection, int capacity,
              int* status)
{
    round_and_rebuild(RoundForm::Cubic, p, header, khead, labels, x, y, selection, capacity,
                      status);
}

void lgron1qq(const CornerRoundingParams& p, float* header, const int16_t* khead,
              int16_t* labels, float* x, float* y, const int32_t* selection, int capacity,
              int* status)
{
    round_and_rebuild(RoundForm::Quadratic, p, header, khead, labels, x, y, selection, capacity,
                      status);
}
