// The routines that work on character objects and fonts: the transform
// reference point, the glyph generator's category set-ups, glyph tests and
// code lists, the compatibility colour and the cell layout of compared
// characters.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "editalgo/editalgo.h"
#include "fontstore/fontstore.h"
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

#include "gui/fontfiles/qzaqbatchmetrics.h"
#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/character/qzaqcharactercompare.h"
#include "gui/glyph/character/qzaqglyphgenroutines.h"
#include "gui/glyph/character/qzaqtransformreference.h"
#include "gui/glyph/qzaqoutline.h"

namespace {

// Runs the character, glyph generator and comparison routines against a font held in memory, so
// that expected numbers follow from plain squares and fixed metrics. The fixture gives the font
// three outlines, and place() ties a character to one of them through a mapping that puts glyph
// point (x, y) at device point (100 + x, 500 - y). Tests that need an empty or failing glyph add
// it to the fixture's font before calling the routine. Two helpers build code lists from number
// pairs and turn them back into pairs for comparison.
struct Pt {
    int16_t kind;
    float x, y;
};

// A font whose glyph i (number 65 + i) has the outline given for it, with
// left side bearing 50 and right side bearing 30 around the box 50..150,
// 0..100.
class OutlineFont : public QZAQffFile, public QZAQffFont {
public:
    OutlineFont() : QZAQffFile(QStringLiteral("/nowhere/r.otf"), 1u) { setFileType(13); }
    int fontFlags(int) override { return 0x2; }
    int glyphIndex(const ZAQGid &id, int) override
    {
        // Glyph numbers start at 65 and the maps at 0: glyph 66 is index 1, while glyph 90 becomes
        // 25, is in neither map and gives -1. An unloadable glyph counts as present, which lets a
        // test tell a failing glyph from a missing one.
        if (id.kind() != UCLNumType)
            return -1;
        const int cid = id.number() - 65;
        return outlines.count(cid) || unloadable.count(cid) ? cid : -1;
    }
    bool fontMetrics(int fid, double *upm, double *xMin, double *yMin, double *xMax,
                     double *yMax, double *asc, double *desc, double *ta, double *td, double *wa,
                     double *wd, int *flags) override
    {
        const bool ok = QZAQffFont::fontMetrics(fid, upm, xMin, yMin, xMax, yMax, asc, desc, ta,
                                                td, wa, wd, flags);
        if (upm)
            *upm = 1000;
        return ok;
    }
    bool glyphMetrics(int, int cid, int, double *lsb, double *rsb, double *tsb, double *bsb,
                      double *xMin, double *yMin, double *xMax, double *yMax) override
    {
        *lsb = 50;
        *rsb = 30;
        *tsb = 0;
        *bsb = 0;
        *xMin = 50;
        *yMin = 0;
        *xMax = 150;
        *yMax = 100 + cid;
        // The top is 100 plus the index, so that a test can see which glyph was measured: 101 for
        // glyph 66. For an unloadable glyph the outputs are already filled when false is returned,
        // so a caller has to look at the result and not at the values.
        return !unloadable.count(cid);
    }
    QZAQOutline *glyphOutline(int, int cid, int, int, double, double, int) override
    {
        auto it = outlines.find(cid);
        // Null means that the outline cannot be loaded. A glyph listed with no points is
        // different: it gets an outline object that is empty.
        if (it == outlines.end())
            return nullptr;
        std::vector<int16_t> k;
        std::vector<float> x, y;
        for (const Pt &p : it->second) {
            k.push_back(p.kind);
            x.push_back(p.x);
            y.push_back(p.y);
        }
        RwsChar *r = rws_char_new();
        // An empty vector may return a null data pointer, so the points are set only if there are
        // some.
        if (!k.empty())
            rws_char_set_points(r, int(k.size()), k.data(), x.data(), y.data());
        // The 180 is the advance: 50 left bearing, 100 box width and 30 right bearing. It is the
        // same for all glyphs, also for the square that is just 40 wide.
        rws_char_set_metrics(r, 65 + cid, 180, 50, 1000, 100);
        rws_char_set_body(r, 1000);
        rws_char_set_outline_format(r, RWS_FORMAT_CUBIC);
        QZAQOutline *o = QZAQOutline::create(r);
        // The temporary character is released as soon as the outline has been created from it; the
        // caller receives the outline.
        rws_char_free(&r);
        return o;
    }
    // Keyed by the index counted from 0, not by the glyph number.
    std::map<int, std::vector<Pt>> outlines;
    std::set<int> unloadable;  // in the font, but no outline and no metrics
};

// A code list of (code, glyph number) pairs, sorted by code.
ZAQCodeGidList numberList(const std::vector<std::pair<uint32_t, uint32_t>> &pairs)
{
    ZAQCodeGidList list;
    // The raw list may be changed between beginEdit() and endEdit(). It is resized to the exact
    // number of pairs first, so the loop takes one entry for each pair, and the types and the
    // valid flag are then set for the list as a whole. Sorting comes after the edit has ended,
    // which is why callers may pass their pairs in any order.
    UCL *ucl = list.beginEdit();
    EXPECT_EQ(uclResizeRewind(ucl, uint32_t(pairs.size())), UCL_OK);
    for (const auto &p : pairs) {
        UCLEntry *e = uclNext(ucl);
        uclValueSetNumber(uclEntryCode(e), p.first);
        uclGlyphValueSetNumber(uclEntryGlyph(e), p.second);
    }
    uclSetCodeType(ucl, UCLNumType, 4);
    uclSetGlyphType(ucl, UCLNumType, 4);
    uclSetFlags(ucl, UCL_VALID, 1);
    list.endEdit();
    list.sort(0);
    return list;
}

std::vector<std::pair<int64_t, int64_t>> rows(const ZAQCodeGidList &list)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    for (int i = 0; i < list.count(); ++i) {
        const UclCode code = list.codeAt(i);
        // An entry whose code is not a number is reported as -1, so entries without a code can be
        // compared like the others.
        out.emplace_back(code.kind() == UCLNumType ? int64_t(code.number()) : -1,
                         list.glyphAt(i).number());
    }
    return out;
}

std::vector<Pt> square(float x0, float s)
{
    // Five points, the last repeating the first to close the contour. The leading kind 12 begins a
    // contour, so two squares joined in one vector form two contours.
    return {{12, x0, 0}, {13, x0 + s, 0}, {13, x0 + s, s}, {13, x0, s}, {13, x0, 0}};
}

// One glyph unit is one device unit, y up, baseline at 500, origin x at 100.
QZAQCharMapping unitMapping()
{
    QZAQCharMapping m;
    // The negative y scale turns glyph y upwards in a device whose y grows downwards: glyph (150,
    // 100) lands at (250, 400).
    m.setResolution(1, 1).setScale(1, -1).setOffset(100, 500);
    return m;
}

class CharacterRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Glyphs 65 and 67 have the same structure in different sizes, while glyph 66 has a second
        // contour inside the first. The compatibility test relies on this.
        font.outlines[0] = square(50, 100);
        std::vector<Pt> two = square(50, 100);
        for (const Pt &p : square(60, 20))
            two.push_back(p);
        font.outlines[1] = two;
        font.outlines[2] = square(50, 40);
    }
    // A character of glyph 65 + index with the unit mapping.
    void place(QZAQffCharacter &ch, int index)
    {
        ch.setFontInfo(&font, 0);
        ch.setGid(65 + index);
        ch.setMapping(unitMapping());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(ch.outline(), nullptr);
    }
    OutlineFont font;
};

TEST_F(CharacterRoutines, TransformReferencePoint)
{
    // Kind 3 returns this point unchanged, but without a character even that kind gives (0, 0).
    const QPointF given(7, 9);
    for (int kind : {-1, 0, 1, 2, 3, 4})
        EXPECT_EQ(transformReferencePoint(kind, nullptr, given), QPointF(0, 0)) << kind;
    QZAQffCharacter ch;
    place(ch, 0);
    // With the glyph origin at 0, the expected 100 for kind 0 is purely the x offset of the
    // mapping.
    ASSERT_EQ(ch.originX(), 0);
    EXPECT_EQ(transformReferencePoint(0, &ch, given), QPointF(100, 0));
    EXPECT_EQ(transformReferencePoint(1, &ch, given), ch.deviceEmRect().center());
    EXPECT_EQ(transformReferencePoint(3, &ch, given), given);
    EXPECT_EQ(transformReferencePoint(4, &ch, given), QPointF(0, 0));
    EXPECT_EQ(transformReferencePoint(-1, &ch, given), QPointF(0, 0));
    // A selection of the square's points: the centre of its box, in device
    // coordinates.
    ch.outline()->setSelection(QZAQOutlineSelection(0, 4, 1));
    // The selected box runs from 50 to 150 and from 0 to 100, so its centre is glyph (100, 50):
    // 100 + 100 = 200 and 500 - 50 = 450.
    EXPECT_EQ(transformReferencePoint(2, &ch, given), QPointF(200, 450));
}

TEST_F(CharacterRoutines, CategoryTransforms)
{
    GlyphGenParameter param;
    initGlyphGenParameter(param);
    // Set by hand so that the shift of 250 in the category 12 case can be traced to this field.
    param.denominatorShiftY = 250;
    QZAQffCharacter ch;
    place(ch, 0);
    // The scale works about the device origin of the mapping, glyph (-100,
    // 500); the shift follows in glyph units.
    struct Case {
        int category;
        double fx, fy, shift;
    };
    const Case cases[] = {
        {4, 0.5, 0.45, -1500},
        {7, 0.81, 0.78, 0},
        {12, 0.63, 0.59, 250},
    };
    for (const Case &c : cases) {
        QTransform t;
        int mode = 0;
        ASSERT_TRUE(categoryTransform(t, mode, &ch, param, c.category)) << c.category;
        EXPECT_EQ(mode, 32);
        for (const QPointF &p : {QPointF(0, 0), QPointF(150, 100), QPointF(-100, 500)}) {
            // The factors are narrowed to float to match the transform within 1e-9. As a double,
            // 0.45 differs from its float by about 1.2e-8, which over a distance of 500 is already
            // 6e-6.
            const float fx = static_cast<float>(c.fx), fy = static_cast<float>(c.fy);
            // For category 4, point (0, 0) goes to x = -100 + 100 * 0.5 = -50 and y = 500 - 500 *
            // 0.45 - 1500 = -1225. The third point, (-100, 500), is the fixed point of the scale,
            // so it moves by the shift alone.
            const QPointF expected(-100 + (p.x() + 100) * fx, 500 + (p.y() - 500) * fy + c.shift);
            const QPointF got = t.map(p);
            EXPECT_NEAR(got.x(), expected.x(), 1e-9) << c.category;
            EXPECT_NEAR(got.y(), expected.y(), 1e-9) << c.category;
        }
    }
    // Other categories, no character or a mapping without scale: nothing.
    const QTransform marker(2, 0, 0, 3, 4, 5);
    for (int category : {-1, 0, 1, 2, 3, 6, 8, 10, 11, 13}) {
        QTransform t = marker;
        int mode = 5;
        EXPECT_FALSE(categoryTransform(t, mode, &ch, param, category)) << category;
        EXPECT_EQ(t, marker);
        EXPECT_EQ(mode, 5);
    }
    QTransform t = marker;
    int mode = 5;
    EXPECT_FALSE(categoryTransform(t, mode, nullptr, param, 4));
    QZAQCharMapping flat = unitMapping();
    // One zero scale factor is enough for a refusal, since such a mapping cannot be inverted.
    flat.setScale(0, -1);
    ch.setMapping(flat);
    EXPECT_FALSE(categoryTransform(t, mode, &ch, param, 7));
    EXPECT_EQ(t, marker);
    EXPECT_EQ(mode, 5);
}

TEST_F(CharacterRoutines, BatchMetricsForMonospacedCategories)
{
    GlyphGenParameter param;
    initGlyphGenParameter(param);
    struct Case {
        int category;
        uint32_t layout;
        bool set;
        double width;
    };
    // Category 2 reacts to the fractions flag and category 6 to the roman flag; with the flags
    // swapped, neither sets anything.
    const Case cases[] = {
        {2, kGenFractionsMonospaced, true, 12000},
        {6, kGenRomanMonospaced, true, 15000},
        {2, kGenRomanMonospaced, false, 0},
        {6, kGenFractionsMonospaced, false, 0},
        {2, 0, false, 0},
        {4, 3, false, 0},
        {12, 3, false, 0},
    };
    for (const Case &c : cases) {
        param.layout = c.layout;
        BatchMetricsParameter metrics;
        initBatchMetricsParameter(metrics);
        // A marker for the width. In the cases that set nothing it must survive, and mode must
        // keep the 49 from the initialisation.
        metrics.twid = 777;
        EXPECT_EQ(setBatchMetricsForCategory(metrics, param, c.category), c.set) << c.category;
        EXPECT_EQ(metrics.mode, c.set ? 4u : 49u) << c.category;
        EXPECT_EQ(metrics.twid, c.set ? c.width : 777) << c.category;
    }
}

TEST_F(CharacterRoutines, GlyphStatusFlags)
{
    font.outlines[3] = {};   // glyph 68: an empty outline
    font.unloadable.insert(4);  // glyph 69: present, but its outline fails
    const std::set<ZAQGid> selection = {ZAQGid(65), ZAQGid(68)};
    struct Case {
        int glyph;
        bool check;
        const std::set<ZAQGid> *selection;
        int flags;
    };
    // A glyph in the font has at least 1, and one left out of a given selection stays at 1, as 66
    // does. Otherwise the result is 7, unless the check is on and the outline loads without
    // points, which gives 3 for glyph 68. Glyph 69 keeps 7 under the check because its outline
    // fails to load and so is not known to be empty.
    const Case cases[] = {
        {65, true, nullptr, 7},     {65, true, &selection, 7},  {66, true, &selection, 1},
        {66, false, &selection, 1}, {66, false, nullptr, 7},    {68, true, nullptr, 3},
        {68, false, &selection, 7}, {69, true, nullptr, 7},     {70, false, nullptr, 0},
        {70, true, &selection, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(glyphStatusFlags(&font, 0, ZAQGid(c.glyph), c.check, c.selection), c.flags)
            << c.glyph;
    EXPECT_EQ(glyphStatusFlags(&font, 0, ZAQGid(), false, nullptr), 0);
    EXPECT_EQ(glyphStatusFlags(nullptr, 0, ZAQGid(65), false, nullptr), 0);
}

TEST_F(CharacterRoutines, LetterTop)
{
    font.unloadable.insert(4);
    // x -> glyph 66 (top 101), H -> glyph 69 (no metrics), Z -> glyph 90
    // (not in the font).
    const ZAQCodeGidList codes = numberList({{120, 66}, {72, 69}, {90, 90}});
    struct Case {
        uint32_t code;
        double top;
        bool ok;
    };
    // The three failures differ: code 72 leads to a glyph without metrics, 90 to a glyph the font
    // lacks, and 65 is not in the code list.
    const Case cases[] = {{120, 101, true}, {72, 0, false}, {90, 0, false}, {65, 0, false}};
    for (const Case &c : cases) {
        UclCode code;
        code.setNumber(c.code);
        // Starting from the opposite of the expected result proves that the function writes ok in
        // both outcomes.
        bool ok = !c.ok;
        EXPECT_EQ(letterTop(&font, 0, codes, code, &ok), c.top) << c.code;
        EXPECT_EQ(ok, c.ok) << c.code;
    }
    UclCode x;
    x.setNumber(120);
    bool ok = true;
    EXPECT_EQ(letterTop(nullptr, 0, codes, x, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(letterTop(&font, 0, codes, x, nullptr), 101);
}

TEST(GlyphCodeList, OneEntryPerGlyphWithItsSmallestCode)
{
    // Glyph 65 has codes 65 and 66, given in the wrong order, so the smaller one must win. Code
    // 200 belongs to glyph 9, which is not in the wanted set and is dropped.
    const ZAQCodeGidList source = numberList({{66, 65}, {65, 65}, {67, 66}, {200, 9}});
    // The old entry must disappear, as the result is replaced and not extended.
    ZAQCodeGidList result = numberList({{1, 1}});
    const std::set<ZAQGid> glyphs = {ZAQGid(66), ZAQGid(64), ZAQGid(65)};
    EXPECT_EQ(&buildGlyphCodeList(result, glyphs, source), &result);
    // Glyph 64 has no code in the source, yet it still gets an entry, without a code type and
    // sorted ahead of those with codes.
    EXPECT_EQ(rows(result), (std::vector<std::pair<int64_t, int64_t>>{{-1, 64}, {65, 65}, {67, 66}}));
    EXPECT_TRUE(result.isValid());
    EXPECT_EQ(result.codeAt(0).kind(), uint32_t(UCLNoType));
    // The source is left as it was.
    EXPECT_EQ(rows(source), (std::vector<std::pair<int64_t, int64_t>>{
                                {65, 65}, {66, 65}, {67, 66}, {200, 9}}));
    buildGlyphCodeList(result, {}, source);
    EXPECT_EQ(result.count(), 0);
    EXPECT_TRUE(result.isValid());
    // With no source codes at all, the glyphs remain and follow in the order of their numbers.
    buildGlyphCodeList(result, glyphs, ZAQCodeGidList());
    EXPECT_EQ(rows(result), (std::vector<std::pair<int64_t, int64_t>>{{-1, 64}, {-1, 65}, {-1, 66}}));
}

TEST_F(CharacterRoutines, CompatibilityColor)
{
    QZAQffCharacter square1, square2, twoContours, noOutline;
    place(square1, 0);
    place(square2, 2);
    place(twoContours, 1);
    EXPECT_EQ(compatibilityColor(&square1, &square2), QColor(Qt::green));
    EXPECT_EQ(rws_char_selection(square1.outline()->data(), 0), nullptr);  // marks freed
    // Red stands for outlines whose structures do not match, here one contour against two, and the
    // order of the arguments makes no difference.
    EXPECT_EQ(compatibilityColor(&square1, &twoContours), QColor(Qt::red));
    EXPECT_EQ(rws_char_selection(square1.outline()->data(), 0), nullptr);
    EXPECT_EQ(compatibilityColor(&twoContours, &square1), QColor(Qt::red));
    // Black means that there is nothing to compare: the same character twice, a null pointer on
    // either side or a character without an outline.
    EXPECT_EQ(compatibilityColor(&square1, &square1), QColor(Qt::black));
    EXPECT_EQ(compatibilityColor(&square1, nullptr), QColor(Qt::black));
    EXPECT_EQ(compatibilityColor(nullptr, &square1), QColor(Qt::black));
    EXPECT_EQ(noOutline.outline(), nullptr);
    EXPECT_EQ(compatibilityColor(&square1, &noOutline), QColor(Qt::black));
}

TEST_F(CharacterRoutines, CompareCellLayout)
{
    QZAQffCharacter ch;
    place(ch, 0);
    // Device x: origin 100, advance 280, ink 150..250; span 180 + 24 = 204.
    struct Case {
        int count;
        double u, v, width;
    };
    // The width per cell is w = 432 / count, and v follows 60 - w / 2: -156, -48 and -12 for
    // counts 1, 2 and 3. Where w is smaller than the span, width grows to 204 and u moves by half
    // the difference, -100 + 30 = -70. Count 9 gives the same as 3, so w does not shrink below
    // 144; with w = 48, u would be -22.
    const Case cases[] = {
        {1, -100, -156, 432},   // w = 432 holds the span
        {0, -100, -156, 432},   // no count counts as one
        {2, -100, -48, 216},    // w = 216
        {3, -70, -12, 204},     // w = 144: the span, 60 wider
        {9, -70, -12, 204},
    };
    for (const Case &c : cases) {
        double u = 0, v = 0, width = -1;
        compareCellLayout(&ch, c.count, u, v, width);
        EXPECT_DOUBLE_EQ(u, c.u) << c.count;
        EXPECT_DOUBLE_EQ(v, c.v) << c.count;
        EXPECT_DOUBLE_EQ(width, c.width) << c.count;
    }
    // Without a character the three outputs keep the caller's values, so they need sensible values
    // before the call.
    double u = 1, v = 2, width = 3;
    compareCellLayout(nullptr, 1, u, v, width);
    EXPECT_EQ(u, 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(width, 3);
}

} // namespace
