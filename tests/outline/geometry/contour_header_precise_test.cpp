#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

struct Outline {
    std::vector<int16_t> labels;
    std::vector<float> x, y;

    // A closed square from (x0, y0) with side s, counter-clockwise (ccw) or
    // clockwise, five points with the start repeated.
    void square(float x0, float y0, float s, bool ccw)
    {
        const float cx[5] = {0, s, s, 0, 0}, cy[5] = {0, 0, s, s, 0};
        for (int i = 0; i < 5; ++i) {
            const int j = ccw ? i : (4 - i) % 4;
            labels.push_back(i == 0 ? 12 : 13);
            x.push_back(x0 + cx[j]);
            y.push_back(y0 + cy[j]);
        }
    }
    int n() const { return int(labels.size()); }
};

std::vector<int16_t> header(const Outline& o, int capacity, int* status)
{
    std::vector<int16_t> kh(capacity + 4, -99);
    fkhvdx_2(o.labels.data(), o.x.data(), o.y.data(), o.n(), kh.data(), capacity, status);
    return kh;
}

}  // namespace

TEST(Fkhvdx2, EmptyAndOnePointOutlines)
{
    Outline empty;
    int status = -1;
    std::vector<int16_t> kh = header(empty, 20, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, kh[0]);
    EXPECT_EQ(2, kh[1]);

    Outline one;
    one.labels = {12};
    one.x = {5};
    one.y = {7};
    kh = header(one, 20, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<int16_t>{0, 8, 0, 3, 0, 0, 0, 1}),
              std::vector<int16_t>(kh.begin(), kh.begin() + 8));

    // Points without a contour start: no contours.
    Outline loose;
    loose.labels = {13, 13, 13};
    loose.x = {0, 10, 0};
    loose.y = {0, 0, 10};
    kh = header(loose, 20, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, kh[0]);
    EXPECT_EQ(2, kh[1]);
}

TEST(Fkhvdx2, MultiContourOutlineAsTheStandardBuilder)
{
    // An outer square, a hole inside it drawn the other way, and a separate
    // square beside them.
    Outline o;
    o.square(0, 0, 100, true);
    o.square(25, 25, 50, false);
    o.square(200, 0, 50, true);
    int status = -1;
    std::vector<int16_t> kh = header(o, 20, &status);
    ASSERT_EQ(0, status);
    const std::vector<int16_t> expected = {
        0, 20,                 // L = 6 * 3 + 2
        0, 3, 1, 0, 0, 5,      // first point index 0, counter-clockwise, depth 0
        0, 13, -1, 1, 0, 5,    // first point index 5, clockwise, inside the first
        0, 23, 1, 0, 0, 5,     // first point index 10, beside them
    };
    EXPECT_EQ(expected, std::vector<int16_t>(kh.begin(), kh.begin() + 20));

    std::vector<int16_t> standard(24, -99);
    int standard_status = -1;
    fkhvdx(o.labels.data(), o.x.data(), o.y.data(), o.n(), standard.data(), 20, &standard_status);
    EXPECT_EQ(standard_status, status);
    EXPECT_EQ(standard, kh);

    // One word short of the three contours.
    header(o, 19, &status);
    EXPECT_EQ(17, status);
}

TEST(Fkhvdx2, LengthWordsInRadix2048)
{
    // 341 contours of one point each: L = 2048 is stored as 0, 2048.
    Outline o;
    for (int i = 0; i < 341; ++i) {
        o.labels.push_back(12);
        o.x.push_back(float(i));
        o.y.push_back(0);
    }
    int status = -1;
    std::vector<int16_t> kh = header(o, 2048, &status);
    ASSERT_EQ(0, status);
    EXPECT_EQ(0, kh[0]);
    EXPECT_EQ(2048, kh[1]);
    // Contour 342 would not fit.
    o.labels.push_back(12);
    o.x.push_back(0);
    o.y.push_back(0);
    header(o, 2048, &status);
    EXPECT_EQ(17, status);
}

TEST(KheadSetEntry, WritesOneEntry)
{
    std::vector<int16_t> kh(20, -5);
    int status = -1;
    khead_set_entry(0, 1, 3, 4, kh.data(), 20, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, kh[0]);
    EXPECT_EQ(2, kh[1]);
    EXPECT_EQ(-5, kh[2]);

    // Entry 2 of 3: offset 2049 (first point index 1023) is stored as 1, 1;
    // sense and depth stay as they were.
    std::vector<int16_t> kh2(20, -5);
    khead_set_entry(3, 2, 2049, 77, kh2.data(), 20, &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<int16_t>{-5, -5, -5, -5, -5, -5, -5, -5, 1, 1, -5, -5, 0, 77, -5}),
              std::vector<int16_t>(kh2.begin(), kh2.begin() + 15));
    khead_set_entry(3, 3, 2048, 1, kh2.data(), 20, &status);
    EXPECT_EQ(0, kh2[14]);
    EXPECT_EQ(2048, kh2[15]);

    // Refusals write nothing.
    std::vector<int16_t> kh3(20, -5);
    const std::vector<int16_t> untouched = kh3;
    khead_set_entry(4, 1, 3, 5, kh3.data(), 20, &status);  // 4 contours need 26 words
    EXPECT_EQ(17, status);
    khead_set_entry(0, 1, 3, 5, kh3.data(), 1, &status);  // no room for the empty header
    EXPECT_EQ(17, status);
    khead_set_entry(3, 4, 3, 5, kh3.data(), 20, &status);  // no contour 4
    EXPECT_EQ(-2, status);
    khead_set_entry(3, 0, 3, 5, kh3.data(), 20, &status);
    EXPECT_EQ(-2, status);
    khead_set_entry(3, 1, 3, 40000, kh3.data(), 20, &status);  // count beyond 16 bits
    EXPECT_EQ(108, status);
    EXPECT_EQ(untouched, kh3);
}
