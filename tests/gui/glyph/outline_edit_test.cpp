// Edit operations: the point under the cursor with its messages, transforms
// (identity, metrics carried along, section drags, stem-keeping scaling),
// and appending to and removing from composite outlines.

#include "glyph_test_util.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Fills an eight-byte block whose first four bytes hold its own length, 8, and attaches it to the
// outline. The ASSERT macros leave only this helper, so a calling test runs on after a failure
// here.
void setHints(QZAQOutline &o)
{
    // A plain byte array has alignment 1. The buffer is passed on as RwsHintCode *, hence the
    // explicit four-byte alignment.
    alignas(4) unsigned char code[8] = {};
    const uint32_t len = 8;
    std::memcpy(code, &len, 4);
    code[4] = 0x40;
    ASSERT_EQ(rws_char_set_instr(o.data(), reinterpret_cast<RwsHintCode *>(code)), 0);
    ASSERT_NE(o.hintData(), nullptr);
}

} // namespace

TEST(OutlineEdit, FailingRoutinesReportOnceWithTheirStatus)
{
    MessageCollector messages;
    auto empty = makeOutline(2, {});
    EXPECT_FALSE(empty->deletePoint(QPointF(1, 1)));
    EXPECT_FALSE(empty->shiftPoint(QPointF(1, 1), 0));
    // ASSERT rather than EXPECT, because the next lines index both entries. Two failed edits must
    // give exactly two lines, one each.
    ASSERT_EQ(messages.lines.size(), 2);
    EXPECT_EQ(messages.lines[0], "[ERROR] Delete point failed with error code 1.");
    EXPECT_EQ(messages.lines[1], "[ERROR] Shift point failed with error code 1.");
}

TEST(OutlineEdit, PointUnderTheCursor)
{
    for (int f : {1, 2, 4}) {
        auto o = makeOutline(f, square(0, 0, 500));
        // The cursor is ten units off the corner (500, 500) on both axes. That corner is point 2,
        // and it takes the cursor position itself, so its x becomes 510.
        EXPECT_TRUE(o->shiftPoint(QPointF(510, 490), 0)) << f;
        // The moved point (point 2) is the selection afterwards.
        EXPECT_EQ(indices(o->selection()), (std::vector<unsigned>{2})) << f;
        EXPECT_EQ(o->xCoordinates()[2], 510);
        EXPECT_TRUE(o->shiftPoint(QPointF(3, -4), 0));  // the start point with its twin
        EXPECT_EQ(indices(o->selection()), (std::vector<unsigned>{0, 4})) << f;
        EXPECT_EQ(o->xCoordinates()[4], 3);
        // The bottom edge now starts at (3, -4), so the cursor lies a few units off it. The new
        // point raises the count from 5 to 6, and the delete near the same place brings it back to
        // 5.
        EXPECT_TRUE(o->insertPoint(QPointF(250, 2), 0)) << f;
        EXPECT_EQ(o->pointCount(), 6) << f;
        EXPECT_TRUE(o->deletePoint(QPointF(250, 0))) << f;
        EXPECT_EQ(o->pointCount(), 5) << f;
        EXPECT_FALSE(o->selection().hasRanges());
    }
}

TEST(OutlineEdit, IdentityAndTranslationKeepHintsAndMetrics)
{
    auto o = makeOutline(2, square(100, 0, 200));
    // The hint code is attached first so that the identity case below can show that it survives.
    setHints(*o);
    o->setSelection(QZAQOutlineSelection(0, 4, 1));
    // An identity transform returns false even with all five points selected and the metrics
    // option set.
    EXPECT_FALSE(o->transformSelectedPoints(QTransform(), 0x20));
    EXPECT_NE(o->hintData(), nullptr);
    // Nothing selected, metrics carried along: no point moves, no metric changes.
    o->setSelection(QZAQOutlineSelection(1));
    // Read before the call, because the same accessors are compared with these values afterwards.
    const double adv = o->advanceWidth(), lsb = o->leftSideBearing(), vadv = o->advanceHeight();
    // True here does not mean that points moved. With option 0x20 the call succeeds on an empty
    // selection, while the same translation with option 0 returns false.
    EXPECT_TRUE(o->transformSelectedPoints(QTransform::fromTranslate(40, 30), 0x20));
    EXPECT_EQ(o->xCoordinates()[0], 100);
    EXPECT_DOUBLE_EQ(o->advanceWidth(), adv);
    EXPECT_DOUBLE_EQ(o->leftSideBearing(), lsb);
    EXPECT_DOUBLE_EQ(o->advanceHeight(), vadv);
    // Nothing selected and no option: nothing runs.
    EXPECT_FALSE(o->transformSelectedPoints(QTransform::fromTranslate(40, 30), 0));
}

TEST(OutlineEdit, ScalingWithMetricsDoublesTheSideBearings)
{
    // A negative bearing must scale like a positive one: 50 becomes 100 and -20 becomes -40.
    for (double lsb : {50.0, -20.0}) {
        RecordHolder r(makeRecord(2, square(100, 0, 200), 65, 0, 600, lsb));
        std::unique_ptr<QZAQOutline> o(QZAQOutline::create(r.c));
        o->setSelection(QZAQOutlineSelection(0, 4, 1));
        const double rsb = rws_char_rsb(o->data()), tsb = o->topSideBearing();
        const double bsb = rws_char_bsb(o->data());
        EXPECT_TRUE(o->transformSelectedPoints(QTransform::fromScale(2, 2), 0x20));
        EXPECT_NEAR(o->leftSideBearing(), 2 * lsb, 1e-3) << lsb;
        EXPECT_NEAR(rws_char_rsb(o->data()), 2 * rsb, 1e-3) << lsb;
        EXPECT_NEAR(o->topSideBearing(), 2 * tsb, 1e-3);
        EXPECT_NEAR(rws_char_bsb(o->data()), 2 * bsb, 1e-3);
        // Scaling is about the origin: point 2 starts at x = 100 + 200 = 300 and ends at 600.
        EXPECT_EQ(o->xCoordinates()[2], 600);
    }
}

TEST(OutlineEdit, DraggingTheCurrentPointNeedsACubicSection)
{
    const std::vector<Pt> curve = {{12, 0, 0}, {14, 0, 100}, {14, 100, 200}, {13, 200, 200},
                                   {13, 0, 0}};
    for (int f : {1, 4, 2}) {
        auto o = makeOutline(f, f == 2 ? curve : square(0, 0, 200));
        QZAQOutlineSelection s(1);
        // The selection has no ranges, only a current point, so any change to the outline must
        // come through that point.
        s.setCurrentPoint(point_ref{0, 0, 5, 50});
        o->setSelection(s);
        // A copy is needed because xCoordinates() points at the outline's own values. The x values
        // are enough, since the drag is purely horizontal.
        std::vector<float> before(o->xCoordinates(), o->xCoordinates() + o->pointCount());
        const bool ok = o->transformSelectedPoints(QTransform::fromTranslate(10, 0), 0);
        std::vector<float> after(o->xCoordinates(), o->xCoordinates() + o->pointCount());
        if (f == 2) {
            EXPECT_TRUE(ok);
            EXPECT_NE(before, after);
        } else {
            EXPECT_FALSE(ok) << f;
            EXPECT_EQ(before, after) << f;
        }
        // The smooth-shift option forbids the drag altogether.
        EXPECT_FALSE(o->transformSelectedPoints(QTransform::fromTranslate(10, 0), 0x01));
    }
}

TEST(OutlineEdit, StemKeepingScalingPutsTheScaledContourFirst)
{
    for (int f : {1, 2}) {
        auto o = makeOutline(f, concat({square(0, 0, 100), square(200, 0, 100),
                                        square(400, 0, 100)}));
        // Each square has five points, so the contours are 0 to 4, 5 to 9 and 10 to 14, and this
        // selects the middle one.
        o->setSelection(QZAQOutlineSelection(5, 9, 2));
        EXPECT_TRUE(o->transformSelectedPoints(QTransform::fromScale(2, 2), 0x02)) << f;
        EXPECT_EQ(o->pointCount(), 15);
        EXPECT_EQ(indices(o->selection()), (std::vector<unsigned>{0, 1, 2, 3, 4})) << f;
        // 200 * 2 = 400, which is also where the unscaled third contour starts. The selection
        // check above and the 0 at index 5 are what tell the two apart.
        EXPECT_EQ(o->xCoordinates()[0], 400) << f;   // old point 5 scaled
        EXPECT_EQ(o->xCoordinates()[5], 0) << f;     // then the first contour
        EXPECT_EQ(o->xCoordinates()[10], 400) << f;  // and the third
        EXPECT_EQ(o->contourCount(), 3);
    }
}

TEST(OutlineEdit, CompositeOutlinesKeepTheirComponentList)
{
    MessageCollector messages;
    auto composite = makeOutline(2, concat({square(0, 0, 100), square(200, 0, 100)}));
    QZAQOutlineParts parts;
    parts.setSource("base");
    parts.append(QZAQOutlinePart{1, 0, 0, 0});
    // The second field is the component's first point: 5, because the first square fills points 0
    // to 4.
    parts.append(QZAQOutlinePart{2, 5, 200, 0});
    composite->setParts(&parts);
    // A selection cutting through a component: nothing happens, silently.
    composite->setSelection(QZAQOutlineSelection(3, 6, 1));
    composite->removeSelected();
    EXPECT_EQ(composite->pointCount(), 10);
    EXPECT_EQ(composite->parts()->count(), 2);
    EXPECT_TRUE(messages.lines.isEmpty());
    // Appending a simple outline's points adds one entry at the old count.
    auto simple = makeOutline(2, square(500, 0, 50), 77);
    simple->setSelection(QZAQOutlineSelection(0, 4, 1));
    composite->appendSelected(simple.get());
    ASSERT_EQ(composite->parts()->count(), 3);
    // The new entry's key is the character number given to the simple outline, 77.
    EXPECT_EQ(composite->parts()->partAt(2).key, 77);
    EXPECT_EQ(composite->parts()->partAt(2).firstPoint, 10);
    EXPECT_GT(composite->pointCount(), 10);
    // Removing the whole first component renumbers the rest from 0.
    composite->setSelection(QZAQOutlineSelection(0, 4, 2));
    composite->removeSelected();
    ASSERT_EQ(composite->parts()->count(), 2);
    EXPECT_EQ(composite->parts()->partAt(0).key, 2);
    EXPECT_EQ(composite->parts()->partAt(0).firstPoint, 0);
    EXPECT_EQ(composite->parts()->partAt(1).firstPoint, 5);
    // The points must move together with the entries: the old second square, starting at x = 200,
    // now comes first.
    EXPECT_EQ(composite->xCoordinates()[0], 200);
    EXPECT_EQ(messages.count("[ERROR] "), 0);
}

TEST(OutlineEdit, AppendContoursAcrossForms)
{
    auto target = makeOutline(2, square(0, 0, 100));
    auto source = makeOutline(1, concat({square(0, 0, 1500), square(3000, 0, 1500)}));
    // Only point 5, the start of the source's second contour, is in the range, yet one whole
    // contour arrives and the target goes from one contour to two.
    source->setSelection(QZAQOutlineSelection(5, 5, 2));
    target->appendSelected(source.get());
    EXPECT_EQ(target->contourCount(), 2);
    // The target keeps its own record format although the source uses format 1.
    EXPECT_EQ(rws_char_outline_format(target->data()), 2);
    EXPECT_TRUE(target->selection().hasRanges());
    // The appended points become the selection, starting at the target's old point count, 5.
    EXPECT_EQ(target->selection().first(0), 5u);
}
