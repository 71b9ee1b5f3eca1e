// The element compatibility tests of the interpolation.
#include "outline/geometry/geometry.h"

#include "../outline_messages_capture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Degrees to radians in single precision: 80 * kDeg is about 1.396.
constexpr float kDeg = 0.01745329f;

element make(int sense, int lage, float start, float dphi, float len)
{
    element e{};
    e.kruemm = sense;
    e.lage = lage;
    e.strtdir = start;
    e.dphi = dphi;
    e.len = len;
    return e;
}

// Result of zuord_be_elements with only the given test switched on.
int pair(const element& a, const element& b, int sense, int pos, float len, float dphi,
         float start)
{
    // -1 is neither outcome, so a 0 or 1 returned here was written by the call. A sense or
    // tolerance of 0 leaves that test out. Both diagonals are 100, so the lengths 40 and 30 count
    // as 0.4 and 0.3.
    int32_t r = -1;
    zuord_be_elements(&a, &b, sense, 0, pos, len, dphi, start, nullptr, 100.0f, 100.0f, &r);
    return r;
}

} // namespace

TEST(ZuordBe, EachTestAlone)
{
    const element a = make(1, 23, 0.5f, 80 * kDeg, 40);
    // With all five tests on, an element matches itself, so a 0 further down comes from the value
    // that was changed.
    EXPECT_EQ(pair(a, a, 1, 2, 0.1f, 0.1f, 0.1f), 1);
    // The angle and length limits behave as shares, not plain differences. 80 against 40 degrees
    // is 0.698 rad apart, above both limits, yet passes at 0.5: 40 / 80 lies just on it. Lengths
    // 0.4 and 0.2 differ by 0.2, under 0.25, yet fail. The start direction fits a plain
    // difference: 0.3 fails at 0.2, 0.1 passes.
    struct Case {
        const char* what;
        element b;
        int sense, pos;
        float len, dphi, start;
        int want;
    } cases[] = {
        {"80 against 40 degrees, d 0.4", make(1, 23, 0.5f, 40 * kDeg, 40), 0, 0, 0, 0.4f, 0, 0},
        {"80 against 40 degrees, d 0.5", make(1, 23, 0.5f, 40 * kDeg, 40), 0, 0, 0, 0.5f, 0, 1},
        {"senses differ", make(-1, 23, 0.5f, 80 * kDeg, 40), 1, 0, 0, 0, 0, 0},
        {"classes 23 and 34, tolerance 2", make(1, 34, 0.5f, 80 * kDeg, 40), 0, 2, 0, 0, 0, 1},
        {"classes 23 and 34, tolerance 1", make(1, 34, 0.5f, 80 * kDeg, 40), 0, 1, 0, 0, 0, 0},
        {"classes 23 and 45, tolerance 2", make(1, 45, 0.5f, 80 * kDeg, 40), 0, 2, 0, 0, 0, 0},
        {"length 40 against 30, tol 0.25", make(1, 23, 0.5f, 80 * kDeg, 30), 0, 0, 0.25f, 0, 0, 1},
        {"length 40 against 20, tol 0.25", make(1, 23, 0.5f, 80 * kDeg, 20), 0, 0, 0.25f, 0, 0, 0},
        {"start 0.5 against 0.8, tol 0.2", make(1, 23, 0.8f, 80 * kDeg, 40), 0, 0, 0, 0, 0.2f, 0},
        {"start 0.5 against 0.6, tol 0.2", make(1, 23, 0.6f, 80 * kDeg, 40), 0, 0, 0, 0, 0.2f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pair(a, c.b, c.sense, c.pos, c.len, c.dphi, c.start), c.want);
    }
    // +170 against -170: equal magnitudes pass; the sense test separates them.
    const element p = make(1, 23, 0, 170 * kDeg, 40);
    EXPECT_EQ(pair(p, make(-1, 23, 0, -170 * kDeg, 40), 0, 0, 0, 0.1f, 0), 1);
    EXPECT_EQ(pair(p, make(-1, 23, 0, -170 * kDeg, 40), 1, 0, 0, 0.1f, 0), 0);
    // Two elements of length 0 pass the length test.
    EXPECT_EQ(pair(make(0, 11, 0, 0, 0), make(0, 11, 0, 0, 0), 0, 0, 0.01f, 0, 0), 1);
}

TEST(ZuordBe, ListsUseTheirDiagonalsAndCheckIndices)
{
    // Scaled by their own list's diagonal, 100 / 100 and 200 / 200 agree, while the second
    // element, 50 / 100, is half of 200 / 200 and fails the tolerance 0.01.
    element la[2] = {make(1, 11, 0, 1, 100), make(1, 11, 0, 1, 50)};
    element lb[1] = {make(1, 11, 0, 1, 200)};
    element_list a{}, b{};
    a.count = 2;
    a.items = la;
    a.diag = 100;
    b.count = 1;
    b.items = lb;
    b.diag = 200;
    int32_t r = -1;
    zuord_be(&a, &b, 0, 0, 1, 0, 1, 0.01f, 0.1f, 0.1f, nullptr, &r);
    EXPECT_EQ(r, 1);  // both lengths are one diagonal
    zuord_be(&a, &b, 1, 0, 1, 0, 1, 0.01f, 0.1f, 0.1f, nullptr, &r);
    EXPECT_EQ(r, 0);
    OutlineMessagesCapture said;
    // Back to -1, so that the 0 must come from the refused call. The tests are all off here, which
    // leaves the index as the reason. In the second call both indices are out of range, and the
    // one message names the first list's.
    r = -1;
    zuord_be(&a, &b, 0, 1, 0, 0, 0, 0, 0, 0, nullptr, &r);
    EXPECT_EQ(r, 0);
    zuord_be(&a, &b, 2, 1, 0, 0, 0, 0, 0, 0, nullptr, &r);
    EXPECT_EQ(said.take(), "zuord_be no such element 1\nzuord_be no such element 2\n");
}
