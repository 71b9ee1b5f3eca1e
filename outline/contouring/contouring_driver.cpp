// The contouring drivers: the per-contour offset pass and lgcn.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The widest fold that the contouring takes out of an offset outline.
constexpr float kFoldWidth = 0.05f;

// The per-contour clean-up after the offset: the corner and curve marks of the offset turn
// back into plain labels.
void unmark_offset_labels(int16_t* labels, int first, int last)
{
    int p = first;
#if defined(__SSE2__)
    // Eight labels at a time, each lane mapped as below.
    const auto is = [](__m128i v, int16_t l) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(l)); };
    const auto put = [](__m128i v, __m128i where, int16_t l) {
        return _mm_or_si128(_mm_andnot_si128(where, v), _mm_and_si128(where, _mm_set1_epi16(l)));
    };
    for (; p + 7 <= last; p += 8) {
        __m128i* at = reinterpret_cast<__m128i*>(labels + p - 1);
        __m128i v = _mm_loadu_si128(at);
        v = put(v, is(v, 1013), 13);
        v = put(v, _mm_or_si128(is(v, 10014), is(v, 1014)), 14);
        v = put(v, is(v, 1015), 15);
        _mm_storeu_si128(at, v);
    }
#endif
    for (; p <= last; ++p) {
        int16_t& l = labels[p - 1];
        if (l == 1013)
            l = 13;
        else if (l == 10014 || l == 1014)
            l = 14;
        else if (l == 1015)
            l = 15;
    }
}

int sense_of(float rotation)
{
    return rotation >= 0.0f ? 1 : -1;
}

// The per-contour pass shared by lgcn_contours and offset_contours. With `marks`, the
// marked curve points (10014) of each offset contour become plain curve points and their
// positions are appended to the list (status 1 when it is full).
void offset_contour_pass(int capacity, int* count, int16_t* labels, float* x, float* y,
                         float* const work[9], int contour_count, int16_t* khead,
                         int khead_capacity, const int32_t* depths, int32_t* starts,
                         marked_point_list* marks, int* status)
{
    *status = 0;
    for (int n = 1; n <= contour_count; ++n)
        starts[n - 1] = *count + 1;
    const contouring_settings& cs = contour_common;
    // Kept from one contour to the next for its room.
    static thread_local offset_source_contour source;
    set_offset_source_outline(&source, *count, labels, x, y);
    int shift = 0, pieces = 0;
    bool emptied = false;
    for (int n = 1; n <= contour_count; ++n) {
        if (n > 1) {
            if (pieces > 1)
                shift += pieces - 1;
            if (emptied)
                shift -= 1;
        }
        pieces = 0;
        emptied = false;
        int sense = 0, depth = 0, first = 0, last = -1, st = 0;
        vdx4poi(khead, n + shift, &sense, &depth, &first, &last, &st);
        if (st != 0)
            break;  // the header holds no further contour
        starts[n - 1] = first;
        const bool closed = last - first > 2 && x[last - 1] == x[first - 1] &&
                            y[last - 1] == y[first - 1];
        if (closed) {
            const float side = (depths[n - 1] % 2 == 0) ? 1.0f : -1.0f;
            if (cs.offset_sign * side < 0.0f)
                drop_small_contour(count, labels, x, y, work[0], work[1], work[2], first, &last);
            if (last >= first) {
                float rotation = 1.0f;
                int rst = 0;
                contour_rotation(labels, x, y, first, last, &rotation, &rst);
                // The contour as it was, for the clean-up of its offset.
                set_offset_source_contour(&source, labels, x, y, first, last);
                if (cs.offset_x != 0.0f || cs.offset_y != 0.0f) {
                    offset_contour_points(capacity, count, labels, x, y, work[0], work[1],
                                          work[2], work[3], work[4], work[5], first, &last,
                                          rotation, side, status);
                    if (*status != 0)
                        return;
                    if (marks != nullptr) {
                        for (int q = first; q <= last; ++q) {
                            if (labels[q - 1] != 10014)
                                continue;
                            labels[q - 1] = 14;
                            if (marks->count >= kMarkedPointCapacity) {
                                *status = 1;
                                return;
                            }
                            marks->x[marks->count] = x[q - 1];
                            marks->y[marks->count] = y[q - 1];
                            ++marks->count;
                        }
                    }
                    remove_coincident_points(&first, &last, count, x, y, labels, work[6],
                                             work[7], work[8], cs.corner_merge_distance,
                                             cs.point_merge_distance);
                }
                if (last >= first) {
                    unmark_curve_points(labels, first, last);
                    clean_offset_contour(capacity, count, labels, x, y, work, sense_of(rotation),
                                         depths[n - 1], first, &last, &pieces, status, &source);
                    if (*status != 0)
                        return;
                }
                if (last >= first)
                    unmark_offset_labels(labels, first, last);
            }
            emptied = last < first;
        }
        if (make_khead_from_labels(labels, *count, khead, khead_capacity) != 0) {
            *status = 1;
            return;
        }
    }
}

} // namespace

marked_point_list marked_points;

void marked_points_reset()
{
    marked_points.count = 0;
}

void lgcn_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                   float* const work[9], int contour_count, int16_t* khead, int khead_capacity,
                   const int32_t* depths, int32_t* starts, int* status)
{
    offset_contour_pass(capacity, count, labels, x, y, work, contour_count, khead,
                        khead_capacity, depths, starts, nullptr, status);
}

void offset_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                     float* const work[9], int contour_count, int16_t* khead, int khead_capacity,
                     const int32_t* depths, int32_t* starts, int* status)
{
    offset_contour_pass(capacity, count, labels, x, y, work, contour_count, khead,
                        khead_capacity, depths, starts, &marked_points, status);
}

void finish_offset_outline(int* count, int16_t* labels, float* x, float* y)
{
    // Tangent points between straight lines become corners, points on straight runs go,
    // tiny contours go.
    // The start list, kept for its room (each pass reads only what it lists).
    static thread_local std::vector<int> starts(1000);
    int st = 0, open = 0;
    tangent_runs_to_corners(labels, *count, 1000, starts.data(), &st);
    remove_flat_points(count, x, y, labels, 1000, starts.data(), &st);
    remove_tiny_contours(labels, x, y, count, &open);
}

void unmark_curve_points(int16_t* labels, int first, int last)
{
    int p = first;
#if defined(__SSE2__)
    const __m128i marked = _mm_set1_epi16(10014), plain = _mm_set1_epi16(14);
    for (; p + 7 <= last; p += 8) {
        __m128i* at = reinterpret_cast<__m128i*>(labels + p - 1);
        const __m128i v = _mm_loadu_si128(at);
        const __m128i where = _mm_cmpeq_epi16(v, marked);
        _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(where, v), _mm_and_si128(where, plain)));
    }
#endif
    for (; p <= last; ++p)
        if (labels[p - 1] == 10014)
            labels[p - 1] = 14;
}

void mark_listed_curve_points(int n, int16_t* labels, const float* x, const float* y)
{
    for (int p = 0; p < n; ++p) {
        if (labels[p] != 14)
            continue;
        for (int k = 0; k < marked_points.count; ++k) {
            float d = 0.0f, ux = 0.0f, uy = 0.0f;
            unit_vector(x[p], y[p], marked_points.x[k], marked_points.y[k], &d, &ux, &uy);
            if (d < 1.0f)
                labels[p] = 10014;
        }
    }
}

namespace {

// The merge group by group unites each outer contour with what follows it
// and takes the result as it comes: a piece of an offset that crosses
// itself, or a counter left ahead of every outer contour (in the order the
// cutting left them), can leave contours that cross. In that order (unite)
// the outline is united once more as a whole. Where that is not done, fails
// or still leaves a crossing, the merged outline stays, its folds out and
// each contour cut where it crosses or touches itself into the loops of the
// region it winds. Returns 1, the outline in any state, where a contour still
// crosses itself; else 0 with *count updated.
int settle_merged_crossings(int capacity, int* count, int16_t* labels, float* x, float* y,
                            bool unite)
{
    int n = *count;
    if (!tov::outline_contours_cross(n, labels, x, y))
        return 0;
    const std::vector<int16_t> merged_labels(labels, labels + n);
    const std::vector<float> merged_x(x, x + n), merged_y(y, y + n);
    int st = 1;
    if (unite)
        unite_grown_outline(capacity, &n, labels, x, y, &st);
    if (st == 0 && !tov::outline_contours_cross(n, labels, x, y)) {
        *count = n;
        return 0;
    }
    n = static_cast<int>(merged_labels.size());
    std::copy(merged_labels.begin(), merged_labels.end(), labels);
    std::copy(merged_x.begin(), merged_x.end(), x);
    std::copy(merged_y.begin(), merged_y.end(), y);
    // Cutting puts points where the contour crossed, which may leave a fold
    // or a crossing of its own: a few rounds settle it.
    for (int pass = 0; pass < 4 && tov::some_contour_crosses_itself(n, labels, x, y); ++pass) {
        tov::drop_contour_folds(n, labels, x, y, 1.0f);
        bool cut = false;
        if (tov::untangle_outline_along_turn(std::min(capacity, 10000), n, labels, x, y, cut,
                                             0.5f) != 0 ||
            !cut)
            break;
    }
    *count = n;
    return n > 0 && !tov::some_contour_crosses_itself(n, labels, x, y) ? 0 : 1;
}

// How near (units) to another side of its contour the tip of a fold is
// looked for by corner_side_crosses_near_it.
constexpr double kCornerContact = 0.5;

// Whether some contour of the outline (n points) has a corner where its
// sides turn back by more than three quarters of a half turn (the tip of a
// fold) that lies within kCornerContact of another of its sides, read as a
// chord, while one of the corner's own sides crosses that chord cleanly (the
// ends of each strictly on either hand of the other's line). The untangling
// reads such a place as a contact reaching the corner, not as a crossing,
// though the contour passes through its other side there: the mouth of a
// slit that the offset grew shut, whose tip folds back a unit across the
// edge beside it.
bool corner_side_crosses_near_it(int n, const int16_t* labels, const float* x, const float* y)
{
    const auto hand = [&](int a, int b, double px, double py) {
        return (static_cast<double>(x[b]) - x[a]) * (py - y[a]) -
               (static_cast<double>(y[b]) - y[a]) * (px - x[a]);
    };
    const auto cross = [&](int a, int b, int c, int d) {
        return hand(a, b, x[c], y[c]) * hand(a, b, x[d], y[d]) < 0.0 &&
               hand(c, d, x[a], y[a]) * hand(c, d, x[b], y[b]) < 0.0;
    };
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && labels[j] != 12)
            ++j;
        const int last = j - 1; // repeats point i
        const int m = last - i;  // sides
        if (m >= 4 && x[last] == x[i] && y[last] == y[i]) {
            for (int pc = i; pc < last; ++pc) {
                if (labels[pc] != 12 && labels[pc] != 13)
                    continue;
                const int pb = pc == i ? last - 1 : pc - 1, pa = pc + 1 == last ? i : pc + 1;
                // Only the tip of a fold.
                const double ix = static_cast<double>(x[pc]) - x[pb];
                const double iy = static_cast<double>(y[pc]) - y[pb];
                const double ox = static_cast<double>(x[pa]) - x[pc];
                const double oy = static_cast<double>(y[pa]) - y[pc];
                const double dot = ix * ox + iy * oy;
                if (!(dot < 0.0 && dot * dot > 0.5 * (ix * ix + iy * iy) * (ox * ox + oy * oy)))
                    continue;
                const float cx = x[pc], cy = y[pc];
                const float reach = static_cast<float>(kCornerContact);
                for (int a = i; a < last; ++a) {
                    const int b = a + 1 == last ? i : a + 1;
                    // Most sides lie plainly beyond the reach of the corner.
                    if (cx < std::min(x[a], x[b]) - reach || cx > std::max(x[a], x[b]) + reach ||
                        cy < std::min(y[a], y[b]) - reach || cy > std::max(y[a], y[b]) + reach)
                        continue;
                    // The corner's own sides and those that meet them at a
                    // point are passed over.
                    if (a == pb || a == pc || a == pa || b == pb || b == pc || b == pa)
                        continue;
                    const double dx = static_cast<double>(x[b]) - x[a];
                    const double dy = static_cast<double>(y[b]) - y[a];
                    const double len2 = dx * dx + dy * dy;
                    if (!(len2 > 0.0))
                        continue;
                    const double t = ((x[pc] - static_cast<double>(x[a])) * dx +
                                      (y[pc] - static_cast<double>(y[a])) * dy) /
                                     len2;
                    if (t <= 0.0 || t >= 1.0 ||
                        std::fabs(hand(a, b, x[pc], y[pc])) > kCornerContact * std::sqrt(len2))
                        continue;
                    if (cross(a, b, pc, pa) || cross(a, b, pb, pc))
                        return true;
                }
            }
        }
        i = j;
    }
    return false;
}

// Whether a hole of the contour table (an entry at an odd level) comes after
// an outer contour (the nearest entry at an even level before it) that turns
// as the largest contour does but cannot hold it: the hole's box reaches out
// of the contour's, or the middle of the hole's first side lies outside it.
// The merge of the offsets takes the holes after an outer contour as that
// contour's, and would fill this one. (A hole after a contour turning against
// the largest, a counter the nesting reads at an even depth, the merge
// settles itself; one before every outer contour is in no group.) An entry
// whose offset fell into pieces is read by its largest piece.
bool hole_after_an_outer_contour_not_its_own(int count, const int16_t* labels, const float* x,
                                             const float* y, int contours,
                                             const int32_t* levels, const int32_t* starts)
{
    if (std::none_of(levels, levels + contours, [](int32_t level) { return (level & 1) != 0; }))
        return false;
    struct Ring {
        int first = 0, end = 0; // points first .. end - 1 (from 1), the last repeating the first
        double area2 = 0.0;     // twice the signed area of its polygon
        float box[4] = {0, 0, 0, 0};
        bool present = false;
    };
    // The largest closed piece of each entry, and the largest of all.
    std::vector<Ring> rings(static_cast<std::size_t>(contours));
    double largest = 0.0;
    for (int k = 1; k <= contours; ++k) {
        Ring& r = rings[static_cast<std::size_t>(k - 1)];
        const int first = starts[k - 1];
        const int end = std::min(k < contours ? starts[k] : count + 1, count + 1);
        for (int p = std::max(first, 1); p < end;) {
            int e = p + 1;
            while (e < end && labels[e - 1] != 12)
                ++e;
            Ring piece;
            piece.first = p;
            piece.end = e;
            piece.present = e - p >= 4 && x[e - 2] == x[p - 1] && y[e - 2] == y[p - 1];
            piece.box[0] = piece.box[1] = x[p - 1];
            piece.box[2] = piece.box[3] = y[p - 1];
            for (int q = p; q < e; ++q) {
                piece.box[0] = std::min(piece.box[0], x[q - 1]);
                piece.box[1] = std::max(piece.box[1], x[q - 1]);
                piece.box[2] = std::min(piece.box[2], y[q - 1]);
                piece.box[3] = std::max(piece.box[3], y[q - 1]);
                if (q + 1 < e)
                    piece.area2 += static_cast<double>(x[q - 1]) * y[q] -
                                   static_cast<double>(x[q]) * y[q - 1];
            }
            if (piece.present && (!r.present || std::fabs(piece.area2) > std::fabs(r.area2)))
                r = piece;
            p = e;
        }
        if (r.present && std::fabs(r.area2) > std::fabs(largest))
            largest = r.area2;
    }
    if (largest == 0.0)
        return false;
    const Ring* head = nullptr;
    for (int k = 1; k <= contours; ++k) {
        const Ring& c = rings[static_cast<std::size_t>(k - 1)];
        if (!c.present)
            continue;
        if ((levels[k - 1] & 1) == 0) {
            head = &c;
            continue;
        }
        if (head == nullptr || !(head->area2 * largest > 0.0))
            continue;
        const Ring& h = *head;
        if (c.box[0] < h.box[0] || c.box[1] > h.box[1] || c.box[2] < h.box[2] ||
            c.box[3] > h.box[3])
            return true;
        const double px = 0.5 * (static_cast<double>(x[c.first - 1]) + x[c.first]);
        const double py = 0.5 * (static_cast<double>(y[c.first - 1]) + y[c.first]);
        bool inside = false;
        for (int p = h.first; p + 1 < h.end; ++p) {
            const double ax = x[p - 1], ay = y[p - 1], bx = x[p], by = y[p];
            if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay))
                inside = !inside;
        }
        if (!inside)
            return true;
    }
    return false;
}

// The outline before its counters were put right after their outer
// contours (keep_counters_after_outer_contours), with the contour table of
// the merge of the offsets, to go back to when the merge fails.
struct CounterOrder {
    bool moved = false;
    int n = 0, contours = 0;
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    std::vector<int32_t> depths, starts;

    void keep_counters(int count, int16_t* l, float* px, float* py, int ncontours,
                       const std::vector<int32_t>& d, const std::vector<int32_t>& s)
    {
        labels.assign(l, l + count);
        x.assign(px, px + count);
        y.assign(py, py + count);
        n = count;
        contours = ncontours;
        depths = d;
        starts = s;
        moved = keep_counters_after_outer_contours(count, l, px, py) > 0;
    }

    void put_back(int* count, int16_t* l, float* px, float* py, int* ncontours,
                  std::vector<int32_t>* d, std::vector<int32_t>* s)
    {
        std::copy(labels.begin(), labels.end(), l);
        std::copy(x.begin(), x.end(), px);
        std::copy(y.begin(), y.end(), py);
        *count = n;
        *ncontours = contours;
        *d = depths;
        *s = starts;
        moved = false;
    }
};

} // namespace

void lgcn(int16_t* labels, float* x, float* y, int capacity, float* const work[9],
          int16_t* khead, int khead_capacity, int* count, int skip_refit, int* status,
          bool header)
{
    contouring_settings& cs = contour_common;
    const int limit = std::min(capacity / 2, 10000);
    const int n0 = *count;
    if (n0 > limit || n0 < 0) {
        *status = 1;
        return;
    }
    *status = 0;
    // A failing step restores the outline as it came in (its copies kept
    // from one contouring to the next for their room).
    static thread_local std::vector<int16_t> saved_labels, saved_khead;
    static thread_local std::vector<float> saved_x, saved_y;
    saved_labels.assign(labels, labels + n0);
    saved_x.assign(x, x + n0);
    saved_y.assign(y, y + n0);
    const int khead_words = std::min(std::max(khead_length(khead), 0), khead_capacity);
    saved_khead.assign(khead, khead + khead_words);
    auto restore = [&]() {
        std::copy(saved_labels.begin(), saved_labels.end(), labels);
        std::copy(saved_x.begin(), saved_x.end(), x);
        std::copy(saved_y.begin(), saved_y.end(), y);
        std::copy(saved_khead.begin(), saved_khead.end(), khead);
        *count = n0;
        *status = 1;
    };

    int ncontours = 0, npoints = 0;
    get_contour_count(khead, &ncontours, &npoints);
    // The contour table, kept from one contouring to the next for its room.
    static thread_local std::vector<int32_t> depths, starts;
    depths.assign(std::max(ncontours, 1), 0);
    for (int c = 1; c <= ncontours; ++c) {
        int sense = 0, depth = 0, first = 0, last = 0, st = 0;
        vdx4poi(khead, c, &sense, &depth, &first, &last, &st);
        depths[c - 1] = depth;
    }

    int n = n0;
    int st = 0;
    starts.assign(std::max(ncontours, 1), 0);
    CounterOrder unordered;
    lgcn_contours(capacity, &n, labels, x, y, work, ncontours, khead, khead_capacity,
                  depths.data(), starts.data(), &st);
    *count = n;
    if (st != 0) {
        restore();
        return;
    }
    // The contour table read again from the outline as it stands.
    auto reread = [&]() {
        if (fkhvdx(labels, x, y, n, khead, khead_capacity, nullptr) != 0)
            return false;
        get_contour_count(khead, &ncontours, &npoints);
        depths.assign(std::max(ncontours, 1), 0);
        starts.assign(std::max(ncontours, 1), n + 1);
        for (int c = 1; c <= ncontours; ++c) {
            int sense = 0, depth = 0, first = 0, last = 0, vst = 0;
            vdx4poi(khead, c, &sense, &depth, &first, &last, &vst);
            depths[c - 1] = depth;
            starts[c - 1] = first;
        }
        return true;
    };
    int open = 0;
    if (cs.offset_x < 10.0f && cs.offset_y < 10.0f) {
        const float saved_limit = cs.area_limit;
        cs.area_limit = 100.0f;
        const int before = n;
        remove_tiny_contours(labels, x, y, &n, &open);
        cs.area_limit = saved_limit;
        if (n != before && n > 0 && !reread()) {
            restore();
            return;
        }
    }
    // Loops the loop cutting left (a swallowtail at a corner, edges that
    // cross where the pen turns) go: every contour is cut where it crosses or
    // touches itself and keeps the loops of the region it winds in its own
    // sense.
    if (n > 0) {
        bool cut = false;
        if (tov::untangle_outline_along_turn(std::min(capacity, 10000), n, labels, x, y, cut) !=
            0) {
            restore();
            return;
        }
        // A side leaving the tip of a fold that crosses another side within
        // half a unit of that tip (the mouth of a slit grown shut) reads as a
        // contact reaching the tip, not as a crossing, and the loop stays:
        // counted inside the contacts that reach segments' ends, the crossing
        // cuts it off.
        if (!cut && corner_side_crosses_near_it(n, labels, x, y)) {
            const tov::HlUntangleCrossingsAtSegmentEnds at_ends;
            if (tov::untangle_outline_along_turn(std::min(capacity, 10000), n, labels, x, y,
                                                 cut) != 0) {
                restore();
                return;
            }
        }
        // Folds that the cutting leaves (a loop gone flat, a point that
        // goes out and back along its edge) go, and with them contours that
        // enclose nothing, which the merge of the offsets cannot order.
        if (tov::drop_contour_folds(n, labels, x, y, kFoldWidth) > 0)
            cut = true;
        if (n > 0 && cut && !reread()) {
            restore();
            return;
        }
        // The loops cut from a contour stay in its place, so its counter may
        // come to follow a loop of it, and the merge of the offsets takes
        // the holes after an outer contour as that contour's: after a cut,
        // each counter goes back right after its outer contour. So it does
        // before a merge where the outline came with a hole after an outer
        // contour not its own (a union lists a counter after a part that
        // touches its own in a point), which the merge would fill.
        const bool merging = (cs.refit_mode == 1 || cs.refit_mode > 3) && skip_refit != 1;
        if (n > 0 && (cut || (merging && hole_after_an_outer_contour_not_its_own(
                                             n, labels, x, y, ncontours, depths.data(),
                                             starts.data()))))
            unordered.keep_counters(n, labels, x, y, ncontours, depths, starts);
        if (n <= 0 || (unordered.moved && !reread())) {
            restore();
            return;
        }
    }
    if (cs.refit_mode == 1 || cs.refit_mode > 3) {
        if (skip_refit != 1 && n > 0) {
            merge_offset_contours(capacity, &n, labels, x, y, ncontours, depths.data(),
                                  starts.data(), &st);
            // Where the merge fails with the counters moved, it is tried
            // with the contours in the order the cutting left them.
            const bool retried = st != 0 && unordered.moved;
            if (retried) {
                unordered.put_back(&n, labels, x, y, &ncontours, &depths, &starts);
                merge_offset_contours(capacity, &n, labels, x, y, ncontours, depths.data(),
                                      starts.data(), &st);
            }
            if (st == 0 && n > 0)
                st = settle_merged_crossings(capacity, &n, labels, x, y, retried);
            if (st != 0) {
                restore();
                return;
            }
        }
        if (n > 0)
            finish_offset_outline(&n, labels, x, y);
    }
    if (n <= 0) {
        restore();
        return;
    }
    if (header ? fkhvdx(labels, x, y, n, khead, khead_capacity, nullptr) != 0
               : !khead_fits(labels, n, khead_capacity)) {
        restore();
        return;
    }
    *count = n;
}

void offset_outline(int16_t* labels, float* x, float* y, int capacity, float* const work[9],
                    int16_t* khead, int khead_capacity, const int32_t* depths,
                    int contour_count, int skip_refit, int* count, int* status)
{
    contouring_settings& cs = contour_common;
    // Direction -2 counts as -1 for this run only and leaves +1 behind, on every return.
    const bool one_run_inward = cs.offset_sign == -2.0f;
    struct DirectionGuard {
        contouring_settings& cs;
        bool active;
        ~DirectionGuard()
        {
            if (active)
                cs.offset_sign = 1.0f;
        }
    } guard{cs, one_run_inward};
    cs.offset_x = std::fabs(cs.offset_x);
    cs.offset_y = std::fabs(cs.offset_y);
    cs.offset_sign = cs.offset_sign < 0.0f ? -1.0f : 1.0f;

    int n = *count;
    if (n < 0 || n > capacity || contour_count < 0) {
        *status = 1;
        return;
    }
    // A failing run gives the caller its outline back as it came.
    struct Snapshot {
        std::vector<int16_t> labels, khead;
        std::vector<float> x, y;
    } saved;
    if (*status == 0) {
        saved.labels.assign(labels, labels + n);
        saved.x.assign(x, x + n);
        saved.y.assign(y, y + n);
        int words = khead_capacity >= 2 ? std::min(khead_length(khead), khead_capacity) : 0;
        saved.khead.assign(khead, khead + std::max(words, 0));
    }
    if (*status == 0) {
        std::vector<int32_t> starts(std::max(contour_count, 1), 0);
        offset_contours(capacity, &n, labels, x, y, work, contour_count, khead, khead_capacity,
                        depths, starts.data(), status);
        if (one_run_inward)
            cs.offset_sign = 1.0f;
        if (*status == 0 && cs.offset_x < 10.0f && cs.offset_y < 10.0f) {
            const int before = n;
            const float saved_limit = cs.area_limit;
            cs.area_limit = 100.0f;
            int open = 0;
            remove_tiny_contours(labels, x, y, &n, &open);
            cs.area_limit = saved_limit;
            if (n < before)
                cs.refit_mode = 0;
        }
        if (*status == 0 && cs.refit_mode == 1 && skip_refit != 1 && n > 0)
            merge_offset_contours(capacity, &n, labels, x, y, contour_count, depths,
                                  starts.data(), status);
        if (*status == 0 && n > 0)
            finish_offset_outline(&n, labels, x, y);
    }
    if (n <= 0) {
        n = 0;
        *status = 1;
    }
    if (n > 0 && *status == 0 && fkhvdx(labels, x, y, n, khead, khead_capacity, nullptr) != 0)
        *status = 1;
    if (*status != 0 && !saved.labels.empty()) {
        n = static_cast<int>(saved.labels.size());
        std::copy(saved.labels.begin(), saved.labels.end(), labels);
        std::copy(saved.x.begin(), saved.x.end(), x);
        std::copy(saved.y.begin(), saved.y.end(), y);
        std::copy(saved.khead.begin(), saved.khead.end(), khead);
    }
    *count = n;
}
