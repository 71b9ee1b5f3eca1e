// Small routines on one quadratic section and the ellipse and circle templates.
#include "outline/geometry/quadratic_section_tools.h"

#include "outline/geometry/curve_measures.h"
#include "outline/geometry/intersections.h"
#include "outline/geometry/outline_math.h"
#include "outline/geometry/outline_messages.h"
#include "outline/geometry/quadratic_sections.h"

#include <cmath>

namespace {

// One row of a template: a point label and the offsets a (times the x radius) and b (times the y
// radius) from the centre, so the tables describe a figure of radius 1 with y pointing up.
struct TemplatePoint {
    int16_t label;
    float a, b;
};

// The control points beside an axis point share its a or b (0.2716, 1 next to 0, 1), which keeps
// the tangent there horizontal or vertical. The corners in between lie very nearly on the line
// through their two control points, so that the sections join smoothly; a changed number has to
// keep both properties.
const TemplatePoint kEllipse[kQqEllipsePoints] = {
    {12, 0.0f, 1.0f},         {14, 0.2716f, 1.0f},      {13, 0.5047f, 0.8635f},
    {14, 0.7309f, 0.7309f},   {13, 0.8635f, 0.5047f},   {14, 1.0f, 0.2716f},
    {13, 1.0f, 0.0f},         {14, 1.0f, -0.2716f},     {13, 0.8635f, -0.5047f},
    {14, 0.7309f, -0.7309f},  {13, 0.5047f, -0.8635f},  {14, 0.2716f, -1.0f},
    {13, 0.0f, -1.0f},        {14, -0.2716f, -1.0f},    {13, -0.5047f, -0.8635f},
    {14, -0.7309f, -0.7309f}, {13, -0.8635f, -0.5047f}, {14, -1.0f, -0.2716f},
    {13, -1.0f, 0.0f},        {14, -1.0f, 0.2716f},     {13, -0.8635f, 0.5047f},
    {14, -0.7309f, 0.7309f},  {13, -0.5047f, 0.8635f},  {14, -0.2716f, 1.0f},
    {13, 0.0f, 1.0f},
};

// One row fewer than kQqCirclePoints, because qq_circle_points appends the closing point itself. A
// diagonal corner is the midpoint of its two control points: (0.4144 + 1) / 2 = 0.7072.
const TemplatePoint kCircle[kQqCirclePoints - 1] = {
    {12, 0.0f, 1.0f},     {14, 0.4144f, 1.0f},    {13, 0.7072f, 0.7072f},
    {14, 1.0f, 0.4144f},  {13, 1.0f, 0.0f},       {14, 1.0f, -0.4144f},
    {13, 0.7072f, -0.7072f}, {14, 0.4144f, -1.0f}, {13, 0.0f, -1.0f},
    {14, -0.4144f, -1.0f}, {13, -0.7072f, -0.7072f}, {14, -1.0f, -0.4144f},
    {13, -1.0f, 0.0f},    {14, -1.0f, 0.4144f},   {13, -0.7072f, 0.7072f},
    {14, -0.4144f, 1.0f},
};

// Distance as unit_vector_2 measures it: points closer than 0.1 get the length 0 and so count as
// coincident in the tests of qq_section_extrema.
float dist(float xa, float ya, float xb, float yb)
{
    float l = 0.0f, ux = 0.0f, uy = 0.0f;
    unit_vector_2(xa, ya, xb, yb, &l, &ux, &uy);
    return l;
}

// Extreme of the coordinate c (c0, c1, c2) of a quadratic section.
int extremum(float c0, float c1, float c2, float* t)
{
    const double d = 2.0 * static_cast<double>(c1) - static_cast<double>(c0) -
                     static_cast<double>(c2);
    // The derivative of the coordinate is proportional to (c1 - c0) - t d. With d = 0 the control
    // value lies halfway between the end values, the coordinate runs linearly in t and there is no
    // single extreme.
    if (d == 0.0)
        return 0;
    const double tt = (static_cast<double>(c1) - static_cast<double>(c0)) / d;
    // The values 0, 10, 5 give t = 10 / 15 = 0.667 and pass; 0, 5, 20 give 5 / -10 = -0.5, a
    // section that rises throughout. The ends count as hits (c1 equal to c0 gives t = 0), and the
    // negated test also turns away a NaN.
    if (!(tt >= 0.0 && tt <= 1.0))
        return 0;
    *t = static_cast<float>(tt);
    return 1;
}

} // namespace

int qbezier_legs(const float* x, const float* y, float* start_length, float* end_length,
                 float* start_ty, float* start_tx, float* start_angle, float* end_ty,
                 float* end_tx, float* end_angle)
{
    *start_angle = 0.0f;
    *end_angle = 0.0f;
    float lc = 0.0f, cx = 0.0f, cy = 0.0f;
    unit_vector_2(x[0], y[0], x[2], y[2], &lc, &cx, &cy);
    if (lc == 0.0f)
        return 1;
    float l0 = 0.0f, u0x = 0.0f, u0y = 0.0f, l1 = 0.0f, u1x = 0.0f, u1y = 0.0f;
    unit_vector_2(x[0], y[0], x[1], y[1], &l0, &u0x, &u0y);
    // Measured from the end back to the control point, so u1 points against the direction of
    // travel and is negated for the end tangent.
    unit_vector_2(x[2], y[2], x[1], y[1], &l1, &u1x, &u1y);
    *start_length = l0;
    *end_length = l1;
    // A control point on top of one end leaves that leg without a direction. The chord then
    // replaces both tangents, even when the other leg would have given one.
    if (l0 > 0.0f && l1 > 0.0f) {
        *start_tx = u0x;
        *start_ty = u0y;
        *end_tx = -u1x;
        *end_ty = -u1y;
    } else {
        *start_tx = *end_tx = cx;
        *start_ty = *end_ty = cy;
    }
    *start_angle = std::atan2(*start_ty, *start_tx);
    *end_angle = std::atan2(*end_ty, *end_tx);
    return 0;
}

int leg_angles_3pt(const float* x0, const float* y0, const float* x1, const float* y1,
                   const float* x2, const float* y2, float* first_angle, float* second_angle,
                   float* turn)
{
    float l = 0.0f, ux = 0.0f, uy = 0.0f;
    unit_vector_2(*x0, *y0, *x1, *y1, &l, &ux, &uy);
    *first_angle = std::atan2(uy, ux);
    // The points (0, 0), (10, 0), (10, 10) give the angles 0 and pi/2 and hence a turn of +pi/2: a
    // left turn is positive.
    unit_vector_2(*x1, *y1, *x2, *y2, &l, &ux, &uy);
    *second_angle = std::atan2(uy, ux);
    *turn = angle_diff(*second_angle, *first_angle);
    return 0;
}

int qbezier_length(const float* x, const float* y, float* length)
{
    float sum = 0.0f, px = x[0], py = y[0];
    // The chords join points on the curve, so apart from rounding the sum does not exceed the true
    // length. At k = 100 the parameter is exactly 1 and the last chord ends on P2.
    for (int k = 1; k <= 100; ++k) {
        float qx = 0.0f, qy = 0.0f;
        qbezier_point(x[0], y[0], x[1], y[1], x[2], y[2], static_cast<float>(k) / 100.0f, &qx,
                      &qy);
        const float dx = qx - px, dy = qy - py;
        sum += std::sqrt(dx * dx + dy * dy);
        px = qx;
        py = qy;
    }
    *length = sum;
    return 0;
}

int qq_ellipse_points(float cx, float cy, float rx, float ry, int16_t* labels, float* x,
                      float* y, int* count, int capacity)
{
    *count = 0;
    if (capacity < kQqEllipsePoints)
        return 17;
    // The first and last rows hold the same offsets, so the outline closes on identical
    // coordinates. With cx = 100 and rx = 50 the second point gets x = 100 + 0.2716 * 50 = 113.58.
    for (int i = 0; i < kQqEllipsePoints; ++i) {
        labels[i] = kEllipse[i].label;
        x[i] = cx + kEllipse[i].a * rx;
        y[i] = cy + kEllipse[i].b * ry;
    }
    *count = kQqEllipsePoints;
    return 0;
}

int qq_circle_points(float cx, float cy, float r, int16_t* labels, float* x, float* y,
                     int* count, int capacity)
{
    *count = 0;
    if (capacity < kQqCirclePoints)
        return 17;
    for (int i = 0; i < kQqCirclePoints - 1; ++i) {
        labels[i] = kCircle[i].label;
        x[i] = cx + kCircle[i].a * r;
        y[i] = cy + kCircle[i].b * r;
    }
    // The closing point is copied from the computed start point, which makes the two exactly
    // equal.
    labels[16] = 13;
    x[16] = x[0];
    y[16] = y[0];
    *count = kQqCirclePoints;
    return 0;
}

int qq_y_extremum(float x0, float y0, float x1, float y1, float x2, float y2, float* t,
                  float* x, float* y)
{
    *t = *x = *y = 0.0f;
    float tt = 0.0f;
    if (extremum(y0, y1, y2, &tt) == 0)
        return 0;
    *t = tt;
    qbezier_point(x0, y0, x1, y1, x2, y2, tt, x, y);
    return 1;
}

int qq_x_extremum(float x0, float y0, float x1, float y1, float x2, float y2, float* t,
                  float* x, float* y)
{
    *t = *x = *y = 0.0f;
    float tt = 0.0f;
    if (extremum(x0, x1, x2, &tt) == 0)
        return 0;
    *t = tt;
    qbezier_point(x0, y0, x1, y1, x2, y2, tt, x, y);
    return 1;
}

int qq_section_extrema(float x0, float y0, float x1, float y1, float x2, float y2,
                       const float* min_dist, float* t1, float* x1out, float* y1out, int* kind1,
                       float* t2, float* x2out, float* y2out, int* kind2)
{
    *t1 = *x1out = *y1out = *t2 = *x2out = *y2out = 0.0f;
    *kind1 = *kind2 = 0;
    const float md = *min_dist;
    float ty = 0.0f, xy = 0.0f, yy = 0.0f, tx = 0.0f, xx = 0.0f, yx = 0.0f;
    bool hy = qq_y_extremum(x0, y0, x1, y1, x2, y2, &ty, &xy, &yy) != 0;
    bool hx = qq_x_extremum(x0, y0, x1, y1, x2, y2, &tx, &xx, &yx) != 0;
    // An extreme too near an end point would split off a tiny section, so it must be farther than
    // md from both ends; a distance of exactly md is rejected.
    auto clear = [&](float px, float py) {
        return dist(x0, y0, px, py) > md && dist(x2, y2, px, py) > md;
    };
    hy = hy && clear(xy, yy);
    hx = hx && clear(xx, yx);
    if (hx && hy) {
        outline_message("Found X and Y-extremum at t_x %f x_x %f y_x %f t_y %f x_y %f y_y %f",
                        static_cast<double>(tx), static_cast<double>(xx),
                        static_cast<double>(yx), static_cast<double>(ty),
                        static_cast<double>(xy), static_cast<double>(yy));
        // On equal parameters the x extreme comes first.
        const bool y_first = ty > tx;
        *t1 = y_first ? ty : tx;
        *x1out = y_first ? xy : xx;
        *y1out = y_first ? yy : yx;
        *kind1 = y_first ? 2 : 1;
        *t2 = y_first ? tx : ty;
        *x2out = y_first ? xx : xy;
        *y2out = y_first ? yx : yy;
        *kind2 = y_first ? 1 : 2;
        // Both outputs stay filled when the result is 1, so a caller must go by the result and not
        // by kind2. Example with *min_dist = 1: (0, 0), (10, 10), (5, 2) has its x extreme at t =
        // 0.667, (6.67, 5.33), and its y extreme at t = 0.556, (6.48, 5.56). They are 0.29 apart,
        // so the result is 1 with the x extreme as first output.
        return dist(xx, yx, xy, yy) >= md ? 2 : 1;
    }
    if (hy) {
        outline_message("Found horizontal extremum at t_x %f x_x %f y_x %f ",
                        static_cast<double>(ty), static_cast<double>(xy),
                        static_cast<double>(yy));
        *t1 = ty;
        *x1out = xy;
        *y1out = yy;
        *kind1 = 2;
        return 1;
    }
    if (hx) {
        outline_message("Found vertical extremum at t_y %f x_y %f y_y %f ",
                        static_cast<double>(tx), static_cast<double>(xx),
                        static_cast<double>(yx));
        *t1 = tx;
        *x1out = xx;
        *y1out = yx;
        *kind1 = 1;
        return 1;
    }
    return 0;
}

int qq_split_at_extremum(int* n, int16_t* labels, float* x, float* y, int capacity, int i,
                         const float* ex, const float* ey, const int* kind)
{
    if (*n + 1 >= capacity || i < 0 || i + 2 >= *n)
        return 1;
    // Second point of the tangent at E: 10000 units to the right for a y extreme, 10000 units up
    // for an x extreme.
    const float e2x = *kind == 2 ? *ex + 10000.0f : *ex;
    const float e2y = *kind == 2 ? *ey : *ey + 10000.0f;
    float c1x = 0.0f, c1y = 0.0f, c2x = 0.0f, c2y = 0.0f;
    int s1 = 0, s2 = 0;
    // Both intersections are computed before any array element changes. They need the old control
    // point, and a failure can then return with the outline intact. For (0, 0), (10, 10), (20, 0)
    // with E = (10, 5) they give C1 = (5, 5) and C2 = (15, 5).
    line_intersection_tol(x[i], y[i], x[i + 1], y[i + 1], *ex, *ey, e2x, e2y, 0.00001f, 0.1f,
                          &c1x, &c1y, &s1);
    if (s1 != 0)
        return 1;
    line_intersection_tol(x[i + 1], y[i + 1], x[i + 2], y[i + 2], *ex, *ey, e2x, e2y, 0.00001f,
                          0.1f, &c2x, &c2y, &s2);
    if (s2 != 0)
        return 1;
    // Runs from the back, since each point moves up by two within the same array and a forward
    // loop would overwrite points not yet moved. P2 goes from i + 2 to i + 4, while P0 keeps its
    // index.
    for (int p = *n - 1; p >= i + 2; --p) {
        labels[p + 2] = labels[p];
        x[p + 2] = x[p];
        y[p + 2] = y[p];
    }
    labels[i + 1] = 14;
    x[i + 1] = c1x;
    y[i + 1] = c1y;
    labels[i + 2] = 13;
    x[i + 2] = *ex;
    y[i + 2] = *ey;
    labels[i + 3] = 14;
    x[i + 3] = c2x;
    y[i + 3] = c2y;
    *n += 2;
    return 0;
}

int qq_chord_apex(float x0, float y0, float x1, float y1, float x2, float y2, float* x, float* y,
                  float* distance)
{
    float l = 0.0f, ux = 0.0f, uy = 0.0f;
    unit_vector_2(x0, y0, x2, y2, &l, &ux, &uy);
    const float a = std::atan2(uy, ux);
    float rx[3] = {x0, x1, x2}, ry[3] = {y0, y1, y2};
    // Turning the section about P0 by -a lays the chord horizontal, so the point farthest from the
    // chord becomes the y extreme. The end heights are then equal up to rounding, which puts t at
    // about 0.5.
    rotate_points(3, rx, ry, x0, y0, -a);
    float t = 0.0f, px = 0.0f, py = 0.0f;
    if (qq_y_extremum(rx[0], ry[0], rx[1], ry[1], rx[2], ry[2], &t, &px, &py) == 0) {
        outline_message("Cannot find horizontal extremum");
        return 1;
    }
    // Back into the original position; the distance below is therefore taken from the unrotated
    // chord.
    rotate_points(1, &px, &py, x0, y0, a);
    *x = px;
    *y = py;
    float vx = 0.0f, vy = 0.0f;
    point_line_distance(px, py, x0, y0, x2, y2, distance, &vx, &vy);
    return 0;
}
