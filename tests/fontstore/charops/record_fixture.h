// Character records for the tests of the record operations: built point by point, with their
// format, body size and metrics, and compared field by field.
#pragma once

#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace charops_test {

struct CharDeleter {
    void operator()(RwsChar* ch) const { rws_char_free(&ch); }
};
using CharPtr = std::unique_ptr<RwsChar, CharDeleter>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kKappa = 0.5522847498;

struct Points {
    std::vector<int16_t> k;
    std::vector<float> x, y;
    void add(int16_t kind, double px, double py)
    {
        k.push_back(kind);
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
    }
    int n() const { return static_cast<int>(k.size()); }
};

// A record of the given form with the points, body size and metrics; the header box follows
// the points, the advance and left side bearing are set afterwards.
inline CharPtr make_char(int format, const Points& p, int body, double advance, double lsb)
{
    CharPtr ch(rws_char_new());
    rws_char_set_outline_format(ch.get(), format);
    EXPECT_EQ(rws_char_set_points(ch.get(), p.n(), p.k.data(), p.x.data(), p.y.data()), 0);
    rws_char_set_body(ch.get(), body);
    rws_char_set_advance(ch.get(), advance);
    rws_char_set_lsb(ch.get(), lsb);
    return ch;
}

// A square of side w at (x0, y0), counter-clockwise, closed.
inline void add_square(Points& p, double x0, double y0, double w)
{
    p.add(12, x0, y0);
    p.add(13, x0 + w, y0);
    p.add(13, x0 + w, y0 + w);
    p.add(13, x0, y0 + w);
    p.add(13, x0, y0);
}

// A cubic circle of four sections around (cx, cy), starting at the right, counter-clockwise;
// the joins are tangent points.
inline void add_be_circle(Points& p, double cx, double cy, double r)
{
    const double k = kKappa * r;
    p.add(12, cx + r, cy);
    p.add(14, cx + r, cy + k);
    p.add(14, cx + k, cy + r);
    p.add(15, cx, cy + r);
    p.add(14, cx - k, cy + r);
    p.add(14, cx - r, cy + k);
    p.add(15, cx - r, cy);
    p.add(14, cx - r, cy - k);
    p.add(14, cx - k, cy - r);
    p.add(15, cx, cy - r);
    p.add(14, cx + k, cy - r);
    p.add(14, cx + r, cy - k);
    p.add(15, cx + r, cy);
}

// A digitised circle of n curve points around (cx, cy), starting at the angle a0 (radians),
// counter-clockwise.
inline void add_vdx_circle(Points& p, double cx, double cy, double r, int n, double a0 = 0.0)
{
    for (int i = 0; i < n; ++i) {
        const double a = a0 + 2 * kPi * i / n;
        p.add(i == 0 ? 12 : 14, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    p.add(14, p.x[p.x.size() - n], p.y[p.y.size() - n]);  // repeats the start exactly
}

// The whole content of a record: form, body, metrics, header, contour header and points.
inline void expect_same_record(const RwsChar* a, const RwsChar* b)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(rws_char_flags(a), rws_char_flags(b));
    EXPECT_EQ(a->body, b->body);
    EXPECT_EQ(a->advance, b->advance);
    EXPECT_EQ(a->lsb, b->lsb);
    EXPECT_EQ(a->vadvance, b->vadvance);
    EXPECT_EQ(a->tsb, b->tsb);
    ASSERT_EQ(a->npoints, b->npoints);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a->head[i], b->head[i]) << "header " << i;
    const int words = 6 * rws_char_contour_count(a) + 2;
    for (int i = 0; i < words; ++i)
        EXPECT_EQ(a->contours[i], b->contours[i]) << "contour word " << i;
    for (int i = 0; i < a->npoints; ++i) {
        EXPECT_EQ(a->types[i], b->types[i]) << i;
        EXPECT_EQ(a->x[i], b->x[i]) << i;
        EXPECT_EQ(a->y[i], b->y[i]) << i;
    }
    EXPECT_EQ(a->instr == nullptr, b->instr == nullptr);
}

}  // namespace charops_test
