// Point array operations: block moves, rotation, reversal, start points and
// saved outline copies.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int16_t> labels_of(const int16_t* l, int n) { return std::vector<int16_t>(l, l + n); }

}  // namespace

TEST(PointArrays, BlockCopies)
{
    float v[] = {1, 2, 3, 4, 5, 6, 7};
    // A negative count copies its absolute value from the last element down, while both pointers
    // still name the first elements. Here v[1..3] goes to v[3..5]; the 4 in v[3] must be read
    // before the 2 lands on it.
    copy_dig_coords(v + 1, -3, v + 3);
    EXPECT_EQ(std::vector<float>(v, v + 7), (std::vector<float>{1, 2, 3, 2, 3, 4, 7}));
    int32_t marks[] = {1, 2, 3, 4};
    // The destination lies below the source, so the overlap needs the ascending order of a
    // positive count. Integers pass through the same function with their values intact.
    copy_dig_coords(marks + 1, 3, marks);
    EXPECT_EQ(marks[0], 2);
    EXPECT_EQ(marks[2], 4);
    int16_t l[] = {1, 2, 3, 4, 5};
    copy_dig_labels(l, -2, l + 3);
    EXPECT_EQ(labels_of(l, 5), (std::vector<int16_t>{1, 2, 3, 1, 2}));
    copy_dig_labels(l, 0, l + 1);
    EXPECT_EQ(l[1], 2);
}

TEST(PointArrays, MovePointsEitherDirection)
{
    // The sign of the count must not matter here: both overlapping moves below give the same
    // arrays for either sign, unlike the block copies above.
    for (int sign : {1, -1}) {
        int16_t l[] = {0, 1, 2, 3, 4, 5, 6};
        float x[] = {0, 1, 2, 3, 4, 5, 6};
        float y[] = {0, 10, 20, 30, 40, 50, 60};
        move_points(l, x, y, 5, 2 * sign, 3);  // forwards, down to the end of the arrays
        EXPECT_EQ(labels_of(l, 7), (std::vector<int16_t>{0, 1, 2, 5, 6, 5, 6}));
        EXPECT_EQ(y[4], 60);
        int16_t m[] = {0, 1, 2, 3, 4, 5, 6};
        float mx[] = {0, 1, 2, 3, 4, 5, 6};
        float my[] = {0, 10, 20, 30, 40, 50, 60};
        // Points 0..2 go to 2..4, so point 2 is both source and target; it has to reach index 4
        // before point 0 overwrites it.
        move_points(m, mx, my, 0, 3 * sign, 2);  // backwards from the first point
        EXPECT_EQ(labels_of(m, 7), (std::vector<int16_t>{0, 1, 0, 1, 2, 5, 6}));
        EXPECT_EQ(mx[4], 2);
        EXPECT_EQ(my[3], 10);
    }
}

TEST(PointArrays, Rotation)
{
    int16_t l[] = {'a', 'b', 'c', 'd', 'e'};
    // Positions are 1-based and inclusive, and the element at the third argument becomes the
    // first: position 3 of abcde is c, giving cdeab.
    rotate_labels(1, 5, 3, l);
    EXPECT_EQ(std::string(l, l + 5), "cdeab");
    rotate_labels(1, 5, 1, l);  // k = from: nothing
    rotate_labels(1, 5, 6, l);  // k beyond to: nothing
    EXPECT_EQ(std::string(l, l + 5), "cdeab");
    rotate_labels(1, 5, 5, l);  // the last element comes first
    EXPECT_EQ(std::string(l, l + 5), "bcdea");
    float c[] = {9, 1, 2, 3, 4, 5, 6};
    rotate_coords(2, 7, 3, c);  // a range ending at the last element
    EXPECT_EQ(std::vector<float>(c, c + 7), (std::vector<float>{9, 2, 3, 4, 5, 6, 1}));
    // The previous call left the 1 at position 7, so bringing that position to the front undoes
    // it. The 9 lies before the range and stays put.
    rotate_coords(2, 7, 7, c);
    EXPECT_EQ(std::vector<float>(c, c + 7), (std::vector<float>{9, 1, 2, 3, 4, 5, 6}));
}

TEST(PointArrays, Reverse)
{
    int16_t l[] = {12, 14, 14, 13, 13};
    float x[] = {0, 1, 2, 3, 0};
    float y[] = {5, 6, 7, 8, 9};
    // Coordinates reverse over the whole range, labels just between its ends: 14 14 13 becomes 13
    // 14 14, while the start mark 12 and the closing label keep their places. The differing end
    // values of y show that the end coordinates do swap.
    reverse_points(1, 5, l, x, y);
    EXPECT_EQ(labels_of(l, 5), (std::vector<int16_t>{12, 13, 14, 14, 13}));
    EXPECT_EQ(std::vector<float>(x, x + 5), (std::vector<float>{0, 3, 2, 1, 0}));
    EXPECT_EQ(std::vector<float>(y, y + 5), (std::vector<float>{9, 8, 7, 6, 5}));
    reverse_points(3, 3, l, x, y);
    EXPECT_EQ(l[2], 14);
    // A contour at the end of longer arrays, an even number of points.
    int16_t m[] = {12, 13, 13, 12, 14, 15, 13};
    float mx[] = {0, 0, 0, 1, 2, 3, 1};
    float my[] = {0, 0, 0, 4, 5, 6, 4};
    reverse_points(4, 7, m, mx, my);
    EXPECT_EQ(labels_of(m, 7), (std::vector<int16_t>{12, 13, 13, 12, 15, 14, 13}));
    EXPECT_EQ(mx[4], 3);
    EXPECT_EQ(my[6], 4);
}

TEST(PointArrays, MoveStartPoint)
{
    // The last point repeats the first. Label 12 merely marks the start, so the true label of that
    // point, 14, stands on the closing copy.
    const int16_t base[] = {12, 14, 13, 14, 15, 14, 14};
    const float bx[] = {0, 1, 2, 3, 4, 5, 0};
    const float by[] = {0, 10, 20, 30, 40, 50, 0};
    int16_t l[7];
    float x[7], y[7];
    auto reset = [&]() {
        std::copy(base, base + 7, l);
        std::copy(bx, bx + 7, x);
        std::copy(by, by + 7, y);
    };
    reset();
    // The corner at index 2 becomes the start. The old closing copy is dropped, the old start
    // takes its label 14, and a new copy of the corner is added at the end with label 13, so x
    // runs 2 3 4 5 0 1 2.
    move_start_point(1, 7, l, x, y);
    EXPECT_EQ(labels_of(l, 7), (std::vector<int16_t>{12, 14, 15, 14, 14, 14, 13}));
    EXPECT_EQ(std::vector<float>(x, x + 7), (std::vector<float>{2, 3, 4, 5, 0, 1, 2}));
    EXPECT_EQ(y[6], 20);

    reset();
    l[6] = 13;  // starts at a corner already
    move_start_point(1, 7, l, x, y);
    EXPECT_EQ(x[0], 0);
    reset();
    x[6] = 0.5f;  // open
    move_start_point(1, 7, l, x, y);
    EXPECT_EQ(labels_of(l, 7), labels_of(base, 7));

    // Only tangent points: the first of them.
    reset();
    l[2] = 14;
    move_start_point(1, 7, l, x, y);
    EXPECT_EQ(x[0], 4);
    EXPECT_EQ(l[6], 15);

    // set_start_point, 0-based, at the first and the last possible start.
    reset();
    set_start_point(l, x, y, 1, 0, 6);
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(x[6], 1);
    EXPECT_EQ(l[0], 12);
    EXPECT_EQ(l[5], 14);  // the old first point keeps its true label
    reset();
    // Index 5 is the last real point, since 6 is the closing copy. The 0 following the 5 shows
    // that the old start is kept once, not twice.
    set_start_point(l, x, y, 5, 0, 6);
    EXPECT_EQ(x[0], 5);
    EXPECT_EQ(x[1], 0);
    reset();
    set_start_point(l, x, y, 6, 0, 6);  // not inside: nothing
    EXPECT_EQ(x[0], 0);
}

TEST(PointArrays, MoveStartPointExt)
{
    // A circle of curve points travelling counter-clockwise from (-7, 7).
    const float cx[] = {-7, -10, -7, 0, 7, 10, 7, 0, -7};
    const float cy[] = {7, 0, -7, -10, -7, 0, 7, 10, 7};
    int16_t l[9] = {12, 14, 14, 14, 14, 14, 14, 14, 14};
    float x[9], y[9];
    std::copy(cx, cx + 9, x);
    std::copy(cy, cy + 9, y);
    // With neither corners nor tangent points to choose from, the start is found from the
    // direction of travel in x: it falls from -7 to -10, then rises again.
    move_start_point_ext(1, 9, l, x, y);
    // The x travel reverses at the leftmost point (-10, 0).
    EXPECT_EQ(x[0], -10);
    EXPECT_EQ(y[0], 0);
    EXPECT_EQ(x[8], -10);
    EXPECT_EQ(l[0], 12);
    // Starting there, the travel already reverses across the start: nothing.
    float x2[9], y2[9];
    std::copy(x, x + 9, x2);
    std::copy(y, y + 9, y2);
    move_start_point_ext(1, 9, l, x, y);
    EXPECT_EQ(std::vector<float>(x, x + 9), std::vector<float>(x2, x2 + 9));

    // A corner wins; then a straight stretch between two tangent points.
    int16_t c[] = {12, 14, 15, 15, 14, 13, 14};
    float px[] = {0, 1, 2, 3, 4, 5, 0};
    float py[] = {0, 0, 0, 0, 0, 0, 0};
    // The corner at index 5 is taken although the tangent pair at 2 and 3 comes earlier. py is all
    // zeros, so rotating it changes nothing and the next call can reuse it.
    move_start_point_ext(1, 7, c, px, py);
    EXPECT_EQ(px[0], 5);
    int16_t t[] = {12, 14, 15, 15, 14, 14, 14};
    float tx[] = {0, 1, 2, 3, 4, 5, 0};
    move_start_point_ext(1, 7, t, tx, py);
    EXPECT_EQ(tx[0], 2);
    // The start is the first point of the tangent pair, so its second point follows directly and
    // the straight stretch opens the contour.
    EXPECT_EQ(t[1], 15);
}

TEST(PointArrays, MoveStartPointsOfAllContours)
{
    int16_t l[] = {12, 14, 13, 14, 14, 12, 14, 14, 15, 14};
    float x[] = {0, 1, 2, 3, 0, 10, 11, 12, 13, 10};
    float y[10] = {0};
    int16_t kh[14];
    int st = -1;
    // move_start_points finds the contours through kh, so it must be filled first. st begins at -1
    // so that the 0 checked below has to come from this call.
    fkhvdx(l, x, y, 10, kh, 14, &st);
    ASSERT_EQ(st, 0);
    move_start_points(kh, l, x, y);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(x[4], 2);
    EXPECT_EQ(x[5], 13);  // the last contour starts at its tangent point
    EXPECT_EQ(l[9], 15);
}

TEST(PointArrays, OutlineCopy)
{
    int16_t l[] = {12, 13, 13, 13, 13};
    float x[] = {0, 10, 10, 0, 0};
    float y[] = {0, 0, 10, 10, 0};
    int16_t kh[8];
    int st;
    fkhvdx(l, x, y, 5, kh, 8, &st);
    float header[17];
    // Each header entry holds its own index, so a shifted or shortened copy would show up in the
    // check of entry 16.
    for (int i = 0; i < 17; ++i)
        header[i] = static_cast<float>(i);
    outline_copy* c = new_outline_copy(97, 5, l, x, y, kh, header);
    ASSERT_NE(c, nullptr);
    int16_t l2[5] = {0};
    float x2[5] = {0}, y2[5] = {0}, h2[17] = {0};
    int16_t k2[8] = {0};
    int tag = 0, count = 0;
    // Room for 4 points cannot take 5, and the next call offers 7 khead entries for 8. Both are
    // refused with 17, and tag still being 0 shows that the refusal comes before it is written.
    EXPECT_EQ(restore_outline_copy(c, &tag, &count, l2, x2, y2, k2, h2, 4, 8), 17);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(restore_outline_copy(c, &tag, &count, l2, x2, y2, k2, h2, 5, 7), 17);
    ASSERT_EQ(restore_outline_copy(c, &tag, &count, l2, x2, y2, k2, h2, 5, 8), 0);
    EXPECT_EQ(tag, 97);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(labels_of(l2, 5), labels_of(l, 5));
    EXPECT_EQ(x2[2], 10);
    EXPECT_EQ(y2[3], 10);
    EXPECT_EQ(labels_of(k2, 8), labels_of(kh, 8));
    EXPECT_EQ(h2[16], 16);
    free_outline_copy(&c);
    EXPECT_EQ(c, nullptr);
    free_outline_copy(&c);
    EXPECT_EQ(restore_outline_copy(nullptr, &tag, &count, l2, x2, y2, k2, h2, 5, 8), 101);

    // With no points, null arrays are accepted, yet the copy still gets a readable khead of its
    // own.
    outline_copy* e = new_outline_copy(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->khead[1], 2);
    free_outline_copy(&e);
}
