// Nearest place on cubic and quadratic outlines, against a dense sampling of the sections.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Outline {
    std::vector<int16_t> k;
    std::vector<float> x, y;
    void add(int16_t kind, float px, float py)
    {
        k.push_back(kind);
        x.push_back(px);
        y.push_back(py);
    }
    int n() const { return static_cast<int>(k.size()); }
};

// One closed contour: a line, a curve section, a line back (cubic: two controls, quadratic:
// one).
Outline shape(bool cubic)
{
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 400, 0);
    if (cubic) {
        o.add(14, 550, 100);
        o.add(14, 500, 350);
    } else {
        o.add(14, 600, 250);
    }
    o.add(13, 300, 400);
    o.add(13, 0, 0);
    return o;
}

double dist2(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The distance of (px, py) from the curve section starting at i, by dense sampling.
double sampled_curve(const Outline& o, int i, bool cubic, double px, double py, double* best_t)
{
    double best = 1e300;
    for (int s = 0; s <= 20000; ++s) {
        const double t = s / 20000.0, u = 1 - t;
        double cx, cy;
        if (cubic) {
            cx = u * u * u * o.x[i] + 3 * u * u * t * o.x[i + 1] + 3 * u * t * t * o.x[i + 2] +
                 t * t * t * o.x[i + 3];
            cy = u * u * u * o.y[i] + 3 * u * u * t * o.y[i + 1] + 3 * u * t * t * o.y[i + 2] +
                 t * t * t * o.y[i + 3];
        } else {
            cx = u * u * o.x[i] + 2 * u * t * o.x[i + 1] + t * t * o.x[i + 2];
            cy = u * u * o.y[i] + 2 * u * t * o.y[i + 1] + t * t * o.y[i + 2];
        }
        const double d = dist2(px, py, cx, cy);
        if (d < best) {
            best = d;
            *best_t = t;
        }
    }
    return std::sqrt(best);
}

}  // namespace

TEST(NearestOutlinePosition, CurveSectionsAgreeWithSampling)
{
    std::mt19937 rng(2718);
    std::uniform_real_distribution<float> ang(-0.6f, 1.9f), off(5.0f, 60.0f);
    for (bool cubic : {true, false}) {
        const Outline o = shape(cubic);
        int checked = 0;
        for (int trial = 0; trial < 60; ++trial) {
            // Points just outside the curve, around its bulge.
            const float a = ang(rng), r = off(rng);
            const float px = 420 + (130 + r) * std::cos(a), py = 200 + (130 + r) * std::sin(a);
            float t = -1;
            int section = -2, flag = -2;
            if (cubic)
                nearest_outline_position_be(o.n(), o.k.data(), o.x.data(), o.y.data(), px, py, &t,
                                            &section, &flag);
            else
                nearest_outline_position_qq(o.n(), o.k.data(), o.x.data(), o.y.data(), px, py, &t,
                                            &section, &flag);
            double sample_t = 0;
            const double sampled = sampled_curve(o, 1, cubic, px, py, &sample_t);
            if (section != 1)
                continue;  // a straight piece was nearer
            EXPECT_EQ(flag, 0);
            EXPECT_NEAR(t, sample_t, 2e-3) << (cubic ? "cubic " : "quadratic ") << px << "," << py;
            ++checked;
            (void)sampled;
        }
        EXPECT_GT(checked, 30);
    }
}

TEST(NearestOutlinePosition, BeyondEveryPiece)
{
    // An open polyline: beyond its end no foot lies on any piece.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(13, 100, 100);
    float t = 0.5f;
    int section = 7, flag = 7;
    nearest_outline_position_be(o.n(), o.k.data(), o.x.data(), o.y.data(), 150, -50, &t, &section,
                                &flag);
    EXPECT_EQ(section, -1);
    EXPECT_EQ(flag, 1);
    // The quadratic search falls back to the nearest infinite line.
    nearest_outline_position_qq(o.n(), o.k.data(), o.x.data(), o.y.data(), 150, -50, &t, &section,
                                &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_GE(section, 0);
    // A one-point contour contributes nothing.
    Outline one;
    one.add(12, 5, 5);
    nearest_outline_position_be(one.n(), one.k.data(), one.x.data(), one.y.data(), 5, 5, &t,
                                &section, &flag);
    EXPECT_EQ(section, -1);
    EXPECT_EQ(flag, 1);
}

TEST(NearestOutlinePosition, TiesFirstForBeLaterForSectionSearch)
{
    // Two equal horizontal segments 100 apart; the point halfway between them.
    Outline o;
    o.add(12, 0, 0);
    o.add(13, 100, 0);
    o.add(12, 0, 100);
    o.add(13, 100, 100);
    float t = 0;
    int section = -1, flag = 1;
    nearest_outline_position_be(o.n(), o.k.data(), o.x.data(), o.y.data(), 50, 50, &t, &section,
                                &flag);
    EXPECT_EQ(section, 0);
    int index = -1, failure = 1;
    EXPECT_EQ(be_nearest_section(o.n(), o.k.data(), o.x.data(), o.y.data(), 50, 50, &t, &index,
                                 &failure),
              2);
    EXPECT_EQ(index, 2);
    int first = 0, last = 0;
    contour_point_range(o.n(), o.k.data(), 3, &first, &last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}
