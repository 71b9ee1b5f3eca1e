// The outline selection and path values, the outline base class (factory,
// units per em, change bracket, copies) and the block and clipboard forms
// with their refusals.

#include "glyph_test_util.h"

#include "gui/nodetree/qzaqclipboard.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>

// ---- selection and path

TEST(OutlineSelection, ConstructionAlgebraAndEquality)
{
    QZAQOutlineSelection s(2);
    EXPECT_FALSE(s.hasAnchor());
    EXPECT_EQ(s.anchorIndex(), -1);
    EXPECT_FALSE(s.hasCurrentPoint());
    s.addRange(3, 7);
    s.setAnchorIndex(3);
    QZAQOutlineSelection copy(s);
    EXPECT_FALSE(copy.hasAnchor());  // a copy takes ranges and mode only
    QZAQOutlineSelection a(1), b(1);
    a.addRange(0, 4);
    b.addRange(0, 4);
    point_ref ref{2, 0, 10, 20};
    b.setCurrentPoint(ref);
    // The ranges and modes are equal, so the current point alone makes the two differ. Clearing it
    // makes them equal again.
    EXPECT_TRUE(a != b);
    b.clearCurrentPoint();
    EXPECT_TRUE(a == b);
    const QZAQOutlineSelection empty(1);
    // The complement of an empty selection is a single range from 0 to upperBound().
    const QZAQOutlineSelection all = ~empty;
    ASSERT_EQ(all.rangeCount(), 1u);
    EXPECT_EQ(all.first(0), 0u);
    EXPECT_EQ(all.last(0), empty.upperBound());
    QZAQOutlineSelection left(1, 5, 3);
    left.setAnchorIndex(2);
    // Ranges 1 to 5 and 4 to 9 overlap in 4 and 5. Mode and anchor come from the left operand, and
    // the anchor is not clipped: 2 stays although it lies outside the result.
    const QZAQOutlineSelection cut = left & QZAQOutlineSelection(4, 9, 1);
    EXPECT_EQ(indices(cut), (std::vector<unsigned>{4, 5}));
    EXPECT_EQ(cut.mode(), 3);
    EXPECT_EQ(cut.anchorIndex(), 2);
}

TEST(OutlineSelection, BlockForm)
{
    QZAQOutlineSelection s(3);
    s.addRange(1, 2);
    s.addRange(8, 9);
    s.setAnchorIndex(8);
    size_t len = 0;
    // A null buffer asks for the size. Two ranges of 8 bytes each plus 8 bytes for mode and anchor
    // make 24.
    s.serialize(nullptr, &len);
    ASSERT_EQ(len, 24u);
    std::vector<unsigned char> buf(len);
    size_t small = len - 1;
    // The length goes in as capacity and comes out as bytes written. One byte too few gives 0
    // rather than a partial block.
    s.serialize(buf.data(), &small);
    EXPECT_EQ(small, 0u);
    s.serialize(buf.data(), &len);
    ASSERT_EQ(len, 24u);
    // The receiver starts with mode 1, so the 3 checked below can only come from the block.
    QZAQOutlineSelection r(1);
    r.deserialize(buf.data(), &len);
    EXPECT_EQ(len, 24u);
    EXPECT_EQ(indices(r), (std::vector<unsigned>{1, 2, 8, 9}));
    EXPECT_EQ(r.mode(), 3);
    EXPECT_EQ(r.anchorIndex(), 8);
    // Eight bytes: no ranges, mode and anchor kept.
    const int32_t tail[2] = {4, 7};
    size_t eight = 8;
    r.deserialize(tail, &eight);
    EXPECT_EQ(eight, 8u);
    EXPECT_FALSE(r.hasRanges());
    EXPECT_EQ(r.mode(), 4);
    size_t seven = 7;
    // Seven bytes cannot hold mode and anchor, so nothing is consumed and mode 4 from the previous
    // read stays.
    r.deserialize(tail, &seven);
    EXPECT_EQ(seven, 0u);
    EXPECT_EQ(r.mode(), 4);
}

TEST(OutlinePath, FillRuleAndOpenPaths)
{
    QZAQOutlinePath p;
    p.setFillRule(Qt::WindingFill);
    QPainterPath open;
    open.moveTo(0, 0);
    open.lineTo(50, 50);
    p.addContour(open, false);
    // clear() drops the contours but keeps the fill rule, which is why the rule is read back after
    // it.
    p.clear();
    EXPECT_EQ(p.closedPath().fillRule(), Qt::WindingFill);
    p.addContour(open, false);
    QImage img(60, 60, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    // A black brush is passed in, yet the painter must be left with no brush.
    p.draw(&painter, QPen(Qt::NoPen), QBrush(Qt::black));
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    painter.end();
    EXPECT_EQ(img.pixel(40, 10), QColor(Qt::white).rgb());  // an open path is never filled
}

// ---- factory and accessors

TEST(Outline, FactoryByFormatAndUnitsPerEm)
{
    // Pairs each record format with the flavour the factory must choose and the units per em
    // expected when none are given.
    struct Case {
        int recordFormat, flavour, upem;
    };
    for (const Case c : {Case{2, QZAQOutline::BezierOutline, 1000},
                         Case{4, QZAQOutline::QuadraticSplineOutline, 2048},
                         Case{1, QZAQOutline::VardusOutline, 15000}}) {
        auto o = makeOutline(c.recordFormat, square(0, 0, 100));
        ASSERT_TRUE(o) << c.recordFormat;
        EXPECT_EQ(o->format(), c.flavour);
        EXPECT_EQ(o->unitsPerEm(), c.upem);
        EXPECT_EQ(o->pointCount(), 5);
        EXPECT_EQ(o->characterNumber(), 65);
        EXPECT_EQ(o->advanceWidth(), 600);
        EXPECT_EQ(o->topSideBearing(), 100);
        EXPECT_EQ(rws_char_outline_format(o->data()), c.recordFormat);
        // The Bezier form is available for every record format in the table, including the one
        // that is already format 2.
        EXPECT_EQ(rws_char_outline_format(o->bezierData()), 2);
        // A given body of 4096 replaces the default of each flavour.
        auto explicitBody = makeOutline(c.recordFormat, square(0, 0, 100), 65, 4096);
        EXPECT_EQ(explicitBody->unitsPerEm(), 4096);
    }
    for (int f : {0, 5}) {
        RecordHolder r(makeRecord(f, square(0, 0, 10)));
        EXPECT_EQ(QZAQOutline::create(r.c), nullptr) << f;
    }
    EXPECT_EQ(QZAQOutline::create(nullptr), nullptr);
    // A record without points still makes a valid outline, unlike a null record. It has no flag
    // array, so callers must expect null from pointSelectionFlags().
    auto empty = makeOutline(2, {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pointSelectionFlags(), nullptr);
    QZAQOutlineSelection s(2, 9, 3);
    s.setAnchorIndex(4);
    // Clipping against zero points removes the range 2 to 9, but mode 3 and anchor 4 are kept.
    empty->setSelection(s);
    EXPECT_FALSE(empty->selection().hasRanges());
    EXPECT_EQ(empty->selection().mode(), 3);
    EXPECT_EQ(empty->selection().anchorIndex(), 4);
}

TEST(Outline, SetSelectionClipsToThePoints)
{
    auto o = makeOutline(2, square(0, 0, 100));
    // The last point is 4, so the range 3 to 40 shrinks to 3 to 4.
    o->setSelection(QZAQOutlineSelection(3, 40, 1));
    EXPECT_EQ(indices(o->selection()), (std::vector<unsigned>{3, 4}));
    const int *flags = o->pointSelectionFlags();
    ASSERT_NE(flags, nullptr);
    // The flag array has one int for each point, here set for points 3 and 4 only.
    EXPECT_EQ(std::vector<int>(flags, flags + 5), (std::vector<int>{0, 0, 0, 1, 1}));
}

// A quadratic outline that counts its change notifications.
class CountingQSpline : public QZAQQSplineOutline {
public:
    CountingQSpline(RwsChar *r)
        : QZAQQSplineOutline(rws_char_npoints(r), rws_char_x(r), rws_char_y(r),
                             rws_char_types(r), nullptr, 65, 600, 50, 1000, 100, 2048)
    {
    }
    // Counts first, then calls the base version, which would otherwise not run because this
    // override replaces it.
    void outlineChanged() override
    {
        ++changes;
        QZAQQSplineOutline::outlineChanged();
    }
    // Ignores what is asked and returns the switch, so a test can make the same outline refuse its
    // next change.
    bool acceptChange(int, int, bool) override { return accept; }
    int changes = 0;
    bool accept = true;
};

// Converts a copy of the record to the Bezier form afresh and compares it with what bezierData()
// returns. Working on a duplicate leaves the outline's own record as it was.
static void expectBezierDataCurrent(const QZAQOutline &o)
{
    RwsChar *expected = rws_char_dup(o.data());
    rws_char_selection(expected, 4);
    ASSERT_EQ(rwb_qq_to_be(expected, o.unitsPerEm()), 0);
    EXPECT_EQ(rws_char_compare(expected, o.bezierData(), 1), 0);
    rws_char_free(&expected);
}

TEST(Outline, ChangeBracketRunsOutlineChangedOnce)
{
    const std::vector<Pt> pts = {{12, 0, 0},    {14, 100, 0},  {13, 100, 100},
                                 {14, 0, 100}, {13, 0, 0}};
    RecordHolder r(makeRecord(4, pts));
    CountingQSpline o(r.c);
    expectBezierDataCurrent(o);
    // Each edit opens one bracket and closes it once.
    o.setSelection(QZAQOutlineSelection(2, 2, 1));
    // Point 2 goes from (100, 100) to (130, 105), and the edit as a whole must notify once.
    EXPECT_TRUE(o.transformSelectedPoints(QTransform::fromTranslate(30, 5), 0));
    EXPECT_EQ(o.changes, 1);
    EXPECT_EQ(o.xCoordinates()[2], 130);
    expectBezierDataCurrent(o);
    // The selection travelled into the marks and back.
    EXPECT_EQ(indices(o.selection()), (std::vector<unsigned>{2}));
    // After the edit the selection is held by the outline alone: the record has no marks left.
    EXPECT_EQ(rws_char_selection(o.data(), 0), nullptr);
    EXPECT_TRUE(o.translate(-10, 7));
    EXPECT_EQ(o.changes, 2);
    expectBezierDataCurrent(o);
    // The translation by (-10, 7) has put point 3 at (-10, 107), the point nearest to this cursor.
    EXPECT_TRUE(o.shiftPoint(QPointF(0, 95), 0));
    EXPECT_EQ(o.changes, 3);
    expectBezierDataCurrent(o);
    // A refused bracket changes nothing and notifies nothing.
    o.accept = false;
    const float before = o.xCoordinates()[1];
    // The two edits answer a refusal differently: shiftPoint() still returns true, translate()
    // returns false. The unchanged counter and coordinate are the reliable sign that nothing
    // happened.
    EXPECT_TRUE(o.shiftPoint(QPointF(500, 500), 0));
    EXPECT_FALSE(o.translate(1, 1));
    EXPECT_EQ(o.changes, 3);
    EXPECT_EQ(o.xCoordinates()[1], before);
    // The capacity check refuses but still notifies.
    o.accept = true;
    // Acceptance is switched on again first, so this refusal comes from the size, 1 << 20 =
    // 1048576, and not from acceptChange(). The count goes from 3 to 4.
    EXPECT_FALSE(o.beginResize(1 << 20));
    EXPECT_EQ(o.changes, 4);
}

TEST(Outline, CloneKeepsEverythingButComponents)
{
    auto o = makeOutline(1, concat({square(0, 0, 1000), square(200, 200, 300, false)}));
    // Set before cloning so that the nonzero value read from the clone must have been carried
    // over.
    rws_char_set_autohint(o->data(), 1);
    QZAQOutlineParts parts;
    parts.setSource("/fonts/base.vdx");
    parts.append(QZAQOutlinePart{66, 0, 10, -5});
    // The original needs components here, or the null parts() of the clone would prove nothing.
    o->setParts(&parts);
    QZAQOutlineSelection s(5, 9, 2);
    s.setAnchorIndex(5);
    o->setSelection(s);
    std::unique_ptr<QZAQOutline> c(o->clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->format(), QZAQOutline::VardusOutline);
    EXPECT_EQ(rws_char_compare(c->data(), o->data(), 1), 0);
    EXPECT_NE(rws_char_autohint(c->data()), 0);
    EXPECT_TRUE(c->selection() == o->selection());
    EXPECT_EQ(c->parts(), nullptr);
}

// ---- block and clipboard

static std::vector<unsigned char> blockOf(const QZAQOutline &o)
{
    size_t len = 0;
    o.serialize(nullptr, &len);
    std::vector<unsigned char> buf(len);
    o.serialize(buf.data(), &len);
    EXPECT_EQ(len, buf.size());
    return buf;
}

TEST(OutlineBlock, RoundTripKeepsRecordSelectionAndComponents)
{
    for (int f : {1, 2, 4}) {
        auto o = makeOutline(f, concat({square(0, 0, 500), square(100, 100, 200, false)}), 70,
                             f == 2 ? 1000 : 0);
        QZAQOutlineParts parts;
        parts.setSource("fonts/parts.vdx");
        parts.append(QZAQOutlinePart{300, 0, 0, 0});
        parts.append(QZAQOutlinePart{301, 5, 100, 100});
        o->setParts(&parts);
        QZAQOutlineSelection s(5, 9, 3);
        s.setAnchorIndex(6);
        o->setSelection(s);
        const std::vector<unsigned char> block = blockOf(*o);
        size_t len = block.size();
        // fromBlock() needs no existing outline and picks the flavour from the block. The length
        // comes back as the bytes consumed, here the whole block.
        std::unique_ptr<QZAQOutline> made(QZAQOutline::fromBlock(block.data(), &len));
        ASSERT_TRUE(made) << f;
        EXPECT_EQ(len, block.size());
        EXPECT_EQ(made->format(), o->format());
        EXPECT_EQ(rws_char_compare(made->data(), o->data(), 1), 0);
        EXPECT_TRUE(made->selection() == o->selection());
        ASSERT_TRUE(made->parts());
        EXPECT_EQ(made->parts()->source(), "fonts/parts.vdx");
        EXPECT_EQ(made->parts()->partAt(1).firstPoint, 5);
        // Into an outline of another body: the units per em stay the receiver's.
        auto other = makeOutline(f, square(0, 0, 10), 1, 777);
        len = block.size();
        other->deserialize(block.data(), &len);
        EXPECT_EQ(len, block.size());
        EXPECT_EQ(other->unitsPerEm(), 777);
        EXPECT_EQ(other->pointCount(), 10);
        EXPECT_EQ(other->characterNumber(), 70);
        EXPECT_EQ(other->selection().anchorIndex(), 6);
        ASSERT_TRUE(other->parts());
        EXPECT_EQ(other->parts()->count(), 2);
    }
}

TEST(OutlineBlock, ShortAndInconsistentBlocksChangeNothing)
{
    auto o = makeOutline(2, square(0, 0, 500));
    o->setSelection(QZAQOutlineSelection(1, 2, 1));
    const std::vector<unsigned char> block = blockOf(*o);
    size_t small = block.size() - 1;
    std::vector<unsigned char> buf(block.size());
    o->serialize(buf.data(), &small);
    EXPECT_EQ(small, 0u);
    auto target = makeOutline(2, square(7, 7, 70), 3);
    // Taken before the refused reads. The single comparison after them then covers every attempt
    // at once.
    RwsChar *before = rws_char_dup(target->data());
    // Every shorter prefix is refused whole, as is a block whose selection
    // length does not hold whole ranges.
    for (size_t cut = 0; cut < block.size(); ++cut) {
        size_t len = cut;
        target->deserialize(block.data(), &len);
        ASSERT_EQ(len, 0u) << cut;
        // The call above has overwritten the length with 0, so it must be set again for the second
        // reader.
        len = cut;
        EXPECT_EQ(QZAQOutline::fromBlock(block.data(), &len), nullptr);
        EXPECT_EQ(len, 0u);
    }
    // A selection block one byte longer than whole ranges and its tail.
    std::vector<unsigned char> bad = block;
    // The block starts with an 8-byte record length r and the record, followed by an 8-byte
    // selection length s and the selection. memcpy is used because the offset 8 + r need not be
    // aligned.
    uint64_t r, s;
    std::memcpy(&r, bad.data(), 8);
    std::memcpy(&s, bad.data() + 8 + r, 8);
    // The byte goes in right after the selection. One range and its tail take 16 bytes, so s
    // becomes 17. Since s is raised to match, the total stays consistent and only the odd
    // selection length is left as a reason to refuse.
    bad.insert(bad.begin() + long(16 + r + s), 0);
    s += 1;
    std::memcpy(bad.data() + 8 + r, &s, 8);
    size_t len = bad.size();
    target->deserialize(bad.data(), &len);
    EXPECT_EQ(len, 0u);
    len = bad.size();
    EXPECT_EQ(QZAQOutline::fromBlock(bad.data(), &len), nullptr);
    // A record length near 2^64 must not wrap the length checks.
    std::vector<unsigned char> huge = block;
    // This is 2^64 - 5. Adding the 8 bytes of the length field would wrap to 3, which looks as if
    // it fitted in the block.
    const uint64_t big = ~uint64_t(0) - 4;
    std::memcpy(huge.data(), &big, 8);
    len = huge.size();
    target->deserialize(huge.data(), &len);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(rws_char_compare(before, target->data(), 1), 0);
    EXPECT_EQ(target->characterNumber(), 3);
    rws_char_free(&before);
    // A block of another record form is refused by the flavour.
    auto quad = makeOutline(4, square(0, 0, 50));
    len = block.size();
    quad->deserialize(block.data(), &len);
    EXPECT_EQ(len, 0u);
}

TEST(OutlineParts, BlockLengths)
{
    QZAQOutlineParts p;
    unsigned char seven[7] = {};
    size_t len = 7;
    // Seven bytes are too few for the 8-byte source length, so nothing is consumed.
    p.deserialize(seven, &len);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(p.count(), 0);
    const char name[] = "src";
    // An 8-byte source length, 3 bytes of source, then 40 bytes for entries of 16 bytes each. Two
    // entries fit and the last 8 bytes are left over, so 43 of the 51 bytes are consumed.
    std::vector<unsigned char> block(8 + 3 + 40, 0);
    block[0] = 3;
    std::memcpy(block.data() + 8, name, 3);
    len = block.size();
    p.deserialize(block.data(), &len);
    EXPECT_EQ(len, 8u + 3 + 32);
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(p.source(), "src");
    // An index past the last entry gives an entry with key -1.
    EXPECT_EQ(p.partAt(5).key, -1);
    // A source length past the block consumes nothing.
    block[0] = 200;
    len = block.size();
    p.deserialize(block.data(), &len);
    EXPECT_EQ(len, 0u);
}

TEST(OutlineClipboard, FormatsRoundTripAndPasteRules)
{
    auto cubic = makeOutline(2, square(0, 0, 500));
    auto quad = makeOutline(4, square(0, 0, 500));
    // An outline accepts the names of all three flavours, not just its own.
    for (const char *name : {"BezierOutline", "VardusOutline", "QuadraticSplineOutline"}) {
        EXPECT_TRUE(cubic->acceptsFormat(name));
        EXPECT_TRUE(quad->acceptsFormat(name));
    }
    for (const char *name : {"UnknownOutline", "NoOutline", "ScImage"})
        EXPECT_FALSE(quad->acceptsFormat(name));
    EXPECT_FALSE(quad->acceptsFormat(nullptr));

    QZAQClipboard clip;
    // Nothing has been put on the clipboard yet, so there is nothing to paste.
    EXPECT_FALSE(cubic->canPaste(&clip));
    quad->setSelection(QZAQOutlineSelection(0, 4, 2));
    const int size = quad->toClipboard(&clip);
    ASSERT_GT(size, 0);
    EXPECT_STREQ(clip.formatName(0), "QuadraticSplineOutline");
    std::unique_ptr<QZAQOutline> back(QZAQOutline::fromClipboard(&clip));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format(), QZAQOutline::QuadraticSplineOutline);
    EXPECT_EQ(rws_char_compare(back->data(), quad->data(), 1), 0);
    // Without components the cubic outline takes the quadratic entry. The same entry is refused
    // below once cubic has a component list.
    EXPECT_TRUE(cubic->canPaste(&clip));

    // A composite outline takes only whole components of the same source.
    QZAQOutlineParts parts;
    parts.setSource("base");
    parts.append(QZAQOutlinePart{1, 0, 0, 0});
    cubic->setParts(&parts);
    EXPECT_FALSE(cubic->canPaste(&clip));  // the entry has no components
    auto composite = makeOutline(2, concat({square(0, 0, 100), square(200, 0, 100)}));
    QZAQOutlineParts two;
    two.setSource("base");
    two.append(QZAQOutlinePart{1, 0, 0, 0});
    two.append(QZAQOutlinePart{2, 5, 0, 0});
    composite->setParts(&two);
    // Points 5 to 9 are exactly the second component, and the source "base" matches that of cubic.
    composite->setSelection(QZAQOutlineSelection(5, 9, 2));
    // The clipboard entry must be written again after each change of selection or components,
    // because canPaste() judges the entry and not the composite outline.
    composite->toClipboard(&clip);
    EXPECT_TRUE(cubic->canPaste(&clip));
    composite->setSelection(QZAQOutlineSelection(3, 7, 1));
    composite->toClipboard(&clip);
    EXPECT_FALSE(cubic->canPaste(&clip));  // cuts through both components
    // The same whole component is selected again, so the different source name is the only reason
    // left for the refusal.
    two.setSource("other");
    composite->setParts(&two);
    composite->setSelection(QZAQOutlineSelection(5, 9, 2));
    composite->toClipboard(&clip);
    EXPECT_FALSE(cubic->canPaste(&clip));
}
