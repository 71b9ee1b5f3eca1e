// The cubic and quadratic rebuilds after a change of the digitisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/outline/rebuild/rebuild_fixture.h"

using namespace rebuild_test;

namespace {

// An "O": outer circle and a hole, both cubic.
Outline letter_o(bool cubic)
{
    // Each contour has 12 sections behind its start point. That gives 1 + 12 * 3 = 37 points in
    // the cubic form and 1 + 12 * 2 = 25 in the quadratic one, with the sections in the same order
    // in both.
    Outline o(128);
    add_circle(o, 400, 400, 300, 12, true, cubic);
    add_circle(o, 400, 400, 180, 12, false, cubic);
    o.header();
    return o;
}

// The comparison is exact on purpose: a copied point matches bit for bit, while a refitted one is
// not expected to. Only the first target.n entries are searched, since the arrays are larger than
// the result.
bool has_point(const Result& r, float x, float y)
{
    for (int i = 0; i < r.target.n; ++i)
        if (r.x[static_cast<size_t>(i)] == x && r.y[static_cast<size_t>(i)] == y)
            return true;
    return false;
}

}  // namespace

TEST(BackToBe, UnchangedDigitisationGivesTheOldOutlineBack)
{
    Outline be = letter_o(true);
    Outline digs = digitise(be);
    Result r(1000);
    int status = 0;
    // The same digitisation serves as old and new, so no run differs and the old sections can be
    // copied. This is why the coordinates are compared without a tolerance.
    backtobe(view(digs), view(digs), view(be), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(r.target.n, be.n());
    for (int i = 0; i < be.n(); ++i) {
        EXPECT_EQ(r.labels[size_t(i)], be.labels[size_t(i)]) << i;
        EXPECT_EQ(r.x[size_t(i)], be.x[size_t(i)]) << i;
        EXPECT_EQ(r.y[size_t(i)], be.y[size_t(i)]) << i;
    }
}

TEST(BackToBe, OnlyTheMovedRunIsRefitted)
{
    Outline be = letter_o(true);
    Outline digs = digitise(be);
    // Move one curve point of the outer contour outwards by 4 units.
    int moved = -1;
    // In the digitisation, label 14 marks a point on a curve, not a control point as in the cubic
    // outline. The search starts at 3 to leave the contour's start alone.
    for (int i = 3; i < digs.n(); ++i)
        if (digs.labels[size_t(i)] == 14) {
            moved = i;
            break;
        }
    ASSERT_GT(moved, 0);
    Outline nd = digs;
    // The offset from the centre (400, 400) is scaled to length 4, so the point moves along its
    // radius. A point at (700, 400) would go to (704, 400).
    float dx = nd.x[size_t(moved)] - 400, dy = nd.y[size_t(moved)] - 400;
    float len = std::hypot(dx, dy);
    nd.x[size_t(moved)] += 4 * dx / len;
    nd.y[size_t(moved)] += 4 * dy / len;
    Result r(1000);
    int status = 0;
    backtobe(view(digs), view(nd), view(be), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    // The hole is copied whole, and every outer section away from the moved
    // point keeps its control points exactly.
    int kept = 0, sections = 0;
    // Each i is the start of an outer cubic section, with controls at i + 1 and i + 2 and its end
    // at i + 3. The last section starts at 33 and ends at 36.
    for (int i = 0; i <= 33; i += 3) {
        float sx = be.x[size_t(i)], sy = be.y[size_t(i)];
        float d0 = std::hypot(sx - nd.x[size_t(moved)], sy - nd.y[size_t(moved)]);
        float d1 = std::hypot(be.x[size_t(i + 3)] - nd.x[size_t(moved)],
                              be.y[size_t(i + 3)] - nd.y[size_t(moved)]);
        // Sections with an end within 200 units of the moved point may be refitted and are not
        // judged. A twelfth of this circle has a chord of about 155, so this leaves out only the
        // nearest few.
        if (d0 < 200 || d1 < 200)
            continue;
        ++sections;
        if (has_point(r, be.x[size_t(i + 1)], be.y[size_t(i + 1)]) &&
            has_point(r, be.x[size_t(i + 2)], be.y[size_t(i + 2)]))
            ++kept;
    }
    // Without this lower bound the next check could pass with no section compared at all.
    EXPECT_GT(sections, 6);
    EXPECT_EQ(kept, sections);
    // The outer contour fills indices 0 to 36, so the hole begins at 37.
    for (int i = 37; i < be.n(); ++i)
        EXPECT_TRUE(has_point(r, be.x[size_t(i)], be.y[size_t(i)])) << i;
    // Still two closed contours.
    Outline out(64);
    for (int i = 0; i < r.target.n; ++i)
        out.add(r.labels[size_t(i)], r.x[size_t(i)], r.y[size_t(i)]);
    out.header();
    EXPECT_EQ(khead_contour_count(out.khead.data()), 2);
}

TEST(BackToBe, ReversedContourTakesTheOldSectionsReversed)
{
    Outline be(64);
    add_circle(be, 400, 400, 300, 12, true, true);
    be.header();
    Outline digs = digitise(be);
    // The same contour walked the other way round.
    Outline nd(64);
    int n = digs.n();
    for (int i = n - 1; i >= 0; --i)
        nd.add(i == n - 1 ? 12 : digs.labels[size_t(i)], digs.x[size_t(i)], digs.y[size_t(i)]);
    nd.header();
    Result r(1000);
    int status = 0;
    backtobe(view(digs), view(nd), view(be), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    // A section away from the start comes out with its control points exchanged.
    int reversed = 0;
    // The old controls m + 1 and m + 2 are looked for as neighbours in the opposite order. With 37
    // points m runs from 3 to 30, which covers ten sections and leaves out the first and last,
    // both touching the start. Eight matches allow two of the ten to be refitted.
    for (int i = 0; i + 1 < r.target.n; ++i)
        for (int m = 3; m + 3 < be.n() - 3; m += 3)
            if (r.x[size_t(i)] == be.x[size_t(m + 2)] && r.y[size_t(i)] == be.y[size_t(m + 2)] &&
                r.x[size_t(i + 1)] == be.x[size_t(m + 1)] &&
                r.y[size_t(i + 1)] == be.y[size_t(m + 1)])
                ++reversed;
    EXPECT_GE(reversed, 8);
}

TEST(BackToBe, TangentPointsBecomeCornersAndFailuresLeaveTheOutput)
{
    Outline be(64);
    be.add(12, 0, 0);
    be.add(15, 100, 0);
    be.add(13, 100, 100);
    be.add(15, 0, 100);
    be.add(13, 0, 0);
    be.header();
    Result r(100);
    int status = 0;
    backtobe(view(be), view(be), view(be), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(r.target.n, 5);
    // An unchanged contour is copied whole; build a changed one instead.
    Outline nd = be;
    // Moving one corner by a single unit is enough to make the contour count as changed, so its
    // points go through the rebuild and the two labels 15 come out as 13.
    nd.x[1] = 101;
    nd.header();
    backtobe(view(be), view(nd), view(be), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(r.target.n, 5);
    EXPECT_EQ(r.labels[0], 12);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(r.labels[size_t(i)], 13);

    // There is room for three points where five are needed. The call must report 17 and leave no
    // partial outline behind, neither in the count nor in the first label.
    Result small(3);
    status = 0;
    backtobe(view(be), view(nd), view(be), &small.target, 10.0f, &status);
    EXPECT_EQ(status, 17);
    EXPECT_EQ(small.target.n, -1);
    EXPECT_EQ(small.labels[0], -7);

    Outline empty(8);
    empty.header();
    // status is cleared before the call so that the 17 of the previous one cannot be mistaken for
    // its result. An empty new digitisation is reported as 1.
    status = 0;
    backtobe(view(be), view(empty), view(be), &r.target, 10.0f, &status);
    EXPECT_EQ(status, 1);
}

TEST(BackToBe, LargeTurnOfAChangedRunIsSplitAtAnExtremum)
{
    // A whole circle refitted: the changed run turns by 360 degrees and must
    // be cut, so that no fitted section spans more than half of it.
    Outline be(64);
    add_circle(be, 400, 400, 300, 12, true, true);
    be.header();
    Outline digs = digitise(be);
    Outline nd = digs;
    for (size_t i = 0; i < nd.x.size(); ++i) {
        // Every point moves away from the centre by a tenth of its distance, for example from x =
        // 700 to 730. The radius grows from 300 to 330, so no run of the old digitisation is left
        // to copy.
        nd.x[i] = 400 + (nd.x[i] - 400) * 1.1f;
        nd.y[i] = 400 + (nd.y[i] - 400) * 1.1f;
    }
    nd.header();
    Result r(1000);
    int status = 0;
    backtobe(view(digs), view(nd), view(be), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    int on = 0;
    for (int i = 0; i < r.target.n; ++i)
        on += r.labels[size_t(i)] != 14;
    // The start and the closing point already give two points on the curve, so a third proves at
    // least one cut between them.
    EXPECT_GE(on, 3);
    // Every output point lies near the enlarged circle.
    for (int i = 0; i < r.target.n; ++i) {
        // Control points are skipped because they lie off the circle. Only the points on the curve
        // can be held to the radius of 330.
        if (r.labels[size_t(i)] != 14) {
            EXPECT_NEAR(std::hypot(r.x[size_t(i)] - 400, r.y[size_t(i)] - 400), 330, 3) << i;
        }
    }
}

TEST(BackQq, UnchangedDigitisationGivesTheOldQuadraticOutline)
{
    Outline be = letter_o(true);
    Outline qq = letter_o(false);
    Outline digs = digitise(be);
    Result r(1000);
    int status = 0;
    // The digitisation comes from the cubic outline although the old outline handed in is
    // quadratic. This works because both describe the same circles section by section.
    backqq(view(digs), view(digs), view(qq), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(r.target.n, qq.n());
    for (int i = 0; i < qq.n(); ++i) {
        EXPECT_EQ(r.x[size_t(i)], qq.x[size_t(i)]) << i;
        EXPECT_EQ(r.y[size_t(i)], qq.y[size_t(i)]) << i;
    }
    // A moved run keeps the other quadratic sections.
    Outline nd = digs;
    for (int i = 2; i < nd.n(); ++i)
        if (nd.labels[size_t(i)] == 14) {
            // Only the first curve point found is shifted, and only in x, so the change stays
            // within one small part of the outer contour.
            nd.x[size_t(i)] += 3;
            break;
        }
    backqq(view(digs), view(nd), view(qq), &r.target, 10.0f, &status);
    ASSERT_EQ(status, 0);
    int kept = 0;
    for (int i = 0; i < qq.n(); ++i)
        if (qq.labels[size_t(i)] == 14 && has_point(r, qq.x[size_t(i)], qq.y[size_t(i)]))
            ++kept;
    // The two contours have 24 quadratic control points together, so at most four may be lost
    // around the moved point.
    EXPECT_GE(kept, 20);
}

TEST(BackToQq, UnchangedReversedAndChangedSegments)
{
    Outline be = letter_o(true);
    Outline qq = letter_o(false);
    Result r(1000);
    // The arguments are the new cubic outline, the old quadratic one, the old cubic one and the
    // target. Sections are matched between the two cubic outlines, and the quadratic for a match
    // is taken from the second argument.
    ASSERT_EQ(backtoqq(view(be), view(qq), view(be), &r.target), 0);
    ASSERT_EQ(r.target.n, qq.n());
    for (int i = 0; i < qq.n(); ++i) {
        EXPECT_EQ(r.labels[size_t(i)], qq.labels[size_t(i)]) << i;
        EXPECT_EQ(r.x[size_t(i)], qq.x[size_t(i)]) << i;
        EXPECT_EQ(r.y[size_t(i)], qq.y[size_t(i)]) << i;
    }

    // One control point of the first cubic segment moved: that segment gets
    // the meeting point of its end tangents, the others their old quadratic.
    Outline nb = be;
    nb.x[1] += 0.5f;  // within 1: still equal
    ASSERT_EQ(backtoqq(view(nb), view(qq), view(be), &r.target), 0);
    EXPECT_EQ(r.x[1], qq.x[1]);
    // The shift adds up to 20.5, well beyond the tolerance of 1. Index 1 is the control of the
    // first quadratic section and index 3 that of the second, which must stay as it was.
    nb.x[1] += 20;
    ASSERT_EQ(backtoqq(view(nb), view(qq), view(be), &r.target), 0);
    EXPECT_NE(r.x[1], qq.x[1]);
    EXPECT_EQ(r.x[3], qq.x[3]);

    // A segment given in reverse direction takes the old quadratic reversed.
    Outline rb(16), rq(16);
    rb.add(12, 0, 0); rb.add(14, 0, 50); rb.add(14, 50, 100); rb.add(13, 100, 100);
    rb.add(13, 0, 0);
    rq.add(12, 0, 0); rq.add(14, 0, 100); rq.add(13, 100, 100); rq.add(13, 0, 0);
    Outline nr(16);
    // This is the curve of rb walked from (100, 100) to (0, 0), with its two controls exchanged. A
    // quadratic has a single control point, so reversing it swaps the ends and keeps (0, 100).
    nr.add(12, 100, 100); nr.add(14, 50, 100); nr.add(14, 0, 50); nr.add(13, 0, 0);
    nr.add(13, 100, 100);
    ASSERT_EQ(backtoqq(view(nr), view(rq), view(rb), &r.target), 0);
    ASSERT_EQ(r.target.n, 4);
    EXPECT_EQ(r.x[1], 0);
    EXPECT_EQ(r.y[1], 100);

    // Parallel end tangents: the control point is the chord's midpoint.
    Outline pb(16);
    // Both end tangents are vertical, at x = 0 and x = 100, and never meet. The segment also has
    // no counterpart in rb, so the midpoint of (0, 0) and (100, 0) is used.
    pb.add(12, 0, 0); pb.add(14, 0, 50); pb.add(14, 100, 50); pb.add(13, 100, 0);
    pb.add(13, 0, 0);
    ASSERT_EQ(backtoqq(view(pb), view(rq), view(rb), &r.target), 0);
    EXPECT_EQ(r.x[1], 50);
    EXPECT_EQ(r.y[1], 0);

    // The outline needs 50 points and only five fit. The count must stay at -1, so a caller cannot
    // take a cut-off outline for a result.
    Result small(5);
    EXPECT_EQ(backtoqq(view(be), view(qq), view(be), &small.target), 17);
    EXPECT_EQ(small.target.n, -1);
}

TEST(BackToQq, OpenContourIsClosedOnItself)
{
    Outline nb(16);
    // The first contour stops at (100, 100) without returning to its start, while the second is
    // already closed. Only the first gains a point, so 3 + 1 + 3 = 7 points come out, and the
    // second contour starts at index 4.
    nb.add(12, 0, 0); nb.add(13, 100, 0); nb.add(13, 100, 100);
    nb.add(12, 500, 500); nb.add(13, 600, 500); nb.add(13, 500, 500);
    Result r(100);
    ASSERT_EQ(backtoqq(view(nb), view(nb), view(nb), &r.target), 0);
    ASSERT_EQ(r.target.n, 7);
    EXPECT_EQ(r.labels[3], 13);
    EXPECT_EQ(r.x[3], 0);
    EXPECT_EQ(r.labels[4], 12);
    EXPECT_EQ(r.x[4], 500);
}

namespace {
// The context is the pointer given to the dump function, here the vector of lines. The text is
// copied into a string, so it need not outlive the call.
void collect(void* context, const char* text)
{
    static_cast<std::vector<std::string>*>(context)->push_back(text);
}
}  // namespace

TEST(RebuildDebug, ListingsGoToTheCallersReceiver)
{
    std::vector<std::string> lines;
    BeSegment be[2];
    be[0].type = 1;
    be[0].xe = 10;
    be[1].type = 2;
    be[1].xc1 = 1.5f;
    // The return value counts segments, not lines. A LINE prints its heading and two points, a
    // CURVE also its two controls, so two segments give 3 + 5 = 8 lines. Fields not set above are
    // expected to print as zero.
    EXPECT_EQ(be_segment_dump("T", be, 2, collect, &lines), 2);
    const std::vector<std::string> want = {
        "T BE Segement 0 of 2, type LINE",      "    bs->xa  /   bs->ya  0.000000 0.000000",
        "    bs->xe  /   bs->ye  10.000000 0.000000", "T BE Segement 1 of 2, type CURVE",
        "    bs->xa  /   bs->ya  0.000000 0.000000",  "    bs->xc1 /   bs->yc1 1.500000 0.000000",
        "    bs->xc2 /   bs->yc2 0.000000 0.000000",  "    bs->xe  /   bs->ye  0.000000 0.000000"};
    EXPECT_EQ(lines, want);
    // The receiver only appends, so the vector is emptied before each new listing.
    lines.clear();
    QqSegment qq[1];
    EXPECT_EQ(qq_segment_dump("Q", qq, 1, collect, &lines), 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Q QQ Segement 0 of 1, type unknown");
    // The structure of a rebuild: one line per new point, contour and old contour.
    Outline be_o(256);
    add_circle(be_o, 500, 500, 300, 4, true, true);
    be_o.header();
    Outline digs = digitise(be_o);
    // With the same digitisation as old and new, the single old contour must be flagged as
    // unchanged, which the last line of the dump shows. The structure belongs to the caller until
    // bbe_free.
    BbeStruct* bs = bbe_alloc(view(digs), view(digs), view(be_o));
    ASSERT_NE(bs, nullptr);
    lines.clear();
    bbe_dumpstruct(bs, collect, &lines);
    EXPECT_EQ(lines.size(), size_t(1 + bs->n_new_digs + bs->n_contours + bs->n_old_be_contours));
    EXPECT_EQ(lines[0], "<bbe_dumpstruct> ENTRY");
    EXPECT_EQ(lines.back(), "old be contour #0 unchanged flag: 1 ");
    bbe_dumpstruct(bs, nullptr, nullptr);  // no receiver: nothing
    bbe_free(&bs);
    // Reversed twice is the same outline.
    Outline r = be_o;
    // Only y is compared after one reversal. The circle starts at its rightmost point, so walking
    // it the other way mirrors y but runs through the same x values. The start label has to stay
    // in front for the outline to remain readable.
    reverse_all_contours(r.n(), r.labels.data(), r.x.data(), r.y.data());
    EXPECT_NE(r.y, be_o.y);
    EXPECT_EQ(r.labels[0], 12);
    reverse_all_contours(r.n(), r.labels.data(), r.x.data(), r.y.data());
    EXPECT_EQ(r.x, be_o.x);
    EXPECT_EQ(r.y, be_o.y);
    // 3 * 3 + 4 * 4 = 25, with no square root taken.
    EXPECT_EQ(squared_distance(1, 2, 4, 6), 25.0f);
}
