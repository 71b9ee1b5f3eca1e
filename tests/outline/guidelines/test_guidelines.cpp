// The guideline list and the snapping of points onto guidelines.
#include "outline/geometry/geometry.h"
#include "outline/guidelines/guidelines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Guides {
    ZaqGuidelines g;
    ZaqGlAdjustParam p;
    Guides()
    {
        guideline_param_init(&g);
        gl_adjust_param_init(&p);
    }
    ~Guides() { guideline_param_clear(&g); }
    void adjust(int mode, float& x, float& y)
    {
        p.adjust_mode = mode;
        guideline_points* t = guideline_points_new(&g, &p);
        guideline_adjust_point(&x, &y, &g, &p, t);
        guideline_points_free(&t);
    }
};

TEST(Guidelines, ListKeepsOneOfEqualItems)
{
    Guides s;
    EXPECT_EQ(s.g.hline[3], kGuidelineUnset);
    EXPECT_EQ(s.p.adjust_mode, 3);
    EXPECT_EQ(s.p.ref_x, kGuidelineNoReference);
    EXPECT_EQ(guideline_add_horizontal(&s.g, 100.f), 0);
    EXPECT_EQ(guideline_add_horizontal(&s.g, 100.f), 0);
    EXPECT_EQ(guideline_add_vertical(&s.g, 100.f), 0);
    guideline_add_diagonal(&s.g, 0.f, 0.f, 10.f, 10.f);
    guideline_add_diagonal(&s.g, 0.f, 0.f, 10.f, 10.0001f);
    EXPECT_EQ(guideline_count(&s.g), 4u);
    EXPECT_EQ(guideline_add(nullptr, s.g.guidelines), 4);
    ZaqGuidelines* copy = guideline_param_dup(&s.g);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(guideline_count(copy), 4u);
    EXPECT_NE(copy->guidelines, s.g.guidelines);
    guideline_param_dup_free(copy);
}

TEST(Guidelines, MoveModes)
{
    Guides s;
    guideline_add_horizontal(&s.g, 100.f);
    guideline_add_vertical(&s.g, 60.f);
    struct Case {
        int mode;
        float x, y;
    };
    for (const Case& c : {Case{1, 60, 80}, Case{2, 50, 100}, Case{3, 60, 80}}) {
        float x = 50, y = 80;
        s.adjust(c.mode, x, y);
        EXPECT_EQ(x, c.x) << c.mode;
        EXPECT_EQ(y, c.y) << c.mode;
    }
    // Mode 4: the single crossing.
    float x = -300, y = 7;
    s.adjust(4, x, y);
    EXPECT_EQ(x, 60.f);
    EXPECT_EQ(y, 100.f);
}

TEST(Guidelines, Diagonals)
{
    Guides s;
    const double a = std::acos(-1.0) / 6;  // 30 degrees through (0, 0)
    guideline_add_diagonal(&s.g, 0.f, 0.f, 1000.f * std::cos(a), 1000.f * std::sin(a));
    float x = 300, y = 0;
    s.adjust(2, x, y);
    EXPECT_EQ(x, 300.f);
    EXPECT_NEAR(y, 300.f * std::tan(a), 0.01);
    x = 300, y = 0;
    s.adjust(3, x, y);  // the foot of the perpendicular
    EXPECT_NEAR(x, 300.f * std::cos(a) * std::cos(a), 0.01);

    Guides h;
    guideline_add_diagonal(&h.g, 0.f, 50.f, 10.f, 50.f);  // 0 degrees
    x = 3, y = 10;
    h.adjust(1, x, y);  // no horizontal move reaches it
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(y, 10.f);
    h.adjust(2, x, y);
    EXPECT_NEAR(y, 50.f, 1e-3);
}

TEST(Guidelines, TiesHeightsAndParabolas)
{
    Guides s;
    guideline_add_vertical(&s.g, 40.f);
    guideline_add_vertical(&s.g, 60.f);  // as far from 50 as the first
    float nx, ny, d;
    EXPECT_EQ(guideline_snap_point(&s.g, &s.p, 50.f, 0.f, 15, &nx, &ny, &d), 0);
    EXPECT_EQ(d, 10.f);

    // Fixed heights only: they are the guidelines when asked for.
    Guides h;
    h.g.hline[0] = 500;
    h.g.hline[1] = 700;
    h.p.use_hlines = 1;
    float x = 10, y = 630;
    h.adjust(1, x, y);
    EXPECT_EQ(y, 630.f);
    h.adjust(2, x, y);
    EXPECT_EQ(y, 700.f);
    y = 520;
    h.adjust(3, x, y);
    EXPECT_EQ(y, 500.f);
    EXPECT_EQ(guideline_count(&h.g), 0u);  // the record itself is unchanged

    // The parabola y = x^2 / 100 from (-100, 100) to (100, 100): control (0, -100).
    Guides p;
    guideline_add_parabolic(&p.g, -100.f, 100.f, -2.f, 1.f, 100.f, 100.f, 2.f, 1.f);
    x = 50, y = 0;
    p.adjust(2, x, y);
    EXPECT_NEAR(y, 25.f, 0.1f);
    x = 1000, y = 3;  // beyond the curve's reach (x up to 700): stays
    p.adjust(2, x, y);
    EXPECT_EQ(y, 3.f);
    float ox = 7, oy = 7, best = 0;
    EXPECT_EQ(parabola_guideline_crossing(2, -100.f, 100.f, -2.f, 1.f, 100.f, 100.f, 2.f, 1.f,
                                          1000.f, 3.f, &ox, &oy, &best),
              1);
    EXPECT_EQ(ox, 7.f);
    EXPECT_EQ(best, 1e20f);
    x = 0, y = 60;
    p.adjust(1, x, y);  // the nearer crossing of y = 60 is on the right
    EXPECT_NEAR(std::fabs(x), std::sqrt(6000.f), 0.2f);
    // Freely: the foot on the chord of the nearest sample (samples lie 10
    // apart in x).
    x = 0, y = -10;
    p.adjust(3, x, y);
    EXPECT_NEAR(x, 0.f, 1.5f);
    EXPECT_NEAR(y, 0.f, 0.2f);
}

TEST(Guidelines, IntersectionTable)
{
    Guides s;
    for (int k = 0; k < 40; ++k) {
        guideline_add_horizontal(&s.g, 10.f * k);
        guideline_add_vertical(&s.g, 10.f * k);
    }
    guideline_points t{0, 500, nullptr, nullptr};
    float xs[500], ys[500];
    EXPECT_EQ(guideline_intersections(&s.g, xs, ys, 500, &t), 1);
    EXPECT_EQ(t.count, 500);
    EXPECT_EQ(xs[0], 0.f);
    EXPECT_EQ(ys[499], 120.f);  // the thirteenth horizontal line, with its 20th vertical
    EXPECT_EQ(xs[499], 190.f);

    // A horizontal line, a diagonal (y = x + 5 from (0, 5) on) and the
    // parabola y = x^2 / 100: the straight pair first, then the parabola with
    // each of them (the diagonal's half from its point on meets it once).
    Guides m;
    guideline_add_horizontal(&m.g, 30.25f);
    guideline_add_diagonal(&m.g, 0.f, 5.f, 1.f, 6.f);
    guideline_add_parabolic(&m.g, -100.f, 100.f, -2.f, 1.f, 100.f, 100.f, 2.f, 1.f);
    guideline_points u{0, 20, nullptr, nullptr};
    float ux[20], uy[20];
    EXPECT_EQ(guideline_intersections(&m.g, ux, uy, 20, &u), 0);
    ASSERT_EQ(u.count, 4);
    EXPECT_NEAR(ux[0], 25.25f, 1e-3);
    EXPECT_NEAR(uy[0], 30.25f, 1e-3);
    // The parabola is followed as chords 10 units long in x: the crossings
    // lie on the straight guidelines, within half a unit of the curve's.
    const float ex[3] = {-55.f, 55.f, 50.f + std::sqrt(3000.f)};
    const float ey[3] = {30.25f, 30.25f, 55.f + std::sqrt(3000.f)};
    for (int k = 0; k < 3; ++k) {
        bool hit = false;
        for (int j = 1; j < 4; ++j)
            hit = hit || (std::fabs(ux[j] - ex[k]) < 0.5f && std::fabs(uy[j] - ey[k]) < 0.5f &&
                          (k < 2 ? uy[j] == 30.25f : std::fabs(uy[j] - ux[j] - 5.f) < 1e-3f));
        EXPECT_TRUE(hit) << ex[k];
    }
}

} // namespace
