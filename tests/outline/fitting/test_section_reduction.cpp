#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "outline/geometry/geometry.h"
#include "outline/fitting/fitting.h"

#include "outline/labelled_outline.h"

namespace {

const double kPi = 3.14159265358979323846;

using testing_outline::Outline;

// A circle of radius r as m cubic sections starting at angle a0 (degrees).
Outline circle(int m, double r, double a0)
{
    Outline o;
    double step = 2 * kPi / m;
    double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    for (int s = 0; s < m; ++s) {
        double a = a0 * kPi / 180 + s * step, b = a + step;
        o.add(s == 0 ? 12 : 15, r * std::cos(a), r * std::sin(a));
        o.add(14, r * std::cos(a) - k * std::sin(a), r * std::sin(a) + k * std::cos(a));
        o.add(14, r * std::cos(b) + k * std::sin(b), r * std::sin(b) - k * std::cos(b));
    }
    o.add(15, o.x[0], o.y[0]);
    o.header();
    return o;
}

int reduce(Outline& o, int capacity, float tol, int* n)
{
    *n = o.n();
    o.room(capacity);
    int status = -1;
    merge_sections_between_extremes(n, o.labels.data(), o.x.data(), o.y.data(), capacity, 0,
                                    o.khead.data(), 64, tol, &status);
    return status;
}

}  // namespace

TEST(SectionReduction, CircleWithExtremesOnItsPointsStays)
{
    Outline o = circle(8, 1000, 0);
    Outline before = o;
    int n = 0;
    EXPECT_EQ(reduce(o, 100, 10, &n), 0);
    ASSERT_EQ(n, before.n());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(o.labels[i], before.labels[i]) << i;
        EXPECT_EQ(o.x[i], before.x[i]) << i;
        EXPECT_EQ(o.y[i], before.y[i]) << i;
    }
}

TEST(SectionReduction, ThreeSectionsBecomeFourMeetingAtTheExtremes)
{
    Outline o = circle(3, 1000, 10);
    int n = 0;
    EXPECT_EQ(reduce(o, 100, 10, &n), 0);
    ASSERT_EQ(n, 13);
    int contours = 0, points = 0;
    get_contour_count(o.khead.data(), &contours, &points);
    EXPECT_EQ(points, 13);
    // The on-curve points lie on the four extremes of the circle.
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 12; i += 3) {
        EXPECT_NE(o.labels[i], 14) << i;
        EXPECT_EQ(o.labels[i + 1], 14);
        EXPECT_EQ(o.labels[i + 2], 14);
        int qx = static_cast<int>(std::lround(o.x[i] / 1000)),
            qy = static_cast<int>(std::lround(o.y[i] / 1000));
        // (The three sections are only near a circle: their extremes lie
        // within a few units of the circle's.)
        EXPECT_NEAR(std::hypot(o.x[i], o.y[i]), 1000, 2);
        EXPECT_EQ(std::abs(qx) + std::abs(qy), 1) << o.x[i] << " " << o.y[i];
        EXPECT_TRUE(std::fabs(o.x[i]) < 10 || std::fabs(o.y[i]) < 10) << i;
    }
    EXPECT_EQ(o.labels[0], 12);
    EXPECT_EQ(o.x[12], o.x[0]);
    EXPECT_EQ(o.y[12], o.y[0]);
    // The merged sections stay near the circle.
    for (int s = 0; s < 4; ++s) {
        float cx[4], cy[4];
        for (int k = 0; k < 4; ++k) {
            cx[k] = o.x[3 * s + k];
            cy[k] = o.y[3 * s + k];
        }
        for (double t : {0.25, 0.5, 0.75}) {
            double u = 1 - t;
            double px = u * u * u * cx[0] + 3 * u * u * t * cx[1] + 3 * u * t * t * cx[2] +
                        t * t * t * cx[3];
            double py = u * u * u * cy[0] + 3 * u * u * t * cy[1] + 3 * u * t * t * cy[2] +
                        t * t * t * cy[3];
            EXPECT_NEAR(std::hypot(px, py), 1000, 10) << s << " " << t;
        }
    }
}

TEST(SectionReduction, ExtremeNearAnEndIsNotSplit)
{
    // A section whose x maximum, (102.2, 92.9), lies 7.5 units from its end
    // point and more than 2 units off both leg lines.
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 60, 0);
    o.add(14, 114, 85);
    o.add(13, 100, 100);
    o.add(13, 0, 100);
    o.add(13, 0, 0);
    o.header();
    Outline before = o;
    int n = 0;
    EXPECT_EQ(reduce(o, 100, 10, &n), 0);
    EXPECT_EQ(n, before.n());
    EXPECT_EQ(o.x[2], before.x[2]);
}

TEST(SectionReduction, OpenContourAndCapacity)
{
    Outline open;
    open.add(12, 0, 0);
    open.add(14, 50, 100);
    open.add(14, 150, 100);
    open.add(13, 200, 0);
    open.header();
    int n = 0;
    EXPECT_EQ(reduce(open, 100, 10, &n), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(open.x[1], 50.0f);

    // No room for the splits: status 17, the outline keeps its shape.
    Outline o = circle(3, 1000, 10);
    EXPECT_EQ(reduce(o, o.n() + 3, 10, &n), 17);
    EXPECT_EQ(n, 13);
    int contours = 0, points = 0;
    get_contour_count(o.khead.data(), &contours, &points);
    EXPECT_EQ(points, 13);
}

TEST(SectionReduction, SplitInsertsThreePoints)
{
    std::vector<int16_t> l = {12, 14, 14, 13, 13, 0, 0, 0};
    std::vector<float> x = {0, 0, 100, 100, 0, 0, 0, 0}, y = {0, 100, 100, 0, 0, 0, 0, 0};
    int n = 5, last = 4;
    EXPECT_EQ(split_section_insert(&n, l.data(), x.data(), y.data(), 8, &last, 0, 0.5f), 0);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(l, (std::vector<int16_t>{12, 14, 14, 13, 14, 14, 13, 13}));
    EXPECT_EQ(x[3], 50.0f);
    EXPECT_EQ(y[3], 75.0f);
    EXPECT_EQ(x[6], 100.0f);
    EXPECT_EQ(split_section_insert(&n, l.data(), x.data(), y.data(), 8, &last, 0, 0.5f), 17);
    EXPECT_EQ(n, 8);
}

TEST(SectionReduction, PairTestAndPointRemoval)
{
    // An arch of two sections over (100, 100) that are halves of one.
    Outline o;
    o.add(12, 0, 0);
    o.add(14, 0, 50);
    o.add(14, 50, 75);
    o.add(15, 100, 75);
    o.add(14, 150, 75);
    o.add(14, 200, 50);
    o.add(15, 200, 0);
    o.add(13, 0, 0);
    o.header();
    float dev = -1;
    EXPECT_EQ(merge_pair_test(o.labels.data(), o.x.data(), o.y.data(), 3, 0, 7, 15, &dev), 1);
    EXPECT_LE(dev, 15.0f);
    float fitted = dev;
    EXPECT_EQ(merge_pair_test(o.labels.data(), o.x.data(), o.y.data(), 3, 0, 7, fitted / 2, &dev),
              fitted > 0 ? 0 : 1);
    EXPECT_EQ(merge_pair_test(o.labels.data(), o.x.data(), o.y.data(), 6, 0, 7, 5, &dev), 0);
    EXPECT_EQ(dev, 0.0f);

    int n = o.n();
    EXPECT_EQ(remove_point_refit(&n, o.labels.data(), o.x.data(), o.y.data(), 3, o.khead.data(),
                                 64, 0, 7),
              0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::vector<int16_t>(o.labels.begin(), o.labels.begin() + 5),
              (std::vector<int16_t>{12, 14, 14, 15, 13}));
    int contours = 0, points = 0;
    get_contour_count(o.khead.data(), &contours, &points);
    EXPECT_EQ(points, 5);
}
