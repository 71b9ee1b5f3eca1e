// Clean-up of digitised contour points: corners lying on the line between their neighbours.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    void add(int16_t label, float px, float py)
    {
        labels.push_back(label);
        x.push_back(px);
        y.push_back(py);
    }
};

// A contour that starts with `curves` curve points, then runs through the corners (0, 0),
// (10, 0), (20, 0) and (20, 100) back to its start: (10, 0) lies on the line between its
// neighbouring corners, wherever the curve points put it in the list.
Outline corner_on_a_line(int curves)
{
    Outline o;
    o.add(12, 0.0f, 100.0f);
    for (int k = 0; k < curves; ++k)
        o.add(14, -10.0f - 3.0f * k, 90.0f - 4.0f * k);
    o.add(13, 0.0f, 0.0f);
    o.add(13, 10.0f, 0.0f);
    o.add(13, 20.0f, 0.0f);
    o.add(13, 20.0f, 100.0f);
    o.add(13, 0.0f, 100.0f);
    return o;
}

// Drops the corners on lines of o and expects what is left to be expected, point for point.
void expect_dropped_to(Outline o, const Outline& expected)
{
    int count = static_cast<int>(o.labels.size());
    tov::drop_points_on_lines(count, o.labels.data(), o.x.data(), o.y.data());
    ASSERT_EQ(count, static_cast<int>(expected.labels.size()));
    o.labels.resize(count);
    o.x.resize(count);
    o.y.resize(count);
    EXPECT_EQ(o.labels, expected.labels);
    EXPECT_EQ(o.x, expected.x);
    EXPECT_EQ(o.y, expected.y);
}

} // namespace

TEST(DropPointsOnLines, CornerBetweenCornersGoesWhereverItLies)
{
    for (int curves = 0; curves <= 20; ++curves) {
        SCOPED_TRACE(curves);
        Outline o = corner_on_a_line(curves);
        Outline expected = o;
        const int middle = 1 + curves + 1; // element of (10, 0)
        expected.labels.erase(expected.labels.begin() + middle);
        expected.x.erase(expected.x.begin() + middle);
        expected.y.erase(expected.y.begin() + middle);
        expect_dropped_to(o, expected);
    }
}

TEST(DropPointsOnLines, CornerAfterACurvePointOrOffTheLineStays)
{
    // A corner after a curve point is never looked at; one a unit off the line stays.
    for (const bool off_line : {false, true}) {
        SCOPED_TRACE(off_line);
        Outline o;
        o.add(12, 0.0f, 100.0f);
        for (int k = 0; k < 11; ++k)
            o.add(14, -10.0f - 3.0f * k, 90.0f - 4.0f * k);
        o.add(off_line ? 13 : 14, 0.0f, 0.0f);
        o.add(13, 10.0f, off_line ? 1.0f : 0.0f);
        o.add(13, 20.0f, 0.0f);
        o.add(13, 20.0f, 100.0f);
        o.add(13, 0.0f, 100.0f);
        const Outline before = o;
        int count = static_cast<int>(o.labels.size());
        tov::drop_points_on_lines(count, o.labels.data(), o.x.data(), o.y.data());
        EXPECT_EQ(count, static_cast<int>(before.labels.size()));
        EXPECT_EQ(o.labels, before.labels);
        EXPECT_EQ(o.y, before.y);
    }
}

TEST(DropPointsOnLines, StartOnTheLineMovesToTheCornerAfterIt)
{
    // The start (10, 0) of a long contour lies on the line from the corner after it to the
    // corner before its closing point: the corner after it becomes the start, and the closing
    // point moves onto it. The contour after it stays as it is.
    Outline o;
    o.add(12, 10.0f, 0.0f);
    o.add(13, 20.0f, 0.0f);
    const float arc[][2] = {{30, 10}, {35, 25}, {30, 40}, {20, 48}, {10, 50},
                            {0, 48},  {-10, 40}, {-15, 25}, {-10, 10}};
    for (const auto& p : arc)
        o.add(14, p[0], p[1]);
    o.add(13, 0.0f, 0.0f);
    o.add(13, 10.0f, 0.0f);
    o.add(12, 100.0f, 0.0f);
    o.add(13, 110.0f, 0.0f);
    o.add(13, 110.0f, 10.0f);
    o.add(13, 100.0f, 10.0f);
    o.add(13, 100.0f, 0.0f);
    Outline expected;
    for (size_t k = 1; k < o.labels.size(); ++k)
        expected.add(o.labels[k], o.x[k], o.y[k]);
    expected.labels[0] = 12;
    expected.x[11] = 20.0f;
    expect_dropped_to(o, expected);
}

TEST(DropPointsOnLines, CornerAnotherContourTouchesStays)
{
    // The corner (10, 0.1) lies within 0.2 of the line between its neighbours, and the tip of
    // a second contour below touches it there: dropped, the side would run a tenth of a unit
    // across that tip. It stays, as a middle corner and as the start of its contour; without
    // the tip it goes.
    for (const bool start : {false, true}) {
        for (const bool touched : {true, false}) {
            SCOPED_TRACE(std::to_string(start) + " " + std::to_string(touched));
            Outline o;
            if (start) {
                o.add(12, 10.0f, 0.1f);
                o.add(13, 20.0f, 0.0f);
                o.add(13, 20.0f, 100.0f);
                o.add(13, 0.0f, 100.0f);
                o.add(13, 0.0f, 0.0f);
                o.add(13, 10.0f, 0.1f);
            } else {
                o.add(12, 0.0f, 100.0f);
                o.add(13, 0.0f, 0.0f);
                o.add(13, 10.0f, 0.1f);
                o.add(13, 20.0f, 0.0f);
                o.add(13, 20.0f, 100.0f);
                o.add(13, 0.0f, 100.0f);
            }
            o.add(12, touched ? 10.0f : 10.5f, touched ? 0.1f : -0.5f);
            o.add(13, 8.0f, -10.0f);
            o.add(13, 12.0f, -10.0f);
            o.add(13, touched ? 10.0f : 10.5f, touched ? 0.1f : -0.5f);
            int count = static_cast<int>(o.labels.size());
            tov::drop_points_on_lines(count, o.labels.data(), o.x.data(), o.y.data());
            EXPECT_EQ(count, static_cast<int>(o.labels.size()) - (touched ? 0 : 1));
        }
    }
}
