// Merging of overlapping offset contours through the overlap engine, group by group: outward
// offsets of the outer contours are united one after the other from the last to the first;
// inward offsets unite the holes of each outer contour and take them out of it.
#include "outline/contouring/contouring.h"

#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Combines the points from point g to the end: the points g .. g + split - 2 are the first
// set, the rest the second. *count becomes g + (the new number of points) - 1.
void remove_overlaps_of_range(int mode, int capacity, int* count, int16_t* labels, float* x,
                              float* y, int g, int split, int* status)
{
    int n = *count - g + 1;
    combine_two_outlines(mode, capacity - g + 1, &n, labels + g - 1, x + g - 1, y + g - 1,
                         split, status);
    if (*status == 0)
        *count = g + n - 1;
}

// The most points a union of a grown outline or of its crossing counters
// holds.
constexpr int kUnionCapacity = 10000;

bool empty_contour(int k, int contours, const int32_t* starts, int count)
{
    const int g = starts[k - 1];
    return g < 1 || g > count || (k < contours && g == starts[k]);
}

void merge_outer_offsets(int capacity, int* count, int16_t* labels, float* x, float* y,
                         int contours, const int32_t* levels, const int32_t* starts,
                         int* status)
{
    *status = 0;
    bool seeded = false;
    int s = 0;
    for (int k = contours; k >= 1; --k) {
        if (empty_contour(k, contours, starts, *count) || (levels[k - 1] & 1) != 0)
            continue;
        const int g = starts[k - 1];
        if (seeded) {
            // Contour k with the holes up to the contour merged before, against everything
            // merged so far.
            remove_overlaps_of_range(3, capacity, count, labels, x, y, g, s - g + 1, status);
            if (*status != 0)
                return;
        }
        seeded = true;
        s = g;
    }
}

void merge_inner_offsets(int capacity, int* count, int16_t* labels, float* x, float* y,
                         int contours, const int32_t* levels, const int32_t* starts,
                         int* status)
{
    *status = 0;
    std::vector<int> run;  // the inner contours of the current run, highest first
    int run_last = 0;
    for (int k = contours; k >= 1; --k) {
        const bool empty = empty_contour(k, contours, starts, *count);
        if ((levels[k - 1] & 1) != 0) {
            if (run.empty())
                run_last = (k == contours) ? *count : starts[k] - 1;
            if (!empty)
                run.push_back(k);
            continue;
        }
        if (run.empty() || empty) {
            run.clear();
            continue;
        }
        std::reverse(run.begin(), run.end());  // k+1 .. k+c in order
        // Move the group (outer contour k and its holes) to the end of the outline.
        const int first = starts[k - 1];
        const int shift = *count - run_last;
        std::rotate(labels + first - 1, labels + run_last, labels + *count);
        std::rotate(x + first - 1, x + run_last, x + *count);
        std::rotate(y + first - 1, y + run_last, y + *count);
        const int c = static_cast<int>(run.size());
        // The holes from the last one back, each united with those after it.
        for (int j = c - 1; j >= 1; --j) {
            const int u = starts[run[j - 1] - 1] + shift;
            const int split = starts[run[j] - 1] + shift - u + 1;
            remove_overlaps_of_range(3, capacity, count, labels, x, y, u, split, status);
            if (*status != 0)
                return;
        }
        // The outer contour less its united holes.
        const int u = first + shift;
        const int split = starts[run[0] - 1] + shift - u + 1;
        remove_overlaps_of_range(1, capacity, count, labels, x, y, u, split, status);
        if (*status != 0)
            return;
        run.clear();
    }
}

// The widest fold taken out of a merge tried again: the cut of a swallowtail
// can leave the offset running a little past the point where it was cut and
// back, a fold well under a unit wide that the letter's whole units cannot
// show.
constexpr float kFoldWidth = 0.5f;

// A contour thinner than this on average (twice its area over its length)
// is a sliver that the loop cutting of an offset leaves along the edge of
// another piece; at the whole units of a letter it encloses nothing.
constexpr float kSliverWidth = 2.0f;

// Deletes the closed contours of the outline whose mean width is below
// kSliverWidth; returns how many went.
int drop_sliver_contours(int* count, int16_t* labels, float* x, float* y)
{
    int dropped = 0, p = 0;
    while (p < *count) {
        int first = p, last = 0;
        next_contour_range(p, *count, labels, &first, &last);
        if (first <= p)
            break;  // no further contour start
        float area = 0.0f;
        int open = 0;
        contour_area(x, y, first, last, &area, &open);
        double length = 0.0;
        for (int k = first; k < last; ++k)
            length += std::hypot(static_cast<double>(x[k]) - x[k - 1],
                                 static_cast<double>(y[k]) - y[k - 1]);
        if (!open && 2.0 * area < kSliverWidth * length) {
            delete_points_xy(first - 1, last - first + 1, x, y, labels, count);
            ++dropped;
            p = first - 1;
        } else {
            p = last;
        }
    }
    return dropped;
}

// A contour of the outline: points first .. last (1-based), the last
// repeating the first, and its box.
struct Range {
    int first, last;
    float box[4]; // xmin, xmax, ymin, ymax
};

// The contours of the outline, each starting at a label 12.
std::vector<Range> contour_ranges(int count, const int16_t* labels, const float* x,
                                  const float* y)
{
    std::vector<Range> rs;
    for (int p = 1; p <= count;) {
        int q = p + 1;
        while (q <= count && labels[q - 1] != 12)
            ++q;
        Range r{p, q - 1, {x[p - 1], x[p - 1], y[p - 1], y[p - 1]}};
        for (int k = p; k < q; ++k) {
            r.box[0] = std::min(r.box[0], x[k - 1]);
            r.box[1] = std::max(r.box[1], x[k - 1]);
            r.box[2] = std::min(r.box[2], y[k - 1]);
            r.box[3] = std::max(r.box[3], y[k - 1]);
        }
        rs.push_back(r);
        p = q;
    }
    return rs;
}

bool boxes_meet(const Range& a, const Range& b)
{
    return a.box[0] <= b.box[1] && b.box[0] <= a.box[1] && a.box[2] <= b.box[3] &&
           b.box[2] <= a.box[3];
}

// Twice the signed area of the polygon of points r (its last point repeating
// its first), counterclockwise positive.
double twice_area(const float* x, const float* y, const Range& r)
{
    double a = 0.0;
    for (int k = r.first; k < r.last; ++k)
        a += static_cast<double>(x[k - 1]) * y[k] - static_cast<double>(x[k]) * y[k - 1];
    return a;
}

// Twice the signed area of each polygon of rs into area; the index of the
// largest by size (0 where there is none).
std::size_t contour_areas(const float* x, const float* y, const std::vector<Range>& rs,
                          std::vector<double>& area)
{
    area.resize(rs.size());
    std::size_t largest = 0;
    for (std::size_t k = 0; k < rs.size(); ++k) {
        area[k] = twice_area(x, y, rs[k]);
        if (std::fabs(area[k]) > std::fabs(area[largest]))
            largest = k;
    }
    return largest;
}

// Whether most of the points along the sides of polygon c (its corners
// aside, where it may touch another contour) lie inside polygon p, read
// even-odd.
bool mostly_inside(const float* x, const float* y, const Range& c, const Range& p)
{
    int in = 0, all = 0;
    for (int i = c.first; i < c.last; ++i)
        for (int t = 1; t <= 3; ++t, ++all) {
            const double f = t / 4.0;
            const double px = x[i - 1] + f * (x[i] - x[i - 1]);
            const double py = y[i - 1] + f * (y[i] - y[i - 1]);
            bool inside = false;
            for (int k = p.first; k < p.last; ++k) {
                const double ax = x[k - 1], ay = y[k - 1], bx = x[k], by = y[k];
                if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay))
                    inside = !inside;
            }
            in += inside;
        }
    return 2 * in >= all;
}

// Whether polygons a and b have a point in common (exactly).
bool share_a_point(const float* x, const float* y, const Range& a, const Range& b)
{
    for (int i = a.first; i < a.last; ++i)
        for (int j = b.first; j < b.last; ++j)
            if (x[i - 1] == x[j - 1] && y[i - 1] == y[j - 1])
                return true;
    return false;
}

// Deletes the contours rs[k] where drop[k] is set; starts (the first point
// of each of the contours entries) follow. Returns how many went.
int delete_contours(int* count, int16_t* labels, float* x, float* y, const std::vector<Range>& rs,
                    const std::vector<bool>& drop, int contours, int32_t* starts)
{
    // From the last, so that the ranges before stay where they are.
    int dropped = 0;
    for (std::size_t k = rs.size(); k-- > 0;) {
        if (!drop[k])
            continue;
        const int n = rs[k].last - rs[k].first + 1;
        delete_points_xy(rs[k].first - 1, n, x, y, labels, count);
        for (int c = 0; c < contours; ++c)
            if (starts[c] > rs[k].last)
                starts[c] -= n;
        ++dropped;
    }
    return dropped;
}

// Deletes the swallowtails of a grown outline: where an offset turns at a
// corner, the loop cutting cuts off a loop that touches the (larger) contour
// it came from in the point where it was cut, turns against the ink and lies
// outside every other contour. The region it bounds winds against its offset
// and is none of the grown outline, but the merge reads it as ink of its own
// touching the offset in a point, and fails there. Contours that enclose
// nothing go too. starts (the first point of each of the contours entries)
// follow. Returns how many went.
int drop_swallowtails(int* count, int16_t* labels, float* x, float* y, int contours,
                      int32_t* starts)
{
    const std::vector<Range> rs = contour_ranges(*count, labels, x, y);
    std::vector<double> area;
    const std::size_t largest = contour_areas(x, y, rs, area);
    if (rs.empty() || area[largest] == 0.0)
        return 0;
    // A swallowtail reaches no further than the offset from the corner it
    // was cut at: a loop of more than the square of the offset is a part of
    // the letter (a lobe drawn inside out).
    const double w = std::max(contour_common.offset_x, contour_common.offset_y);
    const double most = 2.0 * w * w;
    std::vector<bool> drop(rs.size(), false);
    for (std::size_t k = 0; k < rs.size(); ++k) {
        const Range& t = rs[k];
        // A contour that encloses nothing (a loop cut down to a line) goes
        // with them.
        const bool nothing = area[k] == 0.0 || t.last - t.first < 3;
        if (!nothing &&
            ((area[k] > 0.0) == (area[largest] > 0.0) || std::fabs(area[k]) > most))
            continue;
        bool touches = false, outside = true;
        for (std::size_t j = 0; j < rs.size() && outside && !nothing; ++j) {
            if (j == k || rs[j].last - rs[j].first < 3 || area[j] == 0.0 ||
                !boxes_meet(t, rs[j]))
                continue;
            outside = !mostly_inside(x, y, t, rs[j]);
            touches = touches || (std::fabs(area[j]) > std::fabs(area[k]) &&
                                   share_a_point(x, y, t, rs[j]));
        }
        drop[k] = nothing || (touches && outside);
    }
    return delete_contours(count, labels, x, y, rs, drop, contours, starts);
}

// Deletes the closed contours of a grown outline that turn against the ink
// (the largest contour) and are smaller than the contouring keeps
// (contour_common.area_limit, by which the finish of the offset outline drops
// contours): loops that the cutting of an offset leaves inside the ink, where
// two of them may cross, which the merge group by group cannot take. The
// finish would drop them after the merge; without them the ink can only
// grow. starts follow. Returns how many went.
int drop_tiny_holes(int* count, int16_t* labels, float* x, float* y, int contours,
                    int32_t* starts)
{
    const std::vector<Range> rs = contour_ranges(*count, labels, x, y);
    std::vector<double> turn;
    const std::size_t largest = contour_areas(x, y, rs, turn);
    std::vector<bool> drop(rs.size(), false);
    if (rs.empty() || turn[largest] == 0.0)
        return 0;
    for (std::size_t k = 0; k < rs.size(); ++k) {
        if (turn[k] == 0.0 || (turn[k] > 0.0) == (turn[largest] > 0.0))
            continue;
        float area = 0.0f;
        int open = 0;
        contour_area(x, y, rs[k].first, rs[k].last, &area, &open);
        drop[k] = !open && area < contour_common.area_limit;
    }
    return delete_contours(count, labels, x, y, rs, drop, contours, starts);
}

double cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether a side of polygon a crosses a side of polygon b (cleanly: a touch
// is no crossing).
bool polygons_cross(const float* x, const float* y, const Range& a, const Range& b)
{
    if (!boxes_meet(a, b))
        return false;
    const float* box = b.box;
    for (int i = a.first; i < a.last; ++i) {
        const double ax = x[i - 1], ay = y[i - 1], bx = x[i], by = y[i];
        if (std::max(ax, bx) < box[0] || std::min(ax, bx) > box[1] ||
            std::max(ay, by) < box[2] || std::min(ay, by) > box[3])
            continue;
        for (int j = b.first; j < b.last; ++j) {
            const double cx = x[j - 1], cy = y[j - 1], dx = x[j], dy = y[j];
            if (std::max(cx, dx) < std::min(ax, bx) || std::min(cx, dx) > std::max(ax, bx) ||
                std::max(cy, dy) < std::min(ay, by) || std::min(cy, dy) > std::max(ay, by))
                continue;
            const double d1 = cross(ax, ay, bx, by, cx, cy), d2 = cross(ax, ay, bx, by, dx, dy);
            const double d3 = cross(cx, cy, dx, dy, ax, ay), d4 = cross(cx, cy, dx, dy, bx, by);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
                ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return true;
        }
    }
    return false;
}

// The levels of the contour entries with the ink pieces that the nesting
// test took for holes put back at level 0: the offsets of two strokes that
// overlap (a tail across the bowl, the halves of a w) cross each other, and
// the nesting test may put one inside the other. An entry at an odd level
// whose contour turns as the largest contour (the ink) and crosses another
// contour is such a piece. Returns how many entries changed.
int ink_pieces_as_outer(int count, const int16_t* labels, const float* x, const float* y,
                        int contours, const int32_t* starts, int32_t* levels)
{
    const std::vector<Range> rs = contour_ranges(count, labels, x, y);
    std::vector<double> area;
    const std::size_t largest = contour_areas(x, y, rs, area);
    if (rs.empty() || area[largest] == 0.0)
        return 0;
    int changed = 0;
    for (int c = 0; c < contours; ++c) {
        if ((levels[c] & 1) == 0)
            continue;
        // The entry's first contour decides.
        std::size_t k = 0;
        while (k < rs.size() && rs[k].first != starts[c])
            ++k;
        if (k == rs.size() || area[k] == 0.0 || (area[k] > 0.0) != (area[largest] > 0.0))
            continue;
        for (std::size_t j = 0; j < rs.size(); ++j)
            if (j != k && rs[j].last - rs[j].first >= 3 && polygons_cross(x, y, rs[k], rs[j])) {
                levels[c] = 0;
                ++changed;
                break;
            }
    }
    return changed;
}

// The heads of the merge group by group (even-level contours) that turn
// against the ink (the largest contour) and are followed by a hole (an odd
// level) they cannot hold: its box reaches out of theirs. A counter of the ink
// that the nesting reads at an even depth (a gap between two parts of the ink
// that touch, held by neither alone) heads a group of its own, and the holes
// after it would be taken for its holes, away from the contour that holds
// them, and filled.
std::vector<int> counters_heading_holes(int count, const float* x, const float* y,
                                        int contours, const int32_t* levels,
                                        const int32_t* starts)
{
    // Contour k's points: starts[k - 1] .. the point before the next
    // contour's start (or the last point); its box and twice its area.
    struct Shape {
        float box[4];
        double area2;
    };
    auto shape_of = [&](int k) {
        const int first = starts[k - 1];
        const int end = std::min(k < contours ? starts[k] : count + 1, count + 1);
        Shape s{{x[first - 1], x[first - 1], y[first - 1], y[first - 1]}, 0.0};
        for (int p = first; p < end; ++p) {
            s.box[0] = std::min(s.box[0], x[p - 1]);
            s.box[1] = std::max(s.box[1], x[p - 1]);
            s.box[2] = std::min(s.box[2], y[p - 1]);
            s.box[3] = std::max(s.box[3], y[p - 1]);
            const int q = p + 1 < end ? p + 1 : first;
            s.area2 += static_cast<double>(x[p - 1]) * y[q - 1] -
                       static_cast<double>(x[q - 1]) * y[p - 1];
        }
        return s;
    };
    // Without a hole nothing heads one (most outlines: a letter of one contour).
    if (std::none_of(levels, levels + contours, [](int32_t level) { return (level & 1) != 0; }))
        return {};
    // A hole whose box lies within its head's heads nothing, whatever their areas: the boxes
    // are read first, and the areas only where some hole's box reaches out of its head's.
    {
        auto box_of = [&](int k) {
            const int first = starts[k - 1];
            const int end = std::min(k < contours ? starts[k] : count + 1, count + 1);
            std::array<float, 4> b{x[first - 1], x[first - 1], y[first - 1], y[first - 1]};
            for (int p = first; p < end; ++p) {
                b[0] = std::min(b[0], x[p - 1]);
                b[1] = std::max(b[1], x[p - 1]);
                b[2] = std::min(b[2], y[p - 1]);
                b[3] = std::max(b[3], y[p - 1]);
            }
            return b;
        };
        std::array<float, 4> h{};
        bool headed = false, out = false;
        for (int k = 1; k <= contours && !out; ++k) {
            if (empty_contour(k, contours, starts, count))
                continue;
            if ((levels[k - 1] & 1) == 0) {
                h = box_of(k);
                headed = true;
                continue;
            }
            if (!headed)
                continue;
            const std::array<float, 4> c = box_of(k);
            out = c[0] < h[0] || c[1] > h[1] || c[2] < h[2] || c[3] > h[3];
        }
        if (!out)
            return {};
    }
    std::vector<Shape> shapes(static_cast<std::size_t>(contours));
    std::vector<bool> present(static_cast<std::size_t>(contours), false);
    double largest = 0.0;
    for (int k = 1; k <= contours; ++k) {
        if (empty_contour(k, contours, starts, count)) continue;
        present[k - 1] = true;
        shapes[k - 1] = shape_of(k);
        if (std::fabs(shapes[k - 1].area2) > std::fabs(largest)) largest = shapes[k - 1].area2;
    }
    std::vector<int> heads;
    int head = 0;
    for (int k = 1; k <= contours; ++k) {
        if (!present[k - 1]) continue;
        if ((levels[k - 1] & 1) == 0) {
            head = k;
            continue;
        }
        if (head == 0 || (!heads.empty() && heads.back() == head)) continue;
        const Shape& h = shapes[head - 1];
        const Shape& c = shapes[k - 1];
        if (h.area2 * largest < 0.0 &&
            (c.box[0] < h.box[0] || c.box[1] > h.box[1] || c.box[2] < h.box[2] ||
             c.box[3] > h.box[3]))
            heads.push_back(head);
    }
    return heads;
}

// Moves the contours `moved` (their own points, in their order) to the end of
// the outline; *moved_levels and *moved_starts receive the levels and starts
// of the entries in their new order. false, the outline as it came, where the
// entries' points do not follow each other to the outline's end.
bool move_contours_to_end(int count, int16_t* labels, float* x, float* y, int contours,
                          const int32_t* levels, const int32_t* starts,
                          const std::vector<int>& moved, std::vector<int32_t>* moved_levels,
                          std::vector<int32_t>* moved_starts)
{
    int covered = std::min(std::max(starts[0] - 1, 0), count);
    for (int k = 1; k <= contours; ++k) {
        if (empty_contour(k, contours, starts, count)) continue;
        const int end = std::min(k < contours ? starts[k] : count + 1, count + 1);
        if (starts[k - 1] != covered + 1 || end < starts[k - 1]) return false;
        covered = end - 1;
    }
    if (covered != count) return false;
    std::vector<int> order;
    for (int k = 1; k <= contours; ++k)
        if (std::find(moved.begin(), moved.end(), k) == moved.end()) order.push_back(k);
    order.insert(order.end(), moved.begin(), moved.end());
    const std::vector<int16_t> l0(labels, labels + count);
    const std::vector<float> x0(x, x + count), y0(y, y + count);
    moved_levels->assign(static_cast<std::size_t>(contours), 0);
    moved_starts->assign(static_cast<std::size_t>(contours), 0);
    // The points before the first entry stay where they are.
    int p = std::min(std::max(starts[0] - 1, 0), count);
    for (int j = 0; j < contours; ++j) {
        const int k = order[static_cast<std::size_t>(j)];
        (*moved_levels)[static_cast<std::size_t>(j)] = levels[k - 1];
        (*moved_starts)[static_cast<std::size_t>(j)] = p + 1;
        if (empty_contour(k, contours, starts, count)) continue;
        const int end = std::min(k < contours ? starts[k] : count + 1, count + 1);
        for (int q = starts[k - 1]; q < end; ++q, ++p) {
            labels[p] = l0[static_cast<std::size_t>(q - 1)];
            x[p] = x0[static_cast<std::size_t>(q - 1)];
            y[p] = y0[static_cast<std::size_t>(q - 1)];
        }
    }
    return true;
}

// The counters of a grown outline (count points; its contours turning
// against the largest) that cross another counter united, and put after the
// other contours. The grown letter has no ink where any counter lies, but
// read by its winding the outline makes ink again where two counters
// overlap (it winds against the ink there), and the union would leave that
// as a hole. The counters are united turned as ink, then turned back (an
// island the united counters close round comes back turning as ink). false,
// the outline as it came, where no two counters cross (each crossing
// neither itself nor the other), the union fails, or the outline would pass
// capacity points.
bool unite_crossing_counters(int capacity, int* count, int16_t* labels, float* x, float* y)
{
    const std::vector<Range> rs = contour_ranges(*count, labels, x, y);
    std::vector<double> area;
    const std::size_t largest = contour_areas(x, y, rs, area);
    if (rs.size() < 3 || area[largest] == 0.0)
        return false;
    std::vector<std::size_t> counters;
    for (std::size_t k = 0; k < rs.size(); ++k)
        if (area[k] * area[largest] < 0.0)
            counters.push_back(k);
    const auto simple = [&](std::size_t k) {
        const int f = rs[k].first - 1;
        return !tov::some_contour_crosses_itself(rs[k].last - f, labels + f, x + f, y + f);
    };
    std::vector<int16_t> pl;
    std::vector<float> px, py;
    const auto append = [&](std::size_t k) {
        pl.insert(pl.end(), labels + rs[k].first - 1, labels + rs[k].last);
        px.insert(px.end(), x + rs[k].first - 1, x + rs[k].last);
        py.insert(py.end(), y + rs[k].first - 1, y + rs[k].last);
    };
    // Of each contour, whether it is a counter crossing another.
    std::vector<char> crossing(rs.size(), 0);
    bool cross = false;
    for (std::size_t a = 0; a < counters.size(); ++a) {
        for (std::size_t b = a + 1; b < counters.size(); ++b) {
            if (!boxes_meet(rs[counters[a]], rs[counters[b]]) || !simple(counters[a]) ||
                !simple(counters[b]))
                continue;
            pl.clear();
            px.clear();
            py.clear();
            append(counters[a]);
            append(counters[b]);
            if (tov::outline_contours_cross(static_cast<int>(pl.size()), pl.data(), px.data(),
                                            py.data())) {
                crossing[counters[a]] = crossing[counters[b]] = 1;
                cross = true;
            }
        }
    }
    if (!cross)
        return false;
    counters.erase(std::remove_if(counters.begin(), counters.end(),
                                  [&](std::size_t k) { return !crossing[k]; }),
                   counters.end());
    std::vector<int16_t> cl(kUnionCapacity);
    std::vector<float> cx(kUnionCapacity), cy(kUnionCapacity);
    std::vector<float> scratch(3 * static_cast<size_t>(kUnionCapacity));
    int m = 0;
    for (const std::size_t k : counters) {
        const int from = m + 1;
        if (m + rs[k].last - rs[k].first + 1 > kUnionCapacity)
            return false;
        for (int i = rs[k].first; i <= rs[k].last; ++i, ++m) {
            cl[static_cast<std::size_t>(m)] = labels[i - 1];
            cx[static_cast<std::size_t>(m)] = x[i - 1];
            cy[static_cast<std::size_t>(m)] = y[i - 1];
        }
        reverse_points(from, m, cl.data(), cx.data(), cy.data());
    }
    float header[17] = {};
    header[7] = static_cast<float>(m);
    int step = 1, substep = 1, mode = 3, st = 0;
    // Turned as ink, every counter is ink of the union, all of one turn: the
    // union reads them by their turn, so that one lying within another (a
    // third crossing both) goes as ink inside ink. Read by its depth it was
    // a hole of the union, and so came back ink within the counter.
    const tov::HlCountersByTurn by_turn;
    hl_driver(&step, &substep, &mode, cl.data(), cx.data(), cy.data(), scratch.data(),
              scratch.data() + kUnionCapacity, scratch.data() + 2 * kUnionCapacity, header, &st);
    const float united = header[7];
    if (st != 0 || !(united >= 1.0f && united <= static_cast<float>(kUnionCapacity)))
        return false;
    const int u = static_cast<int>(united);
    int rest = 0;
    for (std::size_t k = 0; k < rs.size(); ++k)
        if (!crossing[k])
            rest += rs[k].last - rs[k].first + 1;
    if (rest + u > capacity)
        return false;
    for (const Range& r : contour_ranges(u, cl.data(), cx.data(), cy.data()))
        reverse_points(r.first, r.last, cl.data(), cx.data(), cy.data());
    const std::vector<int16_t> l0(labels, labels + *count);
    const std::vector<float> x0(x, x + *count), y0(y, y + *count);
    int p = 0;
    for (std::size_t k = 0; k < rs.size(); ++k) {
        if (crossing[k])
            continue;
        for (int i = rs[k].first; i <= rs[k].last; ++i, ++p) {
            labels[p] = l0[static_cast<std::size_t>(i - 1)];
            x[p] = x0[static_cast<std::size_t>(i - 1)];
            y[p] = y0[static_cast<std::size_t>(i - 1)];
        }
    }
    std::copy(cl.begin(), cl.begin() + u, labels + p);
    std::copy(cx.begin(), cx.begin() + u, x + p);
    std::copy(cy.begin(), cy.begin() + u, y + p);
    *count = p + u;
    return true;
}

} // namespace

void unite_grown_outline(int capacity, int* count, int16_t* labels, float* x, float* y,
                         int* status)
{
    *status = 22;
    if (*count <= 0 || *count > kUnionCapacity)
        return;
    std::vector<int16_t> ul(kUnionCapacity);
    std::vector<float> ux(kUnionCapacity), uy(kUnionCapacity);
    std::vector<float> scratch(3 * static_cast<size_t>(kUnionCapacity));
    std::copy(labels, labels + *count, ul.begin());
    std::copy(x, x + *count, ux.begin());
    std::copy(y, y + *count, uy.begin());
    int first = *count;
    unite_crossing_counters(kUnionCapacity, &first, ul.data(), ux.data(), uy.data());
    keep_counters_after_outer_contours(first, ul.data(), ux.data(), uy.data());
    float header[17] = {};
    header[7] = static_cast<float>(first);
    int step = 1, substep = 1, mode = 3, st = 0;
    // The grown letter's counters turn against its ink.
    const tov::HlCountersByTurn by_turn;
    hl_driver(&step, &substep, &mode, ul.data(), ux.data(), uy.data(), scratch.data(),
              scratch.data() + kUnionCapacity, scratch.data() + 2 * kUnionCapacity, header, &st);
    // A sliver lying along the edge of another piece is too thin for the
    // union to place; without the slivers it is tried once more.
    int rest = first;
    if (st != 0 && drop_sliver_contours(&rest, ul.data(), ux.data(), uy.data()) > 0 && rest > 0) {
        header[7] = static_cast<float>(rest);
        hl_driver(&step, &substep, &mode, ul.data(), ux.data(), uy.data(), scratch.data(),
                  scratch.data() + kUnionCapacity, scratch.data() + 2 * kUnionCapacity, header,
                  &st);
    }
    // The union cuts a contour that crosses itself into its loops in the
    // company of the other contours, and that can fail where the loops come
    // close to a counter inside them (a pen far wider than the letter's parts,
    // whose grown bowl folds over itself round the counter it keeps). Each
    // contour is then cut into the loops where it winds its own way first, the
    // counters put back after their outer contours, and the union tried once
    // more.
    if (st != 0) {
        rest = *count;
        std::copy(labels, labels + rest, ul.begin());
        std::copy(x, x + rest, ux.begin());
        std::copy(y, y + rest, uy.begin());
        bool cut = false;
        if (tov::untangle_outline_along_turn(kUnionCapacity, rest, ul.data(), ux.data(),
                                             uy.data(), cut) == 0 &&
            cut && rest > 0) {
            keep_counters_after_outer_contours(rest, ul.data(), ux.data(), uy.data());
            header[7] = static_cast<float>(rest);
            hl_driver(&step, &substep, &mode, ul.data(), ux.data(), uy.data(), scratch.data(),
                      scratch.data() + kUnionCapacity, scratch.data() + 2 * kUnionCapacity,
                      header, &st);
        }
    }
    const float united = header[7];
    if (st != 0 || !(united >= 1.0f && united <= static_cast<float>(capacity)))
        return;
    const int n = static_cast<int>(united);
    std::copy(ul.begin(), ul.begin() + n, labels);
    std::copy(ux.begin(), ux.begin() + n, x);
    std::copy(uy.begin(), uy.begin() + n, y);
    *count = n;
    *status = 0;
}

void merge_offset_contours(int capacity, int* count, int16_t* labels, float* x, float* y,
                           int contours, const int32_t* levels, const int32_t* starts,
                           int* status)
{
    *status = 0;
    if (*count <= 0 || contours <= 0)
        return;
    if (contour_common.offset_sign > 0.0f) {
        // The merge group by group takes each group as a region of contours
        // that cross neither themselves nor each other. Where it fails, it
        // is tried again without the swallowtails, then without the tiny
        // loops turning against the ink, then with the ink pieces
        // that the nesting put inside others as ink, each taken where its
        // contours cross neither themselves nor each other; where those fail
        // too (the pieces of an offset contour that crossed itself, the
        // offsets of contours that overlap), the whole outline is united at
        // once, and without its folds where that fails.
        const int n0 = *count;
        // The outline as it came and a copy of it without its folds, kept
        // from one merge to the next for their room.
        static thread_local std::vector<int16_t> saved_labels, fl;
        static thread_local std::vector<float> saved_x, saved_y, fx, fy;
        saved_labels.assign(labels, labels + n0);
        saved_x.assign(x, x + n0);
        saved_y.assign(y, y + n0);
        auto restore = [&]() {
            std::copy(saved_labels.begin(), saved_labels.end(), labels);
            std::copy(saved_x.begin(), saved_x.end(), x);
            std::copy(saved_y.begin(), saved_y.end(), y);
            *count = n0;
        };
        // A retry's merge is taken where its contours cross neither
        // themselves nor each other, the folds that the cuts of the
        // swallowtails leave (a point out and back along a side) out where
        // that leaves no crossing either.
        auto drop_folds = [&](bool tips) {
            fl.assign(labels, labels + *count);
            fx.assign(x, x + *count);
            fy.assign(y, y + *count);
            int m = *count;
            if (tov::drop_contour_folds(m, fl.data(), fx.data(), fy.data(), kFoldWidth, tips) > 0 &&
                m > 0 && !tov::outline_contours_cross(m, fl.data(), fx.data(), fy.data())) {
                std::copy(fl.begin(), fl.begin() + m, labels);
                std::copy(fx.begin(), fx.begin() + m, x);
                std::copy(fy.begin(), fy.begin() + m, y);
                *count = m;
            }
        };
        auto settled = [&]() {
            if (*status != 0 || *count <= 0 || tov::outline_contours_cross(*count, labels, x, y))
                return false;
            drop_folds(false);
            return true;
        };
        // The whole outline united at once. A fold that the loop cutting
        // left in an offset (a point where it turns back along itself at a
        // corner, its spike up to kSliverWidth wide at its base) can make the
        // union fail: without the folds the union is tried once more. The
        // tiny loops turning against the ink go first (drop_tiny_holes): the
        // offset of a narrow notch grown shut leaves such loops in the ink
        // where the notch's sides cross past its tip, and the union would read
        // them as holes of the grown outline, which has none there (the finish
        // keeps no contour that small either).
        auto unite_whole = [&]() {
            drop_tiny_holes(count, labels, x, y, 0, nullptr);
            unite_grown_outline(capacity, count, labels, x, y, status);
            if (*status != 0 && tov::drop_contour_folds(*count, labels, x, y, kSliverWidth) > 0)
                unite_grown_outline(capacity, count, labels, x, y, status);
            if (*status != 0)
                restore();
        };
        // Where a hole would be taken with a counter that cannot hold it,
        // the counter goes to the end, a group of its own, and the holes
        // follow the contour before it; where that merge fails, no merge
        // group by group is sound.
        const std::vector<int> heads =
            counters_heading_holes(*count, x, y, contours, levels, starts);
        if (!heads.empty()) {
            std::vector<int32_t> moved_levels, moved_starts;
            if (move_contours_to_end(*count, labels, x, y, contours, levels, starts, heads,
                                     &moved_levels, &moved_starts)) {
                merge_outer_offsets(capacity, count, labels, x, y, contours,
                                    moved_levels.data(), moved_starts.data(), status);
                if (*status == 0)
                    return;
                restore();
            }
            unite_whole();
            return;
        }
        merge_outer_offsets(capacity, count, labels, x, y, contours, levels, starts, status);
        if (*status == 0) {
            if (*count > 0)
                drop_folds(true);
            return;
        }
        restore();
        // The merge group by group once more without the contours that drop
        // deletes (the starts of the entries following): true where that
        // settles, else the outline as it came.
        auto merged_without = [&](int (*drop)(int*, int16_t*, float*, float*, int, int32_t*)) {
            std::vector<int32_t> fewer(starts, starts + contours);
            if (drop(count, labels, x, y, contours, fewer.data()) == 0)
                return false;
            merge_outer_offsets(capacity, count, labels, x, y, contours, levels, fewer.data(),
                                status);
            if (settled())
                return true;
            restore();
            return false;
        };
        if (merged_without(drop_swallowtails) || merged_without(drop_tiny_holes))
            return;
        std::vector<int32_t> mended(levels, levels + contours);
        if (ink_pieces_as_outer(*count, labels, x, y, contours, starts, mended.data()) > 0) {
            merge_outer_offsets(capacity, count, labels, x, y, contours, mended.data(), starts,
                                status);
            if (settled())
                return;
            restore();
        }
        unite_whole();
    } else
        merge_inner_offsets(capacity, count, labels, x, y, contours, levels, starts, status);
}
