/*
 * Finds the x or y extreme of a single cubic section, and removes marked points from an outline of
 * such sections. Both extreme functions share one solver, which takes the coordinate to
 * differentiate separately from the section. Deletion first extends the marks so that sections
 * lose their control points in pairs, and may compute a merged section on copies of the
 * coordinates. It then copies the kept points out contour by contour and rebuilds the header, so
 * the contour ranges have to be read before that.
 */
#include "outline/fitting/be_point_deletion.h"

#include <cmath>
#include <vector>

#include "outline/geometry/geometry.h"
#include "outline/fitting/cubic_pair_fitting.h"

namespace {

// Extreme of the coordinate p[0..3] of the section x, y.
int section_extremum(const float* p, const float* x, const float* y, float* t, float* px,
                     float* py, int* flag)
{
    *flag = 0;
    *t = *px = *py = 0;
    // Coefficients of the derivative a * t * t + b * t + c. For p = 0, 10, 10, 0 they are 0, -60
    // and 30, so the linear branch gives t = 0.5.
    float a = 3 * p[3] + 9 * p[1] - 3 * p[0] - 9 * p[2];
    float b = 6 * p[0] - 12 * p[1] + 6 * p[2];
    float c = 3 * p[1] - 3 * p[0];
    float tt = -1;
    auto inside = [](float v) { return v > 0 && v < 1; };
    if (a != 0) {
        float d = b * b - 4 * a * c;
        if (d < 0)
            return 0;
        float s = std::sqrt(d);
        float t1 = (s - b) / (2 * a), t2 = (-b - s) / (2 * a);
        if (inside(t1))
            tt = t1;
        else if (inside(t2))
            tt = t2;
    } else if (b != 0) {
        tt = -c / b;
    }
    // The starting value -1 fails here too, which covers a coordinate whose derivative is
    // constant.
    if (!inside(tt))
        return 0;
    float qx, qy;
    bezier_point(x, y, 1, tt, &qx, &qy);
    float d1, d2, ux, uy;
    int pos;
    segment_distance(qx, qy, x[0], y[0], x[1], y[1], &d1, &ux, &uy, &pos);
    segment_distance(qx, qy, x[2], y[2], x[3], y[3], &d2, &ux, &uy, &pos);
    if (std::fabs(d1) >= 2 && std::fabs(d2) >= 2) {
        *flag = 1;
        *t = tt;
        *px = qx;
        *py = qy;
    }
    return 0;
}

}  // namespace

int bezier_x_extremum(const float* x, const float* y, float* t, float* px, float* py, int* flag)
{
    return section_extremum(x, x, y, t, px, py, flag);
}

int bezier_y_extremum(const float* x, const float* y, float* t, float* px, float* py, int* flag)
{
    return section_extremum(y, x, y, t, px, py, flag);
}

int be_delete_marked_points(int mode, int* n, const int16_t* labels, const float* x,
                            const float* y, int16_t* khead, int khead_cap, int32_t* marks,
                            int16_t* out_labels, float* out_x, float* out_y)
{
    const int np = *n;
    // Work on copies: merges move points of the outline.
    std::vector<float> wx(x, x + np), wy(y, y + np);
    // Counted before the loops below add marks, because the merges depend on how many points the
    // caller marked.
    int marked = 0;
    for (int i = 0; i < np; ++i)
        if (marks[i] != 0)
            ++marked;

    struct Contour {
        int f, l;  // 1-based
        bool closed;
        bool merged;  // a single section merge waits for the output
        int gap;      // the kept point after the deleted block
        float c1x, c1y, c2x, c2y;
    };
    std::vector<Contour> contours;
    for (int c = 1;; ++c) {
        int sense, depth, f, l, st = 0;
        vdx4poi(khead, c, &sense, &depth, &f, &l, &st);
        if (st != 0 || l > np)
            break;
        contours.push_back({f, l, false, false, 0, 0, 0, 0, 0});
    }
    // Point i (1-based) is element i - 1.
    auto L = [&](int i) { return labels[i - 1]; };
    auto M = [&](int i) -> int32_t& { return marks[i - 1]; };

    for (Contour& k : contours) {
        const int f = k.f, l = k.l;
        k.closed = wx[f - 1] == wx[l - 1] && wy[f - 1] == wy[l - 1];
        for (int i = f + 1; i <= l; ++i) {
            if (M(i) == 0)
                continue;
            if (L(i) == 14) {
                // A section always loses both of its control points.
                if (i + 1 <= l && L(i + 1) == 14 && M(i + 1) == 0)
                    M(i + 1) = 1;
                if (i - 1 >= f && L(i - 1) == 14 && M(i - 1) == 0)
                    M(i - 1) = 1;
                continue;
            }
            int next = i == l ? f + 1 : i + 1;
            int prev = i - 1;
            if (next > l || L(prev) != 14 || L(next) != 14)
                continue;
            // The outer control points stay and form one new section. With labels 12 14 14 15 14
            // 14 15 at points 1 to 7, deleting 4 takes 3 and 5 along and leaves 1, 2, 6 and 7.
            M(prev) = 1;
            M(next) = 1;
            if (mode == 1 && marked == 1 && i != l && i - 3 >= f && i + 3 <= l) {
                float sx[4], sy[4];
                int status = 1;
                merge_cubic_sections(&wx[i - 4], &wy[i - 4], sx, sy, &status);
                if (status == 0) {
                    k.merged = true;
                    // In the example above i is 4 and this is point 6. When the output reaches it,
                    // the last two points written are the outer control points 2 and 6, and the
                    // merged ones replace them.
                    k.gap = i + 2;
                    k.c1x = sx[1];
                    k.c1y = sy[1];
                    k.c2x = sx[2];
                    k.c2y = sy[2];
                }
            } else if (mode == 1 && marked == 2 && k.closed && i == l && l - 3 >= f + 3) {
                const int idx[7] = {l - 3, l - 2, l - 1, l, f + 1, f + 2, f + 3};
                float px[7], py[7], sx[4], sy[4];
                for (int j = 0; j < 7; ++j) {
                    px[j] = wx[idx[j] - 1];
                    py[j] = wy[idx[j] - 1];
                }
                int status = 1;
                merge_cubic_sections(px, py, sx, sy, &status);
                if (status == 0) {
                    // The start itself is deleted, so both of its copies move to the end of the
                    // first section, point f + 3. The old first section is then dropped, and the
                    // merged control points go into l - 2 and l - 1.
                    wx[f - 1] = wx[l - 1] = wx[f + 2];
                    wy[f - 1] = wy[l - 1] = wy[f + 2];
                    M(f) = M(l) = 0;
                    M(f + 1) = M(f + 2) = M(f + 3) = 1;
                    wx[l - 3] = sx[1];
                    wy[l - 3] = sy[1];
                    wx[l - 2] = sx[2];
                    wy[l - 2] = sy[2];
                    M(l - 2) = M(l - 1) = 0;
                }
            }
            // The following control point must not be visited: it is marked now, and the branch
            // for label 14 would mark its partner, which has to stay. At the last point next has
            // wrapped round, and jumping there would start the scan again.
            if (i != l)
                i = next;
        }
    }

    // Output, contour by contour.
    int count = 0;
    for (const Contour& k : contours) {
        int start = count;
        for (int i = k.f; i <= k.l && count < np; ++i) {
            if (M(i) != 0)
                continue;
            out_labels[count] = L(i);
            out_x[count] = wx[i - 1];
            out_y[count] = wy[i - 1];
            ++count;
            if (k.merged && i == k.gap && M(i - 1) != 0 && count - start >= 2) {
                out_x[count - 2] = k.c1x;
                out_y[count - 2] = k.c1y;
                out_x[count - 1] = k.c2x;
                out_y[count - 1] = k.c2y;
            }
        }
        if (count > start && out_labels[start] != 12) {
            if (k.closed && count < np) {
                // Copied before the start is relabelled 12, so that the closing point does not
                // become a second start.
                out_labels[count] = out_labels[start];
                out_x[count] = out_x[start];
                out_y[count] = out_y[start];
                ++count;
            }
            out_labels[start] = 12;
            move_start_point(start + 1, count, out_labels, out_x, out_y);
        }
    }
    *n = count;
    fkhvdx(out_labels, out_x, out_y, count, khead, khead_cap, nullptr);

    // Drop control points left without a partner.
    bool dropped = false;
    for (int i = 0; i < count; ++i) {
        if (out_labels[i] != 14)
            continue;
        bool before = i > 0 && out_labels[i - 1] == 14;
        bool after = i + 1 < count && out_labels[i + 1] == 14;
        if (!before && !after) {
            // Label 0 singles the point out for compact_points; since the indices then shift,
            // khead has to be built again.
            out_labels[i] = 0;
            dropped = true;
        }
    }
    if (dropped) {
        compact_points(n, out_labels, out_x, out_y);
        fkhvdx(out_labels, out_x, out_y, *n, khead, khead_cap, nullptr);
    }
    return 0;
}
