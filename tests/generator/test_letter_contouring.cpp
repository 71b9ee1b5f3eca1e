// Contouring of a letter with the pen thickness (contour_letter_outline).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "generator/generator.h"
#include "outline/overlap/overlap.h"

namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;
    int count = 0;
};

// A square of corners, closed by its first point, in arrays of the driver's
// capacity.
Outline square(float size)
{
    Outline o;
    o.labels = {12, 13, 13, 13, 13};
    o.x = {0, 0, size, size, 0};
    o.y = {0, size, size, 0, 0};
    o.count = 5;
    o.labels.resize(kLetterCapacity);
    o.x.resize(kLetterCapacity);
    o.y.resize(kLetterCapacity);
    return o;
}

void box(const Outline& o, float* b)
{
    b[0] = *std::min_element(o.x.begin(), o.x.begin() + o.count);
    b[1] = *std::max_element(o.x.begin(), o.x.begin() + o.count);
    b[2] = *std::min_element(o.y.begin(), o.y.begin() + o.count);
    b[3] = *std::max_element(o.y.begin(), o.y.begin() + o.count);
}

TEST(LetterContouring, GrowsAcrossTheNibByHalfTheThickness)
{
    // Thickness, pen angle, and the growth expected in x and in y. A thickness
    // below 5 counts as 5; at 1.5707963 the outline is not turned and grows
    // horizontally, at 0 it is turned by a quarter and grows vertically.
    struct Case {
        float thickness, angle, grow_x, grow_y;
    };
    for (const Case& c : {Case{0.0f, 1.5707963f, 2.5f, 0.0f}, Case{100.0f, 1.5707963f, 50.0f, 0.0f},
                          Case{0.0f, 0.0f, 0.0f, 2.5f}, Case{100.0f, 0.0f, 0.0f, 50.0f}}) {
        SCOPED_TRACE(std::to_string(c.thickness) + " at " + std::to_string(c.angle));
        Outline o = square(1000.0f);
        const int status = contour_letter_outline(301, &o.count, o.labels.data(), o.x.data(),
                                                  o.y.data(), kLetterCapacity, &c.thickness,
                                                  &c.angle);
        ASSERT_EQ(status, 0);
        ASSERT_GT(o.count, 0);
        float b[4];
        box(o, b);
        EXPECT_NEAR(b[0], -c.grow_x, 0.05);
        EXPECT_NEAR(b[1], 1000.0f + c.grow_x, 0.05);
        EXPECT_NEAR(b[2], -c.grow_y, 0.05);
        EXPECT_NEAR(b[3], 1000.0f + c.grow_y, 0.05);
        EXPECT_EQ(o.labels[0], 12);
    }
}

TEST(LetterContouring, TooManyPointsLeaveTheOutlineUnchanged)
{
    // More points than half the capacity: status 1, the outline as it was.
    Outline o;
    const int n = kLetterCapacity / 2 + 1;
    for (int i = 0; i < n - 1; ++i) {
        o.labels.push_back(i == 0 ? 12 : 13);
        o.x.push_back(static_cast<float>(i * 10));
        o.y.push_back(i % 2 ? 100.0f : 0.0f);
    }
    o.labels.push_back(13);
    o.x.push_back(o.x[0]);
    o.y.push_back(o.y[0]);
    o.count = n;
    o.labels.resize(kLetterCapacity);
    o.x.resize(kLetterCapacity);
    o.y.resize(kLetterCapacity);
    const Outline before = o;
    const float thickness = 100.0f, angle = 0.5f;
    const int status = contour_letter_outline(301, &o.count, o.labels.data(), o.x.data(),
                                              o.y.data(), kLetterCapacity, &thickness, &angle);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(o.count, before.count);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(o.labels[i], before.labels[i]) << i;
        EXPECT_EQ(o.x[i], before.x[i]) << i;
        EXPECT_EQ(o.y[i], before.y[i]) << i;
    }
}

}  // namespace

namespace {

// A letter outline from a fixture of "label x y" lines after a point count
// (lines starting with # are notes), in arrays of the driver's capacity.
Outline read_fixture(const std::string& name)
{
    Outline o;
    std::ifstream in(std::string(TOV_TEST_DATA_DIR) + "/contouring/" + name);
    std::string line;
    while (std::getline(in, line) && !line.empty() && line[0] == '#') {
    }
    const int n = std::atoi(line.c_str());
    for (int i = 0; i < n; ++i) {
        int label = 0;
        float x = 0, y = 0;
        in >> label >> x >> y;
        o.labels.push_back(static_cast<int16_t>(label));
        o.x.push_back(x);
        o.y.push_back(y);
    }
    o.count = in ? n : 0;
    o.labels.resize(kLetterCapacity);
    o.x.resize(kLetterCapacity);
    o.y.resize(kLetterCapacity);
    return o;
}

}  // namespace

// Letters of the slider sweep and of the comparison's random sets whose
// contouring used to fail (among them letters whose contours cross themselves
// or each other, their overlap merge refused or never asked for): each comes
// out grown, closed and with no contour that crosses itself or another.
TEST(LetterContouring, SweepLettersContourIntoValidOutlines)
{
    struct Case {
        const char* file;
        float thickness, angle_degrees;
    };
    for (const Case& c : {Case{"a_wide_pen.txt", 514.0f, 24.98f},
                          Case{"e_unmerged.txt", 721.0f, 41.89f},
                          Case{"w_thick_pen.txt", 1684.0f, 58.42317f},
                          Case{"d_thick_pen.txt", 1233.0f, 15.81477f}}) {
        SCOPED_TRACE(c.file);
        Outline o = read_fixture(c.file);
        ASSERT_GT(o.count, 0);
        float before[4];
        box(o, before);
        const float angle = c.angle_degrees * 3.14159265f / 180.0f;
        ASSERT_EQ(contour_letter_outline(301, &o.count, o.labels.data(), o.x.data(), o.y.data(),
                                         kLetterCapacity, &c.thickness, &angle),
                  0);
        float after[4];
        box(o, after);
        EXPECT_LT(after[0], before[0]);
        EXPECT_GT(after[1], before[1]);
        for (int i = 0; i < o.count;) {
            EXPECT_EQ(o.labels[i], 12) << i;
            int j = i + 1;
            while (j < o.count && o.labels[j] != 12) ++j;
            EXPECT_GE(j - i, 4);
            EXPECT_EQ(o.x[j - 1], o.x[i]);
            EXPECT_EQ(o.y[j - 1], o.y[i]);
            i = j;
        }
        EXPECT_FALSE(tov::outline_contours_cross(o.count, o.labels.data(), o.x.data(), o.y.data()));
    }
}
