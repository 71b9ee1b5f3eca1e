// Queries and picking: nearest points and ties, twins of closing points,
// clicks and rubber bands with the modifier keys, contour groups, the current
// point on the curve, the walk along contours, and the selection box.

#include "glyph_test_util.h"

#include <gtest/gtest.h>

namespace {

// Outer square 0-4, its counter 5-9 (inside, clockwise), a separate square
// 10-14; all closed by repetition.
std::unique_ptr<QZAQOutline> threeContours(int format = 2)
{
    return makeOutline(format, concat({square(0, 0, 500), square(100, 100, 300, false),
                                       square(600, 0, 100)}));
}

// Device position of a glyph point under the unit mapping (y mirrored).
QPointF dev(double x, double y) { return QPointF(x, -y); }

std::vector<unsigned> sel(std::initializer_list<unsigned> v) { return std::vector<unsigned>(v); }

} // namespace

TEST(OutlineQueries, NearestPointTieGoesToTheHigherIndex)
{
    auto o = makeOutline(2, {{12, 0, 0}, {13, 10, 0}});
    const QZAQCharMapping m = unitMapping();
    EXPECT_EQ(o->nearestPoint(5, 0, &m, 6), 1);
    EXPECT_EQ(o->nearestPoint(5, 0, &m, 4), -1);
    QZAQCharMapping invalid;
    invalid.setScale(0, 1);
    EXPECT_EQ(o->nearestPoint(5, 0, &invalid, 6), -1);
}

TEST(OutlineQueries, ContoursOfSelectionByMode)
{
    auto o = threeContours();
    EXPECT_EQ(indices(o->contoursOfSelection(QZAQOutlineSelection(2, 2, 2))), sel({0}));
    EXPECT_EQ(indices(o->contoursOfSelection(QZAQOutlineSelection(2, 2, 3))), sel({0, 1}));
    EXPECT_EQ(indices(o->contoursOfSelection(QZAQOutlineSelection(7, 7, 3))), sel({1}));
    EXPECT_EQ(indices(o->contoursOfSelection(QZAQOutlineSelection(12, 12, 4))), sel({0, 1, 2}));
    EXPECT_TRUE(o->contourInside(1, 0));
    EXPECT_FALSE(o->contourInside(0, 1));
    EXPECT_FALSE(o->contourInside(2, 0));
    zaqselection<unsigned> all(0u, 2u);
    EXPECT_EQ(o->outermostContour(1, all), 0);
    EXPECT_EQ(o->outermostContour(2, all), 2);
}

TEST(OutlinePick, ClicksOnPoints)
{
    auto o = threeContours();
    const QZAQCharMapping m = unitMapping();
    QZAQOutlineSelection r;
    // The start point of a closed contour picks its twin too; the anchor is
    // the lower index.
    int flags = 0x10 | 0x80;
    EXPECT_TRUE(o->pick(r, flags, dev(0, 0), dev(0, 0), 5, &m));
    EXPECT_EQ(indices(r), sel({0, 4}));
    EXPECT_EQ(r.anchorIndex(), 0);
    EXPECT_EQ(flags & 0x600, 0x600);
    // A replace click on a point of a multiple selection keeps it.
    QZAQOutlineSelection multi(1, 3, 1);
    o->setSelection(multi);
    flags = 0x10 | 0x80;
    o->pick(r, flags, dev(500, 500), dev(500, 500), 5, &m);
    EXPECT_EQ(indices(r), sel({1, 2, 3}));
    EXPECT_EQ(flags & 0x600, 0x600);
    EXPECT_EQ(r.anchorIndex(), 2);
    // Ctrl toggles the point off.
    flags = 0x20 | 0x80;
    o->pick(r, flags, dev(500, 500), dev(500, 500), 5, &m);
    EXPECT_EQ(indices(r), sel({1, 3}));
    EXPECT_EQ(flags & 0x400, 0);
    // Shift-click from an unselected anchor removes the run to the click.
    QZAQOutlineSelection s(1);
    s.addIndex(0);
    s.addIndex(1);
    s.addIndex(3);
    s.setAnchorIndex(2);
    o->setSelection(s);
    flags = 0x40 | 0x80;
    o->pick(r, flags, dev(0, 500), dev(0, 500), 5, &m);
    EXPECT_EQ(indices(r), sel({0, 1}));
    EXPECT_EQ(r.anchorIndex(), 3);
    // From a selected anchor the run is added.
    s.setAnchorIndex(1);
    o->setSelection(s);
    flags = 0x40 | 0x80;
    o->pick(r, flags, dev(100, 400), dev(100, 400), 5, &m);  // point 6 (counter)
    EXPECT_EQ(indices(r), sel({0, 1, 2, 3, 4, 5, 6, 9}));
    EXPECT_EQ(flags & 0x400, 0x400);
}

TEST(OutlinePick, RubberBands)
{
    auto o = threeContours();
    const QZAQCharMapping m = unitMapping();
    o->setSelection(QZAQOutlineSelection(10, 11, 1));
    QZAQOutlineSelection r;
    const QPointF e1 = dev(1000, 1000), e2 = dev(1100, 1100);  // empty space
    int flags = 0x20 | 0x100;
    EXPECT_FALSE(o->pick(r, flags, e1, e2, 1, &m));  // Ctrl over nothing: no change
    flags = 0x10 | 0x100;
    EXPECT_TRUE(o->pick(r, flags, e1, e2, 1, &m));
    EXPECT_FALSE(r.hasRanges());
    EXPECT_FALSE(r.hasAnchor());
    // Ctrl+Shift: symmetric difference with the points of the band.
    flags = 0x60 | 0x100;
    o->pick(r, flags, dev(590, -10), dev(710, 50), 1, &m);  // points 10, 11, 14
    EXPECT_EQ(indices(r), sel({14}));
    EXPECT_EQ(r.anchorIndex(), 14);
    // Shift: adds when none is selected, else removes them all.
    flags = 0x40 | 0x100;
    o->pick(r, flags, dev(590, 90), dev(710, 110), 1, &m);  // points 12, 13
    EXPECT_EQ(indices(r), sel({10, 11, 12, 13}));
    flags = 0x40 | 0x100;
    o->pick(r, flags, dev(590, -10), dev(710, 50), 1, &m);  // 10, 11, 14: some selected
    EXPECT_FALSE(r.hasRanges());
    EXPECT_FALSE(r.hasAnchor());
}

TEST(OutlinePick, ContourKinds)
{
    auto o = threeContours();
    const QZAQCharMapping m = unitMapping();
    // Kind 2 (contour groups): a click on the counter of a selected outer
    // contour picks the outer contour.
    QZAQOutlineSelection group(0, 4, 3);
    o->setSelection(group);
    QZAQOutlineSelection r;
    int flags = 2 | 0x10 | 0x80;
    o->pick(r, flags, dev(400, 100), dev(400, 100), 5, &m);  // point 8 of the counter
    EXPECT_EQ(indices(r), sel({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(r.mode(), 3);
    EXPECT_EQ(r.anchorIndex(), 0);
    EXPECT_EQ(flags & 0x600, 0x600);
    // Kind 1 from a point selection: the mode is restored afterwards.
    o->setSelection(QZAQOutlineSelection(1));
    flags = 1 | 0x10 | 0x80;
    o->pick(r, flags, dev(700, 100), dev(700, 100), 5, &m);
    EXPECT_EQ(indices(r), sel({10, 11, 12, 13, 14}));
    EXPECT_EQ(r.mode(), 1);
    EXPECT_EQ(r.anchorIndex(), 10);
    // A replace band in contour kind selects the whole contours it touches.
    flags = 1 | 0x10 | 0x100;
    o->pick(r, flags, dev(-10, -10), dev(10, 10), 1, &m);
    EXPECT_EQ(indices(r), sel({0, 1, 2, 3, 4}));
}

TEST(OutlinePick, CurrentPointOnTheCurve)
{
    auto o = threeContours();
    const QZAQCharMapping m = unitMapping();
    o->setSelection(QZAQOutlineSelection(1, 3, 1));
    QZAQOutlineSelection r;
    int flags = 0x18 | 0x80;  // Alt, no modifier
    EXPECT_TRUE(o->pick(r, flags, dev(250, 2), dev(250, 2), 5, &m));
    EXPECT_EQ(flags & 0x600, 0x600);
    EXPECT_FALSE(r.hasRanges());
    ASSERT_TRUE(r.hasCurrentPoint());
    EXPECT_EQ(r.currentPoint().point, 0);
    EXPECT_NEAR(r.currentPoint().x, 250, 1e-3);
    EXPECT_NEAR(r.currentPoint().y, 0, 1e-3);
    // A pick that only clears the current point still reports a change.
    o->setSelection(r);
    flags = 0x10 | 0x80;
    EXPECT_TRUE(o->pick(r, flags, dev(2000, 2000), dev(2000, 2000), 5, &m));
    EXPECT_FALSE(r.hasCurrentPoint());
    EXPECT_FALSE(r.hasRanges());
}

TEST(OutlineQueries, SelectAlongContours)
{
    // Open contour 0-3, closed contours 4-8 and 9-13.
    RecordHolder rec(makeRecord(
        2, concat({{{12, 0, 0}, {13, 10, 0}, {13, 20, 0}, {13, 30, 5}}, square(100, 0, 50),
                   square(300, 0, 50)})));
    struct Case {
        int a, b;
        std::vector<unsigned> expected;
    };
    const Case cases[] = {
        {1, 3, {1, 2, 3}},                // open contour, upwards
        {3, 1, {1, 2, 3}},                // and downwards
        {5, 7, {5, 6, 7}},                // inside a closed contour
        {4, 8, {4, 8}},                   // first to last: the closing pair only
        {4, 6, {4, 5, 6, 8}},             // from the first point: its twin too
        {5, 8, {4, 5, 6, 7, 8}},          // to the last point: the first too
        {7, 5, {4, 5, 7, 8}},             // backwards round through the closing point
        {8, 4, {4, 8}},                   // last back to first: the pair
        {6, 4, {4, 5, 6, 8}},             // back to the first point
        {2, 6, {2, 3, 4, 5, 6, 8}},       // across contours upwards
        {4, 11, {4, 8, 9, 10, 11, 13}},   // from a closed contour's first point
        {11, 2, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}},  // across contours downwards
        {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const Case &c : cases) {
        zaqselection<unsigned> out;
        QZAQOutline::selectAlongContours(rec.c, out, c.a, c.b);
        EXPECT_EQ(indices(out), c.expected) << c.a << " -> " << c.b;
    }
    zaqselection<unsigned> out;
    QZAQOutline::selectAlongContours(rec.c, out, -1, 99);
    EXPECT_FALSE(out.hasRanges());
}

TEST(OutlineQueries, SelectionBoxAndComponents)
{
    auto o = makeOutline(2, concat({square(100, 0, 200), square(400, 0, 100)}));
    // lsb 50: the left frame edge is 50; advance 600 puts the right edge at 650.
    o->setSelection(QZAQOutlineSelection(4));
    double x0, x1, y0, y1;
    o->selectionBox(&x0, &x1, &y0, &y1);
    EXPECT_DOUBLE_EQ(x0, 50);
    EXPECT_DOUBLE_EQ(x1, 650);
    o->setSelection(QZAQOutlineSelection(6, 7, 1));
    o->selectionBox(&x0, &x1, &y0, &y1);
    EXPECT_DOUBLE_EQ(x0, 500);
    EXPECT_DOUBLE_EQ(x1, 500);
    EXPECT_DOUBLE_EQ(y1, 100);
    QZAQOutlineParts parts;
    parts.append(QZAQOutlinePart{1, 0, 0, 0});
    parts.append(QZAQOutlinePart{2, 5, 0, 0});
    o->setParts(&parts);
    int first, last;
    EXPECT_TRUE(o->partRange(1, &first, &last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_FALSE(o->partRange(2, &first, &last));
    EXPECT_EQ(first, -1);
    bool clean = true;
    EXPECT_FALSE(o->partSelectionState(&clean));
    EXPECT_FALSE(clean);
    EXPECT_FALSE(o->canRemoveSelected());
    o->setSelection(QZAQOutlineSelection(5, 9, 1));
    EXPECT_TRUE(o->partSelectionState(&clean));
    EXPECT_TRUE(clean);
    EXPECT_TRUE(o->canRemoveSelected());
    double px, py;
    EXPECT_TRUE(o->partOrigin(1, &px, &py));
    EXPECT_EQ(px, 400);
    const QZAQCharMapping m = unitMapping();
    EXPECT_EQ(o->partAt(dev(500, 50), &m, 5), 1);
}
