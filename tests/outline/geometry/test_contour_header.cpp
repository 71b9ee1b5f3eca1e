// The contour header: builder, readers, nesting depths and the labels-only header.
#include "outline/geometry/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Three parallel arrays: index i holds one point's label and coordinates. A label 12 opens a
// contour, which runs to the point before the next 12 or to the end of the arrays. Indices here
// start at 0, while the point numbers in the header start at 1.
struct Outline {
    std::vector<int16_t> lab;
    std::vector<float> x, y;

    // A closed square of side w from (x0,y0), counter-clockwise unless cw;
    // each side cut into per_side pieces.
    void square(float x0, float y0, float w, bool cw = false, int per_side = 1)
    {
        // The fifth corner repeats the first, so the square is closed by its own last point and
        // has 1 + 4 * per_side points: 5 when uncut, 13 with per_side 3.
        float px[] = {x0, x0 + w, x0 + w, x0, x0};
        float py[] = {y0, y0, y0 + w, y0 + w, y0};
        // Exchanging the second and fourth corners reverses the direction of travel and leaves the
        // start and closing points where they are.
        if (cw)
            std::swap(px[1], px[3]), std::swap(py[1], py[3]);
        add(12, px[0], py[0]);
        for (int i = 1; i < 5; ++i)
            for (int k = 1; k <= per_side; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(per_side);
                // At k = per_side t is exactly 1, so the piece ends on the corner itself and the
                // last side comes back to the start. With per_side 3 and a side of 100 the pieces
                // end near 33.3 and 66.7 and at 100.
                add(13, px[i - 1] + t * (px[i] - px[i - 1]), py[i - 1] + t * (py[i] - py[i - 1]));
            }
    }
    void add(int16_t l, float px, float py)
    {
        lab.push_back(l);
        x.push_back(px);
        y.push_back(py);
    }
    int n() const { return static_cast<int>(lab.size()); }
    // The capacity is passed on as given, so a test can offer too few words and look at the
    // status. The default of 6002 words holds 1000 contours, at 6 words a contour after the 2
    // length words.
    std::vector<int16_t> build(int* status, int capacity = 6002) const
    {
        // The -99 filling makes words the builder never wrote recognisable, and at least one word
        // is allocated even for a capacity of 0.
        std::vector<int16_t> kh(static_cast<size_t>(capacity > 0 ? capacity : 1), -99);
        fkhvdx(lab.data(), x.data(), y.data(), n(), kh.data(), capacity, status);
        return kh;
    }
};

// Contours count from 1 here. Records of 6 words follow the 2 length words, and the depth is word
// 3 of a record: contour 2 has it at 2 + 6 + 3 = 11.
int depth_of(const std::vector<int16_t>& kh, int c) { return kh[2 + 6 * (c - 1) + 3]; }
int sense_of(const std::vector<int16_t>& kh, int c) { return kh[2 + 6 * (c - 1) + 2]; }

}  // namespace

TEST(ContourHeader, EmptyAndSinglePoint)
{
    Outline none;
    int st = -1;
    int16_t kh[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    // With no points the arrays may be null. The header still gets its two length words, 0 and 2,
    // which mean no records.
    EXPECT_EQ(fkhvdx(nullptr, nullptr, nullptr, 0, kh, 8, &st), 0);
    EXPECT_EQ(kh[0], 0);
    EXPECT_EQ(kh[1], 2);
    int sense = 9, depth = 9, first = 9, last = 9;
    // Asking for a contour the header does not have returns 1 and leaves the outputs at the 9 they
    // were given.
    EXPECT_EQ(vdx4poi(kh, 1, &sense, &depth, &first, &last, &st), 1);
    EXPECT_EQ(first, 9);  // untouched

    // Points without a label 12 form no contour. That is not an error: the status is 0 and the
    // header is the empty one.
    Outline nostart;
    nostart.add(13, 1, 1);
    nostart.add(14, 2, 2);
    auto k2 = nostart.build(&st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(k2[0], 0);
    EXPECT_EQ(k2[1], 2);

    // A length of 7 is one word short of a first record, so the count must round down to 0. The
    // array ends after the length words, so a reader that went on to a record would run past it.
    const int16_t shortlen[] = {0, 7};
    int nc = -1, np = -1;
    get_contour_count(shortlen, &nc, &np);
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(np, 0);

    Outline one;
    one.add(12, 4, 4);
    auto k1 = one.build(&st);
    // Length 8 split as 0 and 8, then one record: address 3 split as 0 and 3, sense 0, depth 0, a
    // spare word and a count of 1. The address is twice the first point number plus 1, here 2 * 1
    // + 1.
    const int16_t expect[8] = {0, 8, 0, 3, 0, 0, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(k1[i], expect[i]) << i;
    EXPECT_EQ(vdx4poi(k1.data(), 1, &sense, &depth, &first, &last, &st), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(depth, 0);
    // The single-point header needs 8 words.
    one.build(&st, 7);
    EXPECT_EQ(st, 17);
}

TEST(ContourHeader, SquareSenses)
{
    for (bool cw : {false, true}) {
        Outline o;
        o.square(0, 0, 100, cw);
        int st = -1;
        auto kh = o.build(&st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(khead_length(kh.data()), 8);
        EXPECT_EQ(kh[2], 0);
        EXPECT_EQ(kh[3], 3);
        // Sense is 1 for counter-clockwise and -1 for clockwise. A lone point, or a contour that
        // is clearly open, has 0.
        EXPECT_EQ(sense_of(kh, 1), cw ? -1 : 1);
        EXPECT_EQ(depth_of(kh, 1), 0);
        EXPECT_EQ(kh[6], 0);
        // The count includes the closing point, so a square has 5 and not 4.
        EXPECT_EQ(kh[7], 5);
    }
}

TEST(ContourHeader, NestingDepths)
{
    struct Case {
        const char* name;
        std::vector<std::array<float, 3>> squares;  // x0, y0, side
        // Expected depths stand in the order the squares were added, which need not be from the
        // outside in: "inner first" expects 1 before 0.
        std::vector<int> depths;
    } cases[] = {
        {"three nested", {{0, 0, 1000}, {100, 100, 800}, {300, 300, 100}}, {0, 1, 2}},
        {"inner first", {{300, 300, 100}, {0, 0, 1000}}, {1, 0}},
        {"disjoint", {{0, 0, 100}, {500, 0, 100}}, {0, 0}},
        {"overlap by a quarter", {{0, 0, 400}, {100, 100, 400}}, {0, 0}},
        {"touching boxes", {{0, 0, 100}, {100, 0, 100}}, {0, 0}},
        // Boxes kept in scaled units: a small square near the far corner of
        // a large one, and one just outside it.
        {"scaled boxes", {{-90000, -90000, 180000}, {89000, 89000, 900}, {90100, 0, 50}},
         {0, 1, 0}},
    };
    // In the scaled case the small square ends at 89900, 100 short of the large one's edge at
    // 90000, and the outside square begins 100 beyond that edge. A scaling that lost this much
    // could change the depths.
    for (const Case& c : cases) {
        Outline o;
        for (const auto& s : c.squares)
            o.square(s[0], s[1], s[2]);
        int st = -1;
        auto kh = o.build(&st);
        ASSERT_EQ(st, 0) << c.name;
        for (size_t i = 0; i < c.depths.size(); ++i)
            EXPECT_EQ(depth_of(kh, static_cast<int>(i) + 1), c.depths[i]) << c.name << " " << i;
    }
    // Squares with their sides cut into three (thirteen points each): their
    // boxes are found four points at a time.
    const Case cut[] = {
        {"three nested", {{0, 0, 1000}, {100, 100, 800}, {300, 300, 100}}, {0, 1, 2}},
        {"inner first", {{300, 300, 100}, {0, 0, 1000}}, {1, 0}},
        {"disjoint", {{0, 0, 100}, {500, 0, 100}}, {0, 0}},
        {"overlap by a quarter", {{0, 0, 400}, {200, 200, 400}}, {0, 0}},
        {"touching boxes", {{0, 0, 100}, {100, 0, 100}}, {0, 0}},
        {"scaled boxes", {{-90000, -90000, 180000}, {89000, 89000, 900}, {90100, 0, 50}},
         {0, 1, 0}},
    };
    for (const Case& c : cut) {
        Outline o;
        for (const auto& s : c.squares)
            o.square(s[0], s[1], s[2], false, 3);
        int st = -1;
        auto kh = o.build(&st);
        ASSERT_EQ(st, 0) << c.name;
        for (size_t i = 0; i < c.depths.size(); ++i)
            EXPECT_EQ(depth_of(kh, static_cast<int>(i) + 1), c.depths[i]) << c.name << " cut " << i;
    }
    // The box of a cut square drawn out at one corner (its seventh point) into
    // a long spike that holds a small square: the spike's tip alone takes the
    // box that far.
    Outline spike;
    // With three pieces a side the points 0 to 3 run along the bottom and 4 to 6 up the right
    // side, so index 6 is the corner (100, 100).
    spike.square(0, 0, 100, false, 3);
    spike.x[6] = 1000;
    // The spike's lower edge runs from (100, 66.7) to (1000, 100) and stands at about 81.7 where x
    // is 505. The small square starts at y 82, so it lies just inside the outline as well as
    // inside the box. Without the tip the box would end at x 100 and the depth would be 0.
    spike.square(500, 82, 5, false, 3);
    int st = -1;
    auto kh = spike.build(&st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(depth_of(kh, 1), 0);
    EXPECT_EQ(depth_of(kh, 2), 1);
}

TEST(ContourHeader, NearlyClosedContour)
{
    // Last point 0.005 off the first: closed for the sense, open for nesting.
    Outline o;
    o.square(0, 0, 1000);
    // Index 4 is the closing point of the first square. The second square lies well within the
    // first, so its depth of 0 further down comes from this small gap alone.
    o.x[4] = 0.005f;
    o.square(100, 100, 100);
    int st = -1;
    auto kh = o.build(&st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(sense_of(kh, 1), 1);
    EXPECT_EQ(depth_of(kh, 1), 0);
    EXPECT_EQ(depth_of(kh, 2), 0);  // encloses nothing
    // Clearly open: sense 0.
    o.x[4] = 5;
    kh = o.build(&st);
    // A gap of 5 is past what the sense accepts as closed, so the contour has no direction even
    // though its other points still run counter-clockwise.
    EXPECT_EQ(sense_of(kh, 1), 0);
}

TEST(ContourHeader, RadixSplitAt341And342Contours)
{
    // The header length is 6 * nc + 2: 2048 for 341 contours and 2054 for 342. The low word runs
    // up to 2048 before the high word takes over, so 2048 is stored as 0 and 2048, and 2054 as 1
    // and 6.
    for (int nc : {341, 342}) {
        Outline o;
        // Squares of side 100 are set 200 apart in rows of 40, so none touches or encloses
        // another.
        for (int c = 0; c < nc; ++c)
            o.square(static_cast<float>(200 * (c % 40)), static_cast<float>(200 * (c / 40)), 100);
        int st = -1;
        // The capacity is exactly the length needed, which must be enough. One word less is tried
        // at the end of the loop.
        auto kh = o.build(&st, 6 * nc + 2);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(kh[0], nc == 341 ? 0 : 1);
        EXPECT_EQ(kh[1], nc == 341 ? 2048 : 6);
        int count = 0, np = 0;
        get_contour_count(kh.data(), &count, &np);
        EXPECT_EQ(count, nc);
        EXPECT_EQ(np, 5 * nc);
        // The last contour: all readers agree on its range.
        int sense, depth, first, last;
        ASSERT_EQ(vdx4poi(kh.data(), nc, &sense, &depth, &first, &last, &st), 0);
        // With five points a contour, contour nc starts at 5 * (nc - 1) + 1. For 341 that gives
        // points 1701 to 1705.
        EXPECT_EQ(first, 5 * nc - 4);
        EXPECT_EQ(last, 5 * nc);
        EXPECT_EQ(sense, 1);
        int f2, l2;
        get_contour_first_last(nc, kh.data(), &f2, &l2);
        EXPECT_EQ(f2, first);
        EXPECT_EQ(l2, last);
        EXPECT_EQ(vdx4poi(kh.data(), nc + 1, &sense, &depth, &first, &last, &st), 1);
        // One word too few: 17.
        o.build(&st, 6 * nc + 1);
        EXPECT_EQ(st, 17);
    }
}

TEST(ContourHeader, AddressSplitAndPointsAheadOfFirstContour)
{
    // Contour 1 has 1023 points, so contour 2 starts at point 1024: A = 2049.
    Outline o;
    // The start, 1021 curve points and the closing point make 1023 points.
    o.add(12, 0, 0);
    for (int i = 1; i < 1022; ++i)
        o.add(14, static_cast<float>(i), static_cast<float>(i % 7));
    o.add(13, 0, 0);
    o.square(5000, 0, 10);
    int st = -1;
    auto kh = o.build(&st);
    ASSERT_EQ(st, 0);
    // Point 1024 gives the address 2 * 1024 + 1 = 2049, stored as 1 and 1. Addresses are odd, so
    // they never meet the split at exactly 2048 that the length can.
    EXPECT_EQ(kh[8 + 0], 1);
    EXPECT_EQ(kh[8 + 1], 1);
    int first, last;
    get_contour_first_last(2, kh.data(), &first, &last);
    EXPECT_EQ(first, 1024);
    EXPECT_EQ(last, 1028);

    // Two stray points ahead of the first start point: A counts them.
    Outline s;
    s.add(13, 7, 7);
    s.add(13, 8, 8);
    s.square(0, 0, 10);
    auto ks = s.build(&st);
    ASSERT_EQ(st, 0);
    // The first start is point 3, so the address is 2 * 3 + 1 = 7. The stray points belong to no
    // contour, but the point numbers still count them.
    EXPECT_EQ(ks[2] * 2048 + ks[3], 7);
    get_contour_first_last(1, ks.data(), &first, &last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(sense_of(ks, 1), 1);
}

// The header built from the extremes the writer has taken is the one built
// from the points: nested contours, stray points (one of negative label,
// which the extremes leave out) ahead of them, boxes scaled beyond 30000
// units, and a header without room.
TEST(ContourHeader, HeaderFromGivenExtremes)
{
    Outline nested;
    nested.square(0, 0, 100);
    nested.square(20, 20, 50, true, 3);
    Outline stray;
    // Were this point counted, the box would reach out to 90000 and -90000, far from the squares,
    // which lie between 0 and 10.
    stray.add(-1, 90000, -90000);
    stray.add(13, 7, 7);
    stray.square(0, 0, 10);
    stray.square(2, 2, 4, true);
    Outline wide;
    wide.square(-70000, -5, 140000);
    wide.square(-1000, 10, 2000, true, 2);
    struct Case {
        const Outline* o;
        int capacity;
    };
    const Case cases[] = {{&nested, 6002}, {&stray, 6002}, {&wide, 6002}, {&nested, 10}};
    for (const Case& c : cases) {
        const Outline& o = *c.o;
        // The x extremes go in the first two places and the y extremes in the last two, the order
        // in which the builder takes them.
        float box[4];
        coord_minmax(o.lab.data(), o.x.data(), o.n(), &box[0], &box[1]);
        coord_minmax(o.lab.data(), o.y.data(), o.n(), &box[2], &box[3]);
        int built = -1, given = -1;
        const std::vector<int16_t> expected = o.build(&built, c.capacity);
        // Both headers start from the same filling and size, so comparing the whole vectors also
        // shows that the two builders leave the same words unwritten.
        std::vector<int16_t> kh(static_cast<size_t>(c.capacity), -99);
        EXPECT_EQ(fkhvdx_in_box(o.lab.data(), o.x.data(), o.y.data(), o.n(), kh.data(),
                                c.capacity, &given, box),
                  built);
        EXPECT_EQ(given, built);
        // Two contours need 14 words, so the case with room for 10 fails. There the two statuses
        // must agree, and the contents are not compared.
        if (built == 0) {
            EXPECT_EQ(kh, expected);
        }
    }
}

TEST(ContourHeader, ContourOfMoreThan32767PointsIsRefused)
{
    // The point count of a contour is a single 16-bit signed word, and 32767 is the largest value
    // it holds.
    for (int count : {32767, 32768}) {
        Outline o;
        o.add(12, 0, 0);
        for (int i = 1; i < count - 1; ++i)
            o.add(14, static_cast<float>(i % 1000), static_cast<float>(i / 1000));
        o.add(13, 0, 0);
        int st = -1;
        auto kh = o.build(&st, 8);
        EXPECT_EQ(st, count == 32767 ? 0 : KHEAD_CONTOUR_TOO_LONG);
        if (st == 0) {
            EXPECT_EQ(kh[7], 32767);
        }
        std::vector<int16_t> kl(8, 0);
        // The labels-only builder stores the same count word and so must refuse at the same
        // length.
        EXPECT_EQ(make_khead_from_labels(o.lab.data(), o.n(), kl.data(), 8),
                  count == 32767 ? 0 : KHEAD_CONTOUR_TOO_LONG);
    }
}

TEST(ContourHeader, ReadersAtFirstAndLastPoint)
{
    Outline o;
    o.square(0, 0, 100);
    o.square(10, 10, 50, true);
    o.square(500, 0, 100);
    int st = -1;
    auto kh = o.build(&st);
    ASSERT_EQ(st, 0);
    int sense, depth, f0, l0;
    // This reader counts both contours and points from 0, unlike vdx4poi and
    // get_contour_first_last, which count from 1.
    ASSERT_EQ(get_contour_range0(kh.data(), 0, &sense, &depth, &f0, &l0), 0);
    EXPECT_EQ(f0, 0);
    EXPECT_EQ(l0, 4);
    ASSERT_EQ(get_contour_range0(kh.data(), 1, &sense, &depth, &f0, &l0), 0);
    EXPECT_EQ(sense, -1);
    EXPECT_EQ(depth, 1);
    ASSERT_EQ(get_contour_span0(kh.data(), 2, &f0, &l0), 0);
    EXPECT_EQ(f0, 10);
    EXPECT_EQ(l0, 14);
    EXPECT_EQ(get_contour_span0(kh.data(), 3, &f0, &l0), 1);
    EXPECT_EQ(get_contour_span0(kh.data(), -1, &f0, &l0), 1);

    struct Case {
        // The field found is the expected return value, so 0 means the point lies in a contour and
        // 1 that it does not. The cases take both ends of the 15 points and the step from one
        // contour to the next.
        int i0, found, c0, first0, last0;
    } cases[] = {
        {0, 0, 0, 0, 4}, {4, 0, 0, 0, 4}, {5, 0, 1, 5, 9}, {14, 0, 2, 10, 14}, {15, 1, 0, 0, 0},
        {-1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int c0 = 0, a = 0, b = 0;
        EXPECT_EQ(find_point_contour(c.i0, kh.data(), &a, &b, &c0), c.found) << c.i0;
        if (c.found == 0) {
            EXPECT_EQ(c0, c.c0);
            EXPECT_EQ(a, c.first0);
            EXPECT_EQ(b, c.last0);
        }
    }
}

TEST(ContourHeader, ListStartPoints)
{
    const int16_t lab[] = {12, 13, 13, 12, 14, 13, 12};
    int starts[3] = {7, 7, 7};
    int count = -1, st = -1;
    // There are three starts and room for two: the return value 1 reports the shortage, and the
    // first two are still listed. Room for exactly three is no shortage and returns 0.
    EXPECT_EQ(list_start_points(lab, 7, 2, &count, starts, &st), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(starts[0], 1);
    EXPECT_EQ(starts[1], 4);
    EXPECT_EQ(list_start_points(lab, 7, 3, &count, starts, &st), 0);
    EXPECT_EQ(starts[2], 7);  // the last point of the arrays
    // No start found returns 2 and sets the first entry to 0, so a caller must look at the count
    // before using the list.
    EXPECT_EQ(list_start_points(lab + 1, 2, 3, &count, starts, &st), 2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(list_start_points(lab, 0, 3, &count, starts, &st), 2);

    // The collecting variant gives the same count and status and writes the
    // starts it found only.
    const int cases[][3] = {{0, 7, 2}, {0, 7, 3}, {0, 7, 5}, {1, 2, 3}, {0, 0, 3}, {4, 3, 1}};
    // A case gives the offset into the labels, how many labels to read and the room for starts.
    // Positions are counted from the offset: with offset 4 the single start is at 3.
    for (const auto& c : cases) {
        int listed[5] = {9, 9, 9, 9, 9}, collected[5] = {9, 9, 9, 9, 9};
        int n1 = -1, n2 = -1, s1 = -1, s2 = -1;
        const int r1 = list_start_points(lab + c[0], c[1], c[2], &n1, listed, &s1);
        const int r2 = collect_start_points(lab + c[0], c[1], c[2], &n2, collected, &s2);
        EXPECT_EQ(r2, r1);
        EXPECT_EQ(s2, s1);
        EXPECT_EQ(n2, n1);
        // Past the count the collected array must still hold 9. The listing function cannot be
        // compared there, because it clears its first entry when it finds nothing.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(collected[k], k < n1 ? listed[k] : 9) << k;
    }
    // Longer label lists: two starts among eight labels, one in the labels
    // left over after them, and room for fewer than all.
    const int16_t longer[] = {13, 12, 13, 12, 14, 14, 13, 13, 13, 13,
                              13, 13, 13, 13, 13, 13, 12, 13, 13};
    // The starts stand at positions 2, 4 and 17. Offset 2 leaves two of them, at 2 and 15, with
    // room for one, and the eight labels from offset 4 hold none.
    const int long_cases[][3] = {{0, 19, 5}, {0, 19, 2}, {1, 18, 5}, {2, 17, 1}, {4, 8, 3}};
    for (const auto& c : long_cases) {
        int listed[5] = {9, 9, 9, 9, 9}, collected[5] = {9, 9, 9, 9, 9};
        int n1 = -1, n2 = -1, s1 = -1, s2 = -1;
        const int r1 = list_start_points(longer + c[0], c[1], c[2], &n1, listed, &s1);
        const int r2 = collect_start_points(longer + c[0], c[1], c[2], &n2, collected, &s2);
        EXPECT_EQ(r2, r1) << c[0] << " " << c[1];
        EXPECT_EQ(s2, s1) << c[0] << " " << c[1];
        EXPECT_EQ(n2, n1) << c[0] << " " << c[1];
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(collected[k], k < n1 ? listed[k] : 9) << c[0] << " " << k;
    }
    int found = 0, st_long = -1, at[5] = {};
    collect_start_points(longer, 19, 5, &found, at, &st_long);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(at[0], 2);
    EXPECT_EQ(at[1], 4);
    EXPECT_EQ(at[2], 17);
}

TEST(ContourNesting, HeaderFromLabels)
{
    const int16_t lab[] = {12, 13, 13, 13, 13, 12, 13, 13, 13};
    // The 77 filling shows which words the function leaves alone. A caller that needs sense or
    // depth cannot take them from this header.
    std::vector<int16_t> kh(14, 77);
    ASSERT_EQ(make_khead_from_labels(lab, 9, kh.data(), 14), 0);
    EXPECT_EQ(khead_length(kh.data()), 14);
    EXPECT_EQ(kh[2] * 2048 + kh[3], 3);
    EXPECT_EQ(kh[7], 5);
    // The second contour starts at point 6, so its address is 2 * 6 + 1 = 13.
    EXPECT_EQ(kh[8] * 2048 + kh[9], 13);
    EXPECT_EQ(kh[13], 4);
    EXPECT_EQ(kh[4], 77);  // sense, depth and spare keep what the array held
    EXPECT_EQ(kh[5], 77);
    EXPECT_EQ(make_khead_from_labels(lab, 9, kh.data(), 13), 17);

    const int16_t nostart[] = {13, 14};
    EXPECT_EQ(make_khead_from_labels(nostart, 2, kh.data(), 14), 0);
    EXPECT_EQ(kh[0], 0);
    EXPECT_EQ(kh[1], 2);
    const int16_t ahead[] = {13, 12, 13, 13};
    ASSERT_EQ(make_khead_from_labels(ahead, 4, kh.data(), 14), 0);
    EXPECT_EQ(kh[2] * 2048 + kh[3], 5);
    EXPECT_EQ(kh[7], 3);
}

TEST(ContourNesting, HeaderFromLabelsOfContoursOfEveryLength)
{
    // Contours of 1 to 20 points one after another, after 3 points ahead of the first start:
    // every start is found wherever it falls among its neighbours.
    std::vector<int16_t> lab(3, 13);
    std::vector<int> firsts, counts;
    for (int len = 1; len <= 20; ++len) {
        // Taken before the start is added, so the size plus 1 is the number that start will have.
        // The first is 4, after the three points ahead.
        firsts.push_back(static_cast<int>(lab.size()) + 1);
        counts.push_back(len);
        lab.push_back(12);
        for (int k = 1; k < len; ++k)
            lab.push_back(k % 3 == 0 ? 13 : 14);
    }
    const int nc = static_cast<int>(counts.size());
    std::vector<int16_t> kh(6 * nc + 2, 0);
    ASSERT_EQ(make_khead_from_labels(lab.data(), static_cast<int>(lab.size()), kh.data(),
                                     static_cast<int>(kh.size())),
              0);
    EXPECT_EQ(khead_length(kh.data()), 6 * nc + 2);
    for (int c = 0; c < nc; ++c) {
        const int16_t* r = kh.data() + 2 + 6 * c;
        // The first contour starts at point 4 and so has address 9. The second, one point later,
        // has 11.
        EXPECT_EQ(r[0] * 2048 + r[1], 2 * firsts[c] + 1) << c;
        EXPECT_EQ(r[5], counts[c]) << c;
    }
}

TEST(ContourNesting, CoveredPoints)
{
    Outline o;
    o.square(0, 0, 1000);             // contour 0, outer
    o.square(200, 200, 600, true);    // contour 1, hole
    o.square(2000, 0, 100);           // contour 2, elsewhere
    int st = -1;
    auto kh = o.build(&st);
    ASSERT_EQ(st, 0);
    const int16_t* l = o.lab.data();
    // The point (100, 100) lies in the outer contour but not in the hole and counts as covered.
    // (500, 500) lies in both and does not, and (5000, 5) lies in neither.
    EXPECT_EQ(point_covered_by_contours(kh.data(), l, o.x.data(), o.y.data(), 100, 100, 2, &st), 1);
    EXPECT_EQ(point_covered_by_contours(kh.data(), l, o.x.data(), o.y.data(), 500, 500, 2, &st), 0);
    EXPECT_EQ(point_covered_by_contours(kh.data(), l, o.x.data(), o.y.data(), 5000, 5, 2, &st), 0);
    EXPECT_EQ(point_covered_by_contours(kh.data(), l, o.x.data(), o.y.data(), 100, 100, 0, &st), 0);

    // Marks: the hole's points lie on its own edge inside the outer contour.
    std::vector<int32_t> marks(static_cast<size_t>(o.n()), 1);
    clear_covered_point_marks(kh.data(), l, o.x.data(), o.y.data(), marks.data());
    for (int i = 5; i < 10; ++i)
        EXPECT_EQ(marks[i], 0) << i;
    for (int i = 10; i < 15; ++i)
        EXPECT_EQ(marks[i], 1) << i;
}

TEST(ContourNesting, OrderTake)
{
    int16_t list[4] = {0, 0, 0, 0};
    int16_t matrix[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // One entry of the list is already in use, so the first contour taken goes to index 1 and
    // three contours fill the four places.
    int count = 1;
    int32_t v = 1;
    contour_order_take(&v, list, &count, 2, 3, matrix);
    EXPECT_EQ(count, 2);
    // The value goes from 1 to -3, and the next take brings it back to 1, so after three takes it
    // is -3 again.
    EXPECT_EQ(v, -3);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(matrix[2], 1);
    // Taking contour 2 clears its group of three entries, which starts at index 3. Its neighbours
    // at 2 and 6 stay set until contours 1 and 3 are taken.
    EXPECT_EQ(matrix[3], 0);
    EXPECT_EQ(matrix[5], 0);
    EXPECT_EQ(matrix[6], 1);
    // The first and the last contour.
    contour_order_take(&v, list, &count, 1, 3, matrix);
    contour_order_take(&v, list, &count, 3, 3, matrix);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(list[2], 1);
    EXPECT_EQ(list[3], 3);
    EXPECT_EQ(v, -3);  // -3 -> 1 -> -3
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(matrix[i], 0) << i;
}
