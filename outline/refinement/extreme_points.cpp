// Extreme points of curve sections: the refinement of fast-turning sections and the placement
// of curve points on the x and y extremes.
#include "outline/refinement/refinement.h"

#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// The arrays of the tangent set, indexed by point number.
struct Tangents {
    float* tx;
    float* ty;
    float* w;
    float* ux;
    float* uy;
    float* len;

    explicit Tangents(float* const t[6])
        : tx(t[0]), ty(t[1]), w(t[2]), ux(t[3]), uy(t[4]), len(t[5])
    {
    }

    void compute(int s, int e, int first, int last, const int16_t* labels, const float* x,
                 const float* y) const
    {
        section_tangents(s, e, first, last, labels, x, y, tx, ty, w, ux, uy, len);
    }

    // Incoming unit tangent at point p: its own tangent for a curve point, else the one kept
    // in the work array at p - 2, p - 1.
    void incoming(int p, const int16_t* labels, float* cx, float* cy) const
    {
        if (labels[p - 1] == 14 || p < 2) {
            *cx = tx[p - 1];
            *cy = ty[p - 1];
        } else {
            *cx = (p >= 3) ? w[p - 3] : 0.0f;
            *cy = w[p - 2];
        }
    }
};

// The extreme between points i and i + 1: kind 0 none, 1 x, 2 y, 3 both.
int extremum_between(int i, const int16_t* labels, const float* x, const float* y,
                     const Tangents& t, float* ex, float* ey)
{
    // The extremum search reads the tangent of point i + 1 from the tangent arrays: lend it
    // the incoming tangent of a non-curve end for the call. Where neither component changes
    // sign between the two tangents (most segments) the search finds none: it is not made.
    float cx, cy;
    t.incoming(i + 1, labels, &cx, &cy);
    if (!(t.tx[i - 1] * cx < 0.0f) && !(t.ty[i - 1] * cy < 0.0f))
        return 0;
    float sx = t.tx[i], sy = t.ty[i];
    t.tx[i] = cx;
    t.ty[i] = cy;
    int kind = 0;
    tangent_extremum_point(labels, x, y, t.tx, t.ty, t.ux, t.uy, nullptr, i, ex, ey, &kind);
    t.tx[i] = sx;
    t.ty[i] = sy;
    return kind;
}

// Whether two coordinates are the same to the bit.
bool same_bits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool closed_contour(const float* x, const float* y, int first, int last)
{
    return last > first && x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
}

} // namespace

int refine_curve_section(int section_start, int* section_end, int first, int* last,
                         int16_t* labels, float* x, float* y, float* const tangents[6], int* n,
                         int capacity)
{
    Tangents t(tangents);
    for (int i = section_start; i + 1 <= *section_end; ++i) {
        float t1x = t.tx[i - 1], t1y = t.ty[i - 1], t2x, t2y;
        t.incoming(i + 1, labels, &t2x, &t2y);
        // Unit tangents whose cosine exceeds 0.7595 turn by less than 0.7087,
        // which the angles below (each within 1e-5 of the tangent's direction)
        // read as no more than 0.71: the segment is left as it is.
        {
            const double n1 = static_cast<double>(t1x) * t1x + static_cast<double>(t1y) * t1y;
            const double n2 = static_cast<double>(t2x) * t2x + static_cast<double>(t2y) * t2y;
            if (n1 > 0.99 && n1 < 1.01 && n2 > 0.99 && n2 < 1.01 &&
                static_cast<double>(t1x) * t2x + static_cast<double>(t1y) * t2y >
                    0.7595 * std::sqrt(n1 * n2))
                continue;
        }
        float hx, hy, r1, m1x, m1y, r2, m2x, m2y;
        int status = 0;
        tangent_intersection(x[i - 1], y[i - 1], t1x, t1y, x[i], y[i], t2x, t2y, &hx, &hy, &r1,
                             &m1x, &m1y, &r2, &m2x, &m2y, &status);
        if (status != 0)
            continue;
        float a1, a2;
        angle_wrap_f(static_cast<float>(std::atan2(static_cast<double>(t1y), t1x)), &a1);
        angle_wrap_f(static_cast<float>(std::atan2(static_cast<double>(t2y), t2x)), &a2);
        float d = angle_diff(a2, a1);
        if (std::fabs(d) <= 0.71f)
            continue;
        int16_t label = 14;
        int st = 0;
        insert_points(i, 1, n, capacity, &hx, &hy, &label, x, y, labels, &st);
        if (st != 0)
            break;  // no room: the section stays as it is from here on
        ++*section_end;
        ++*last;
        t.compute(section_start, *section_end, first, *last, labels, x, y);
    }
    return 0;
}

namespace {

// What the nudged variant adds: the contour header kept in step, the contour's number in it,
// and the limit flag (1: measure only, move and insert nothing).
struct HeaderInStep {
    int16_t* khead;
    int khead_capacity;
    int contour;
    int limit_flag;
};

// Places the extreme (ex, ey) of the segment i -> i + 1: through insert_point_by_direction, or
// with `step` through place_extreme_point_nudged. *section_end grows with an insertion.
void place_one_extreme(int16_t* labels, float* x, float* y, float* ex, float* ey, int i,
                       int capacity, int* n, int section_start, int* section_end, int* first,
                       int* last, float* shift, int* spare_inserted, const HeaderInStep* step)
{
    if (step != nullptr) {
        place_extreme_point_nudged(labels, x, y, ex, ey, i, capacity, n, step->khead,
                                   step->khead_capacity, section_start, section_end,
                                   step->contour, first, last, shift, step->limit_flag);
        return;
    }
    const int before = *n;
    insert_point_by_direction(labels, x, y, ex, ey, i, capacity, n, nullptr, spare_inserted,
                              first, last, shift, true);
    *section_end += *n - before;
}

int place_extremes(int section_start, int* section_end, int first, int* last, int16_t* labels,
                   float* x, float* y, float* const tangents[6], int* n, int capacity,
                   float* max_shift, const HeaderInStep* step)
{
    Tangents t(tangents);
    const int ss = section_start;
    if (*section_end - ss == 2 && x[*section_end - 1] == x[ss - 1] &&
        y[*section_end - 1] == y[ss - 1])
        return 0;
    if (*max_shift > 50.0f)
        *max_shift = 100.0f - *max_shift;

    const float axis = 0.999f;
    const float off_axis = std::sqrt(1.0f - axis * axis);
    int spare_inserted = 0;

    // A closed contour that is one curve section: its first and last segments get their
    // extremes as new points even near the start point.
    if (ss == first && *section_end == *last && closed_contour(x, y, first, *last) &&
        *last - first >= 2) {
        float e1x, e1y, e2x, e2y;
        int k1 = extremum_between(first, labels, x, y, t, &e1x, &e1y);
        int k2 = extremum_between(*last - 1, labels, x, y, t, &e2x, &e2y);
        if (k1 != 0 && k2 != 0) {
            float zero = 0.0f;
            place_one_extreme(labels, x, y, &e2x, &e2y, *last - 1, capacity, n, ss,
                              section_end, &first, last, &zero, &spare_inserted, step);
            zero = 0.0f;
            place_one_extreme(labels, x, y, &e1x, &e1y, first, capacity, n, ss, section_end,
                              &first, last, &zero, &spare_inserted, step);
            t.compute(ss, *section_end, first, *last, labels, x, y);
        }
    }

    for (int pass = 0; pass < 10; ++pass) {
        for (int i = ss; i + 1 <= *section_end; ++i) {
            float ex, ey;
            if (extremum_between(i, labels, x, y, t, &ex, &ey) == 0)
                continue;
            const float pix = x[i - 1], piy = y[i - 1], qix = x[i], qiy = y[i];
            const float lx = x[*last - 1], ly = y[*last - 1];
            const float fx = x[first - 1], fy = y[first - 1];
            const int before = *n;
            place_one_extreme(labels, x, y, &ex, &ey, i, capacity, n, ss, section_end, &first,
                              last, max_shift, &spare_inserted, step);
            const bool inserted = *n > before;
            // A placement that neither inserted nor moved a point (the extreme
            // too close to an end, or sharing its rounded coordinates) leaves
            // the tangents and the biarc of the segment as they were.
            if (!inserted && same_bits(x[i - 1], pix) && same_bits(y[i - 1], piy) &&
                same_bits(x[i], qix) && same_bits(y[i], qiy) && same_bits(x[*last - 1], lx) &&
                same_bits(y[*last - 1], ly) && same_bits(x[first - 1], fx) &&
                same_bits(y[first - 1], fy))
                continue;
            t.compute(ss, *section_end, first, *last, labels, x, y);
            if (step != nullptr)
                continue;  // the nudged placement keeps what it placed
            float height = 0.0f;
            int sense = 0;
            section_biarc_height(i, labels, x, y, t.tx, t.ty, t.w, t.ux, t.uy, t.len, &height,
                                 &sense);
            if (sense != 0)
                continue;
            // The segment lost its biarc: undo the placement.
            if (inserted) {
                for (int p = i + 1; p < *n; ++p) {
                    x[p - 1] = x[p];
                    y[p - 1] = y[p];
                    labels[p - 1] = labels[p];
                }
                --*n;
                --*section_end;
                --*last;
            }
            x[i - 1] = pix;
            y[i - 1] = piy;
            if (!inserted) {
                x[i] = qix;
                y[i] = qiy;
            }
            if (i == first || i + 1 == *last) {
                x[*last - 1] = lx;
                y[*last - 1] = ly;
                x[first - 1] = fx;
                y[first - 1] = fy;
            }
            t.compute(ss, *section_end, first, *last, labels, x, y);
        }
        bool bad = false;
        for (int k = ss + 1; k < *section_end && !bad; ++k) {
            float dx0 = x[k - 1] - x[k - 2], dx1 = x[k] - x[k - 1];
            float dy0 = y[k - 1] - y[k - 2], dy1 = y[k] - y[k - 1];
            float atx = std::fabs(t.tx[k - 1]);
            if ((dx0 * dx1 < 0.0f || dy0 * dy1 < 0.0f) && atx > off_axis && atx < axis)
                bad = true;
        }
        if (!bad || (step != nullptr && step->limit_flag == 1))
            break;
    }
    return 0;
}

} // namespace

int place_section_extremes(int section_start, int* section_end, int first, int* last,
                           int16_t* labels, float* x, float* y, float* const tangents[6], int* n,
                           int capacity, float* max_shift)
{
    return place_extremes(section_start, section_end, first, last, labels, x, y, tangents, n,
                          capacity, max_shift, nullptr);
}

int place_section_extremes_nudged(int section_start, int* section_end, int first, int* last,
                                  int16_t* labels, float* x, float* y, float* const tangents[6],
                                  int contour, int16_t* khead, int khead_capacity, int* n,
                                  int capacity, float* max_shift, int limit_flag)
{
    const HeaderInStep step{khead, khead_capacity, contour, limit_flag};
    return place_extremes(section_start, section_end, first, last, labels, x, y, tangents, n,
                          capacity, max_shift, &step);
}

void place_extreme_point_nudged(int16_t* labels, float* x, float* y, float* ex, float* ey, int i,
                                int capacity, int* n, int16_t* khead, int khead_capacity,
                                int section_start, int* section_end, int contour, int* first,
                                int* last, float* max_shift, int limit_flag)
{
    (void)section_start;
    const int before = *n;
    int inserted = 0;
    insert_point_by_projection(labels, x, y, ex, ey, i, capacity, n, khead, khead_capacity,
                               nullptr, &inserted, contour, first, last, max_shift, limit_flag);
    *section_end += *n - before;
}

void extreme_points_contour(int* first, int* last, int16_t* labels, float* x, float* y,
                            float* const tangents[6], int* n, int capacity, float* max_shift)
{
    Tangents t(tangents);
    int s = *first;
    // Every step moves s forward by at least one point; insertions are bounded by capacity.
    while (s < *last) {
        int j = s + 1;
        while (j < *last && labels[j - 1] == 14)
            ++j;
        if (labels[j - 2] != 14) {
            s = j;
            continue;
        }
        int end = j;
        t.compute(s, end, *first, *last, labels, x, y);
        refine_curve_section(s, &end, *first, last, labels, x, y, tangents, n, capacity);
        place_section_extremes(s, &end, *first, last, labels, x, y, tangents, n, capacity,
                               max_shift);
        s = end;
    }
}
