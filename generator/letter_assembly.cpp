// Letter assembly: appending model points, stroke parts and shapes to a
// letter outline, moving points along lines, serif triangles on diagonal
// stroke ends, the pull of curve points towards their chords, and the
// overlap removal of a finished letter.
#include "generator/generator_internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "outline/contouring/contouring.h"
#include "outline/geometry/geometry.h"
#include "outline/overlap/overlap.h"

namespace {

// Appends one point; refuses it when the outline is full.
int put(letter_outline* out, int16_t label, float x, float y)
{
    if (out->status != GEN_OK) return out->status;
    if (out->count < 0 || out->count >= kLetterCapacity) {
        out->status = GEN_OUTLINE_FULL;
        return out->status;
    }
    out->labels[out->count] = label;
    out->x[out->count] = x;
    out->y[out->count] = y;
    ++out->count;
    return GEN_OK;
}

bool fits_int32(float v)
{
    return std::isfinite(v) && v > -2147483520.0f && v < 2147483520.0f;
}

// Work arrays of the overlap removal: the merge may give more points than a
// letter outline holds, so it runs on a copy of its own size.
constexpr int kMergeCapacity = 10000;
struct merge_work {
    int16_t labels[kMergeCapacity];
    float x[kMergeCapacity];
    float y[kMergeCapacity];
    float scratch[3][kMergeCapacity];
};
merge_work g_merge;

bool in_box(const float* r, float x, float y)
{
    return x >= r[0] && x <= r[1] && y >= r[2] && y <= r[3];
}

}  // namespace

letter_reach reach_of_letter(const pen_model* model, const letter_outline* out)
{
    letter_reach reach;
    float* r = reach.box;
    for (int i = 0; i < 4; ++i) r[i] = model->letter_box[i];
    const float grow = model->params.pen_width;
    const int n = out->count < kLetterCapacity ? out->count : kLetterCapacity;
    for (int i = 0; i < n; ++i) {
        if (out->x[i] - grow < r[0]) r[0] = out->x[i] - grow;
        if (out->x[i] + grow > r[1]) r[1] = out->x[i] + grow;
        if (out->y[i] - grow < r[2]) r[2] = out->y[i] - grow;
        if (out->y[i] + grow > r[3]) r[3] = out->y[i] + grow;
    }
    return reach;
}

int append_pen_point(const model_points* model, letter_outline* out, int index, int16_t label)
{
    if (index < 0 || index >= model->count) {
        if (out->status == GEN_OK) out->status = GEN_DEGENERATE;
        return out->status;
    }
    return put(out, label, model->x[index], model->y[index]);
}

int append_stroke_part(const model_points* model, letter_outline* out, const stroke_part* part)
{
    const int n = part->count < kStrokePartMax ? part->count : kStrokePartMax;
    for (int i = 0; i < n; ++i) {
        const int16_t label = part->label[i] == 12 ? 13 : static_cast<int16_t>(part->label[i]);
        append_pen_point(model, out, part->index[i], label);
    }
    return out->status;
}

int append_translated_points(const int16_t* labels, const float* x, const float* y, int n,
                             float dx, float dy, letter_outline* out)
{
    for (int i = 0; i < n; ++i) put(out, labels[i], x[i] + dx, y[i] + dy);
    return out->status;
}

void line_y_at_x(float x1, float y1, float* x2, float* y2, float x)
{
    if (std::fabs(*x2 - x1) <= 0.001f) return;
    *y2 = y1 + (*y2 - y1) * (x - x1) / (*x2 - x1);
    *x2 = x;
}

void line_x_at_y(float x1, float y1, float* x2, float* y2, float y)
{
    if (!(std::fabs(*y2 - y1) > 0.001f)) return;
    *x2 = x1 + (*x2 - x1) * (y - y1) / (*y2 - y1);
    *y2 = y;
}

namespace {

// Where diagonal_stroke_end puts its triangle: the shape and its shift.
// GEN_OK with *placed false when the construction has no finite result (the
// stroke's edge runs parallel to the base line): such an end gets no
// triangle.
int place_serif_triangle(int mode, const letter_outline* out, int a, int b, int d,
                         const serif_triangles* triangles, const serif_shape** placed_shape,
                         float* shift, bool* placed)
{
    *placed = false;
    if (out->status != GEN_OK) return out->status;
    if (a < 0 || a >= out->count || b < 0 || b >= out->count || d < 0 || d >= out->count)
        return GEN_DEGENERATE;
    const serif_shape& top = triangles->top;
    const serif_shape& shape = mode <= 2 ? triangles->top : triangles->bottom;

    const float W = std::fabs(top.x[1] - top.x[2]);
    const float xa = out->x[a];
    const float ya = out->y[a];
    const float xb = out->x[b];
    const float yb = out->y[b];
    const float G = W - std::fabs(xb - out->x[d]);
    const float phi =
        mode <= 2 ? static_cast<float>(std::atan2(top.y[1] - top.y[0], top.x[0] - top.x[1]))
                  : static_cast<float>(std::atan2(shape.y[0] - shape.y[1], shape.x[0] - shape.x[1]));
    const float psi = static_cast<float>(std::atan2(std::fabs(yb - ya), std::fabs(xb - xa)));
    const double pi = 3.141592654;
    const float k = static_cast<float>(
        G / (std::sin(static_cast<double>(psi - phi)) / std::sin(pi - phi - psi) + 1));

    // The near end of the base is put on a whole unit.
    const float near_end = (mode == 1 || mode == 4) ? xb - k : xb + k;
    if (!std::isfinite(k) || !fits_int32(near_end)) return GEN_OK;
    *shift = (mode == 1 || mode == 4) ? W / 2 + static_cast<float>(static_cast<int32_t>(near_end))
                                      : static_cast<float>(static_cast<int32_t>(near_end)) - W / 2;
    *placed_shape = &shape;
    *placed = true;
    return GEN_OK;
}

int append_serif_triangle(const serif_shape& shape, float shift, letter_outline* out)
{
    const int n = shape.count < kSerifShapeMax ? shape.count : kSerifShapeMax;
    append_translated_points(shape.labels, shape.x, shape.y, n, shift, 0.0f, out);
    return out->status;
}

}  // namespace

int diagonal_stroke_end(int mode, letter_outline* out, int a, int b, int d,
                        const serif_triangles* triangles)
{
    if (mode < 1 || mode > 4) return GEN_OK;
    const serif_shape* shape = nullptr;
    float shift = 0.0f;
    bool placed = false;
    const int st = place_serif_triangle(mode, out, a, b, d, triangles, &shape, &shift, &placed);
    if (st != GEN_OK || !placed) return st;
    return append_serif_triangle(*shape, shift, out);
}

// How far the end of a stroke may lie from the base line of its serif
// triangle (the cuts put it on that line).
constexpr float kOnBaseLine = 0.5f;

int outline_diagonal_stroke_end(const letter_reach& reach, int mode, letter_outline* out, int a,
                                int b, int d, const serif_triangles* triangles)
{
    if (mode < 1 || mode > 4) return GEN_OK;
    const serif_shape* shape = nullptr;
    float shift = 0.0f;
    bool placed = false;
    const int st = place_serif_triangle(mode, out, a, b, d, triangles, &shape, &shift, &placed);
    if (st != GEN_OK || !placed) return st;
    // The triangle's base lies on the line that the stroke's end was cut
    // at. An end whose cut was refused (its edge runs nearly along that
    // line and meets it far away, or not at all) does not reach the line:
    // it keeps no triangle, as an edge parallel to the line gives none.
    if (!(std::fabs(out->y[b] - shape->y[1]) <= kOnBaseLine)) return GEN_OK;
    // The triangle's near side (from the base's end next to the stroke to
    // the apex) meets the stroke's edge A-B. When the edge runs nearly
    // along the base line, they meet far away, or not at all: such sides
    // count as sides that do not meet, and the end keeps no triangle.
    const int near = (mode == 1 || mode == 4) ? 1 : 2;
    if (shape->count < 3) return GEN_OK;
    float mx = 0.0f;
    float my = 0.0f;
    int status = 0;
    line_intersection_tol(out->x[a], out->y[a], out->x[b], out->y[b], shape->x[near] + shift,
                          shape->y[near], shape->x[0] + shift, shape->y[0], kMeetSlopeTolerance,
                          kMeetDistanceTolerance, &mx, &my, &status);
    if (status != 0 || !std::isfinite(mx) || !std::isfinite(my) || !in_box(reach.box, mx, my))
        return GEN_OK;
    return append_serif_triangle(*shape, shift, out);
}

namespace {

// Twice the signed area of the polygon of points first .. last (positive
// counter-clockwise); a closing point that repeats the first adds nothing.
double twice_signed_area(const letter_outline* out, int first, int last)
{
    double a = 0.0;
    for (int i = first, j = last; i <= last; j = i, ++i)
        a += static_cast<double>(out->x[j]) * out->y[i] -
             static_cast<double>(out->x[i]) * out->y[j];
    return a;
}

// The point after the last of the contour starting at point first.
int contour_end(const letter_outline* out, int first)
{
    int next = first + 1;
    while (next < out->count && out->labels[next] != 12) ++next;
    return next;
}

}  // namespace

void turn_serif_triangles_as_ink(letter_outline* out, int first)
{
    if (out->status != GEN_OK || first <= 0 || first >= out->count ||
        out->count > kLetterCapacity || out->labels[first] != 12)
        return;
    double ink = 0.0;
    for (int f = 0; f < first;) {
        const int next = contour_end(out, f);
        const double a = twice_signed_area(out, f, next - 1);
        if (std::fabs(a) > std::fabs(ink)) ink = a;
        f = next;
    }
    if (ink == 0.0) return;
    for (int f = first; f < out->count;) {
        const int next = contour_end(out, f);
        const double a = twice_signed_area(out, f, next - 1);
        // Points f + 1 .. l - 1 run the other way; the closing point l
        // repeats f and stays.
        const bool closed = out->x[next - 1] == out->x[f] && out->y[next - 1] == out->y[f];
        const int l = closed ? next - 1 : next;
        if (a != 0.0 && (a > 0.0) != (ink > 0.0)) {
            for (int i = f + 1, j = l - 1; i < j; ++i, --j) {
                std::swap(out->labels[i], out->labels[j]);
                std::swap(out->x[i], out->x[j]);
                std::swap(out->y[i], out->y[j]);
            }
        }
        f = next;
    }
}

int proj(float* px, float* py, float ax, float ay, float bx, float by, float factor)
{
    float d = 0.0f;
    float ux = 1.0f;
    float uy = 0.0f;
    unit_vector(ax, ay, bx, by, &d, &ux, &uy);
    const float t = ux * (*px - ax) + uy * (*py - ay);
    if (t >= 0.0f && t <= d) {
        const float fx = ax + t * ux;
        const float fy = ay + t * uy;
        *px = static_cast<float>(fx - (1.0 - factor) * (static_cast<double>(fx) - *px));
        *py = static_cast<float>(fy - (1.0 - factor) * (static_cast<double>(fy) - *py));
        return 0;
    }
    const float da = (*px - ax) * (*px - ax) + (*py - ay) * (*py - ay);
    const float db = (*px - bx) * (*px - bx) + (*py - by) * (*py - by);
    if (da < db) {
        *px = ax;
        *py = ay;
    } else {
        *px = bx;
        *py = by;
    }
    return 1;
}

int scale_curve_fullness(letter_outline* out, float factor)
{
    const int n = out->count;
    if (n < 0 || n > kLetterCapacity) return GEN_OUTLINE_FULL;
    // A contour runs from a point labelled 12 to the point before the next
    // one; its last point repeats its first.
    int first = 0;
    while (first < n) {
        int last = first + 1;
        while (last < n && out->labels[last] != 12) ++last;
        --last;
        const int len = last - first;
        for (int j = first + 1; j < last && len >= 2; ++j) {
            if (out->labels[j] != 14) continue;
            int next = j;
            int prev = j;
            int guard = 0;
            do {
                next = nextind(first, last, 1, next);
            } while (out->labels[next] == 14 && ++guard < len);
            guard = 0;
            do {
                prev = nextind(first, last, -1, prev);
            } while (out->labels[prev] == 14 && ++guard < len);
            if (out->labels[next] == 14 || out->labels[prev] == 14) continue;
            // A point whose foot lies beyond its chord goes to the nearer
            // end (proj's status 1); the letter is built all the same.
            proj(&out->x[j], &out->y[j], out->x[prev], out->y[prev], out->x[next],
                 out->y[next], factor);
        }
        first = last + 1;
    }
    return GEN_OK;
}

int remove_overlaps(letter_outline* out, char letter)
{
    const int n = out->count;
    if (out->status != GEN_OK || n <= 0 || n > kLetterCapacity) return out->status;
    std::memcpy(g_merge.labels, out->labels, n * sizeof out->labels[0]);
    std::memcpy(g_merge.x, out->x, n * sizeof out->x[0]);
    std::memcpy(g_merge.y, out->y, n * sizeof out->y[0]);
    // A counter is taken as a hole only right after its outer contour.
    keep_counters_after_outer_contours(n, g_merge.labels, g_merge.x, g_merge.y);
    float header[17] = {};
    header[7] = static_cast<float>(n);
    int step = 1;
    int substep = 1;
    int mode = 3;
    int status = 0;
    {
        // The letter's counters turn against its ink: one touching its
        // outer contour or another counter is a hole too.
        const tov::HlCountersByTurn by_turn;
        hl_driver(&step, &substep, &mode, g_merge.labels, g_merge.x, g_merge.y,
                  g_merge.scratch[0], g_merge.scratch[1], g_merge.scratch[2], header, &status);
    }
    const float merged = header[7];
    // A failed merge leaves the letter as it was; the driver reports it.
    (void)letter;
    if (status != 0) {
        out->merge_status = status;
        return GEN_OK;
    }
    if (!(merged >= 0.0f && merged <= static_cast<float>(kLetterCapacity))) {
        out->merge_status = kMergeTooLarge;
        return GEN_OK;
    }
    const int m = static_cast<int>(merged);
    std::memcpy(out->labels, g_merge.labels, m * sizeof out->labels[0]);
    std::memcpy(out->x, g_merge.x, m * sizeof out->x[0]);
    std::memcpy(out->y, g_merge.y, m * sizeof out->y[0]);
    out->count = m;
    return GEN_OK;
}

bool lines_meet(const pen_model* model, float ax, float ay, float bx, float by, float cx,
                float cy, float dx, float dy, float* x, float* y)
{
    float rx = 0.0f;
    float ry = 0.0f;
    int status = 0;
    line_intersection_tol(ax, ay, bx, by, cx, cy, dx, dy, kMeetSlopeTolerance,
                          kMeetDistanceTolerance, &rx, &ry, &status);
    if (status != 0 || !std::isfinite(rx) || !std::isfinite(ry)) return false;
    // Nearly parallel lines meet far away: such a point belongs to no letter.
    const float* box = model->letter_box;
    if (!(rx >= box[0] && rx <= box[1] && ry >= box[2] && ry <= box[3])) return false;
    *x = rx;
    *y = ry;
    return true;
}

void outline_line_x_at_y(const letter_reach& reach, letter_outline* out, int p1, int p2, float y)
{
    if (p1 < 0 || p1 >= out->count || p2 < 0 || p2 >= out->count) return;
    float x2 = out->x[p2];
    float y2 = out->y[p2];
    line_x_at_y(out->x[p1], out->y[p1], &x2, &y2, y);
    // A nearly horizontal line meets the height far away: treated as a
    // horizontal one, the point stays where it is.
    if (!in_box(reach.box, x2, y2)) return;
    out->x[p2] = x2;
    out->y[p2] = y2;
}

void outline_line_y_at_x(letter_outline* out, int p1, int p2, float x)
{
    if (p1 < 0 || p1 >= out->count || p2 < 0 || p2 >= out->count) return;
    line_y_at_x(out->x[p1], out->y[p1], &out->x[p2], &out->y[p2], x);
}

void outline_copy_point(letter_outline* out, int dst, int src)
{
    if (dst < 0 || dst >= out->count || src < 0 || src >= out->count) return;
    out->x[dst] = out->x[src];
    out->y[dst] = out->y[src];
}

void pen_normal(const pen_model* model, float* nx, float* ny)
{
    const float a = model->eff_angle;
    *nx = static_cast<float>(std::cos(a + 3.1415927 / 2));
    *ny = static_cast<float>(std::sin(a + 3.1415927 / 2));
}

bool crossbar_end_x(const pen_model* model, float* x)
{
    const model_points& p = model->points;
    const float rise = p.y[55] - p.y[56];
    // The end runs along the pen's edge 55-56, which the second model turns
    // by the difference of its angle to the pen angle.
    double angle = static_cast<double>(model->eff_angle);
    if (model->params.second_model == 1)
        angle += static_cast<double>(model->params.second_angle) -
                 static_cast<double>(model->params.pen_angle);
    const double t = std::tan(angle);
    float v = p.x[77];
    if (t != 0.0 && rise != 0.0f) v = static_cast<float>(p.x[77] - rise / t);
    if (!std::isfinite(v)) return false;
    *x = v;
    return true;
}
