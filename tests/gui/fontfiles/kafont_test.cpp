// KA element fonts: loading, the node classes, the composed outlines over an
// element font, taking back edited outlines, reverting, the element-font
// link, saving and autosave.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "test_font.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "gui/fontfiles/qzaqffkafont.h"
#include "gui/fontfiles/qzaqffkafontnodes.h"
#include "gui/fontfiles/qzaqffvdxnodedict.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"

namespace {

// Opening for writing empties an existing file, so a test can call this again for the same path.
// The file is closed on return, and a font built next reads the whole text.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text);
    return true;
}

QByteArray readText(const QString &path)
{
    QFile in(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which would give an
    // empty array too.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

struct Pt {
    float x, y;
};

// The element glyphs of the tests: (classification, version) and the one
// closed contour that the test writes into the element font.
struct ElementGlyph {
    // Together they make the glyph's number: 1 and 2 give 1 * 65536 + 2 = 0x10002, the key that
    // the composed outlines carry.
    int classification, version;
    std::vector<Pt> contour;
};

// The leftmost points lie at x = 0 and x = 10. The second is not 0 on purpose of the checks: a
// mix-up of a contour's left edge with its origin shows there.
const std::vector<ElementGlyph> kElements = {
    {1, 2, {{0, 0}, {100, 0}, {100, 200}, {0, 200}}},
    {3, 4, {{10, 10}, {60, 10}, {35, 90}}},
};

// An element font of the block format "ii" holding the element glyphs: the
// glyph of (c, v) is numbered c * 65536 + v. Their origins lie at x = 0, the
// second glyph's at x = secondOrigin.
std::unique_ptr<QZAQffZAQFont> makeElementFont(const QString &path, float secondOrigin = 0)
{
    // Works in two passes. The first collects the glyph numbers, from which addMissingGlyphs
    // creates the glyphs; the second fetches each new glyph's outline, draws the contour into it
    // and stores it back. The glyphs have to exist before an outline can be asked for. The result
    // is null if one outline is missing, so the tests check it before use.
    std::unique_ptr<QZAQffZAQFont> font(new QZAQffZAQFont(path, 0));
    ZAQCodeGidList codes;
    UCL *list = codes.beginEdit();
    for (const ElementGlyph &g : kElements) {
        UCLValue glyph;
        const uint32_t number = static_cast<uint32_t>(g.classification * 65536 + g.version);
        uclGlyphValueSetNumber(&glyph, number);
        // The number serves as the glyph and as its only code.
        uclAddCodesForGlyph(list, &glyph, &number, 1);
    }
    codes.endEdit();
    font->addMissingGlyphs(0, &codes, 1000.0);
    for (const ElementGlyph &g : kElements) {
        // The element is recognised by its address. This holds because g is a reference into
        // kElements; with a copy in the loop the comparison would never be true and secondOrigin
        // would have no effect.
        const float origin = &g == &kElements[1] ? secondOrigin : 0.0f;
        const int cid = font->glyphIndexOfNumber(g.classification * 65536 + g.version, 0);
        std::unique_ptr<QZAQOutline> outline(font->glyphOutline(0, cid, 0, 0, 1.0, 1.0, 0));
        if (!outline)
            return nullptr;
        RwsChar *rec = outline->data();
        rwb_dig_begin(rec);
        rwb_dig_start_point(rec, g.contour[0].x, g.contour[0].y);
        for (size_t i = 1; i < g.contour.size(); ++i)
            rwb_dig_corner_point(rec, g.contour[i].x, g.contour[i].y);
        rwb_dig_end(rec);
        float xMin = g.contour[0].x;
        for (const Pt &p : g.contour)
            xMin = std::min(xMin, p.x);
        // The origin is set through the left side bearing, the distance from it to the leftmost
        // point. For the second glyph with origin 7 this is 10 - 7 = 3.
        rws_char_set_number_widths(rec, rws_char_number(rec), 1000.0, xMin - origin);
        // The outline is edited apart from the font, so without this call the glyph would stay
        // without its contour.
        font->setOutline(0, cid, outline.get());
    }
    return font;
}

// Whether the points of part i of the outline are the contour moved by (dx, dy).
::testing::AssertionResult partIs(const QZAQOutline &outline, int i, const std::vector<Pt> &contour,
                                  float dx, float dy)
{
    int first = -1, last = -1;
    if (!outline.partRange(i, &first, &last))
        return ::testing::AssertionFailure() << "part " << i << " has no points";
    const float *x = outline.xCoordinates();
    const float *y = outline.yCoordinates();
    size_t k = 0;
    for (int p = first; p <= last; ++p) {
        // The index wraps around, since a closed contour may repeat its start point at the end.
        // The four corners of the first element then match a part of five points as well.
        const Pt want = contour[k % contour.size()];
        // Compared without a tolerance: the tests use small whole numbers, which a float holds
        // exactly.
        if (x[p] != want.x + dx || y[p] != want.y + dy)
            return ::testing::AssertionFailure()
                   << "part " << i << " point " << p << " is (" << x[p] << ", " << y[p]
                   << "), expected (" << want.x + dx << ", " << want.y + dy << ")";
        ++k;
    }
    // A part that ends early would have passed the loop, so the number of points is checked here.
    // More points than corners are accepted.
    if (k < contour.size())
        return ::testing::AssertionFailure() << "part " << i << " has " << k << " points";
    return ::testing::AssertionSuccess();
}

// Gives null both for a path without a node and for a node that holds no value, as qobject_cast
// passes a null pointer through.
QZAQffValue *valueAt(QZAQffNode *root, const char *path)
{
    return qobject_cast<QZAQffValue *>(root->findNode(path, 3));
}

// The names of the attachment notices of a file while it lives.
struct AttachLog {
    // The connected lambda keeps the address of this object, so a log must stay where it was
    // built.
    explicit AttachLog(QZAQffFile *file)
    {
        connection = QObject::connect(file, &QZAQffFile::attachmentChanged,
                                      [this](const char *name) { names.emplace_back(name); });
    }
    // The lambda is connected without a context object, so Qt would not end the connection with
    // the log. A file that lives longer would then write into a list that is gone.
    ~AttachLog() { QObject::disconnect(connection); }
    std::vector<QByteArray> names;
    QMetaObject::Connection connection;
};

// The reference leads straight into the font's own data, past the nodes, and so shows what has
// really been stored. Fetch it again after a change instead of keeping it, as an element array can
// be resized.
const KaElement &elementOf(QZAQffKAFont &font, int cid, int k)
{
    return font.kaFile()->chars[cid].elements[k];
}

} // namespace

TEST(KaFontFile, LoadingSortsAndDropsDuplicates)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ka");
    // A line is the character number, the number of elements and four numbers for each element:
    // classification, version, x and y. The first line gives character 70 two elements, 5/1 at
    // (300, 0) and 2/9 at (10, 20).
    ASSERT_TRUE(writeText(path, "70,2,5,1,300,0,2,9,10,20,\n"
                                "65,3,4,4,0,0,4,2,0,0,4,4,0,0,\n"
                                "70,1,7,7,7,7,\n"
                                "66,0,\n"));
    QZAQffKAFont font(path);
    EXPECT_EQ(font.fileType(), 12);
    EXPECT_TRUE(QZAQffKAFont::isKAFormat(&font));
    // Four lines give three characters, since 70 is listed twice.
    ASSERT_EQ(font.glyphCount(0), 3);
    EXPECT_EQ(font.glyphId(0, 0), ZAQGid(65));
    EXPECT_EQ(font.glyphId(1, 0), ZAQGid(66));
    EXPECT_EQ(font.glyphId(2, 0), ZAQGid(70));
    const KaFile *ka = font.kaFile();
    ASSERT_EQ(ka->chars[0].count, 2);  // (4, 4) listed twice
    EXPECT_EQ(ka->chars[0].elements[0].element, 2);
    EXPECT_EQ(ka->chars[0].elements[1].element, 4);
    EXPECT_EQ(ka->chars[1].count, 0);
    // One of the two lines of 70 is kept, its elements in classification order.
    const KaChar &c70 = ka->chars[2];
    // Which of the two lines stays is left open, so both counts pass; the order is checked only
    // for the line that has something to sort.
    ASSERT_TRUE(c70.count == 2 || c70.count == 1);
    if (c70.count == 2) {
        EXPECT_EQ(c70.elements[0].klass, 2);
        EXPECT_EQ(c70.elements[1].klass, 5);
    }
    // Sorting and dropping duplicates while loading does not count as a change.
    EXPECT_EQ(font.glyphChanged(0, -1, 1), -1);
    EXPECT_EQ(font.glyphNodePath(0, 2).str(), "/KA/CharacterList#2");
    int fid = -1, cid = -1;
    // The path is only taken apart, not looked up: index 7 is returned although the font has three
    // characters, and the element index behind it is ignored.
    EXPECT_TRUE(font.parseGlyphNodePath("/KA/CharacterList#7/Components#2", &fid, &cid));
    EXPECT_EQ(fid, 0);
    EXPECT_EQ(cid, 7);
    EXPECT_FALSE(font.parseGlyphNodePath("/KA", &fid, &cid));
    // A path that does not fit resets the index instead of leaving the 7 from before.
    EXPECT_EQ(cid, -1);
    EXPECT_EQ(font.glyphIdSuffix(ZAQGid(65), 0), "ZAQ65");
    EXPECT_EQ(font.glyphIndex(ZAQGid(70), 0), 2);
    EXPECT_EQ(font.glyphIndex(ZAQGid(71), 0), -1);
    // A name from a code table counts only if the font has that character, so 66 is found and 67
    // is not.
    EXPECT_EQ(font.codeTableGlyphId("ZAQ66", 0), ZAQGid(66));
    EXPECT_FALSE(font.codeTableGlyphId("ZAQ67", 0).isValid());
    EXPECT_FALSE(font.notdefGlyph(0).isValid());
    EXPECT_EQ(font.encodingName(0, -1), "Character Number");
}

TEST(KaFontFile, UnreadableFilesGiveAnEmptyMainNode)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString damaged = dir.filePath("bad.ka");
    ASSERT_TRUE(writeText(damaged, "65,2,1,1,0,0,\n"));  // two elements announced, one given
    for (const QString &path : {dir.filePath("missing.ka"), damaged}) {
        // The sink has to exist before the font, because the file is read, and the error reported,
        // in the constructor.
        RecordingSink sink;
        QZAQffKAFont font(path);
        EXPECT_TRUE(sink.got.join('\n').contains("[ERROR] readka(\"" + path + "\") failed"))
            << qPrintable(sink.got.join('\n'));
        EXPECT_NE(font.fileType(), 12);
        EXPECT_EQ(font.glyphCount(0), 0);
        // The main node is there even if nothing could be read, so code that walks the tree always
        // finds "KA", only without children.
        ASSERT_EQ(font.childCount(), 1);
        QZAQffNode *main = font.childNodes(3).first();
        EXPECT_STREQ(main->name(), "KA");
        EXPECT_EQ(main->childCount(), 0);
        // The main node itself reports that it has nothing to store, while the file's own call
        // below counts the same state as done.
        EXPECT_FALSE(main->storeChildNodes());
        EXPECT_EQ(font.glyphOutline(0, 0, 0, 0, 1, 1, 0), nullptr);
        // Saving without KA data writes nothing and counts as done.
        EXPECT_TRUE(font.storeChildNodes());
        EXPECT_EQ(font.status(), 0u);
        EXPECT_FALSE(font.autosave());
    }
    // Neither storing nor autosaving in the loop may touch a file that could not be read: the
    // damaged text is still there for the user, and the missing file is not created.
    EXPECT_EQ(readText(damaged), "65,2,1,1,0,0,\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.ka")));
}

TEST(KaFontNodes, BrowsingAndEditing)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("n.ka");
    ASSERT_TRUE(writeText(path, "10,1,1,1,0,0,\n"
                                "20,1,2,2,0,0,\n"
                                "30,1,3,3,0,0,\n"
                                "40,2,4,1,11,12,4,2,21,22,\n"
                                "50,1,5,5,0,0,\n"
                                "60,0,\n"));
    QZAQffKAFont font(path);
    auto *list = qobject_cast<QZAQffKAFontCharList *>(font.findNode("/KA/CharacterList", 3));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount(), 6u);
    // Character 3 is number 40, and its element 1 is 4/2 at (21, 22); the values read below come
    // from it.
    ASSERT_TRUE(list->selectItem(3));
    QZAQffKAFontElementList *elements = list->elementList();
    ASSERT_TRUE(elements->selectItem(1));
    EXPECT_EQ(QByteArray(elements->nodePath()), "/KA/CharacterList#3/Components#1");
    QZAQffValue *xpos = valueAt(&font, "/KA/CharacterList#3/Components#1/XPos");
    ASSERT_TRUE(xpos);
    EXPECT_EQ(valueAt(&font, "/KA/CharacterList#3/ZAQNumber")->toInt(), 40);
    EXPECT_EQ(valueAt(&font, "/KA/CharacterList#3/Components#1/Classification")->toInt(), 4);
    EXPECT_EQ(valueAt(&font, "/KA/CharacterList#3/Components#1/Version")->toInt(), 2);
    EXPECT_EQ(xpos->toInt(), 21);
    EXPECT_EQ(valueAt(&font, "/KA/CharacterList#3/Components#1/YPos")->toInt(), 22);
    QZAQffVDXNodeDict dict;
    // The description leaves out the item indexes, so all items of a list share one entry.
    EXPECT_EQ(dict.describePath("/KA/CharacterList#3/Components#1"), "/KA/CharacterList/Components");
    EXPECT_EQ(dict.valueTypeName(valueAt(&font, "/KA/CharacterList#3/ZAQNumber")), "unsigned long");
    EXPECT_EQ(dict.valueTypeName(valueAt(&font, "/KA/CharacterList#3/Components#1/Version")),
              "unsigned short");
    EXPECT_EQ(dict.valueTypeName(xpos), "long");
    // The new value lives in the node at first. Moving on to element 0 writes element 1 back into
    // the font data, which is why 21 is still found before that step and -77 after it.
    xpos->changeInt(-77);
    EXPECT_EQ(elementOf(font, 3, 1).xu, 21);  // not stored yet
    elements->selectItem(0);
    EXPECT_EQ(elementOf(font, 3, 1).xu, -77);
    EXPECT_TRUE(font.isChanged());
    // With 0 as last argument the answer is the character's own index if it has changed, else -1.
    EXPECT_EQ(font.glyphChanged(0, 3, 0), 3);

    // Characters 2 to 4 go with their elements.
    QZAQffSelection remove("/KA/CharacterList", 2, 4);
    // This takes out 30, 40 and 50. The edited -77 belonged to 40 and goes with it, so the saved
    // text shows only the lines of 10, 20 and 60.
    EXPECT_TRUE(list->removeSelection(remove, 1, true));
    EXPECT_EQ(list->itemCount(), 3u);
    ASSERT_EQ(font.glyphCount(0), 3);
    EXPECT_EQ(font.glyphId(2, 0), ZAQGid(60));
    EXPECT_TRUE(font.storeChildNodes());
    EXPECT_EQ(readText(path), "10,1,1,1,0,0,\n20,1,2,2,0,0,\n60,0,\n");
}

TEST(KaFontNodes, EmptyListsAndNullData)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.ka");
    ASSERT_TRUE(writeText(path, ""));
    QZAQffKAFont font(path);
    // An empty file is a valid KA file without characters, unlike a damaged one, which does not
    // get this type.
    EXPECT_EQ(font.fileType(), 12);
    auto *list = qobject_cast<QZAQffKAFontCharList *>(font.findNode("/KA/CharacterList", 3));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemCount(), 0u);
    // Growing has to work with no item to start from. The new character is all zero, number 0
    // without elements, and is saved as "0,0,".
    EXPECT_TRUE(list->growSelection(QZAQffSelection("/KA/CharacterList"), 1, true));
    EXPECT_EQ(list->itemCount(), 1u);
    ASSERT_EQ(font.kaFile()->count, 1);
    EXPECT_EQ(font.kaFile()->chars[0].number, 0u);
    EXPECT_EQ(font.kaFile()->chars[0].count, 0);
    EXPECT_TRUE(font.storeChildNodes());
    EXPECT_EQ(readText(path), "0,0,\n");
}

TEST(KaFontNodes, AnElementOutOfRangeIsNeverOverwritten)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("r.ka");
    // The classification 70000 of the second element is above 65535 and so does not fit into the
    // 16 bits that a key has for it.
    ASSERT_TRUE(writeText(path, "5,2,1,2,3,4,70000,9,30,40,\n"));
    QZAQffKAFont font(path);
    auto *list = qobject_cast<QZAQffKAFontCharList *>(font.findNode("/KA/CharacterList", 3));
    ASSERT_TRUE(list && list->selectItem(0));
    QZAQffKAFontElementList *elements = list->elementList();
    ASSERT_TRUE(elements->selectItem(0));
    // Created only after element 0 was selected, so the message must come from selecting element
    // 1.
    RecordingSink sink;
    ASSERT_TRUE(elements->selectItem(1));
    EXPECT_TRUE(sink.got.join('\n').contains("out of range")) << qPrintable(sink.got.join('\n'));
    elements->selectItem(0);  // stores element 1
    const KaElement &e = elementOf(font, 0, 1);
    // Leaving an element normally writes its node values back. Here that would replace 70000 by a
    // value cut to the node's range, so the stored element has to come through untouched.
    EXPECT_EQ(e.klass, 70000);
    EXPECT_EQ(e.element, 9);
    EXPECT_EQ(e.xu, 30);
    EXPECT_EQ(e.yu, 40);
    EXPECT_EQ(elementOf(font, 0, 0).xu, 3);
    // Its key is 0: it is looked up as glyph 0 of the element font.
    std::unique_ptr<QZAQOutline> outline(font.glyphOutline(0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(outline && outline->parts());
    EXPECT_EQ(outline->parts()->partAt(1).key, 0);
    EXPECT_EQ(outline->parts()->partAt(0).key, 0x10002);
    // Taken back, it keeps its own classification and version.
    EXPECT_TRUE(font.setOutline(0, 0, outline.get()));
    // The part came back with key 0, which read as it stands would mean classification 0 and
    // version 0. The element's own numbers win over such a key.
    EXPECT_EQ(elementOf(font, 0, 1).klass, 70000);
    EXPECT_EQ(elementOf(font, 0, 1).element, 9);
    EXPECT_EQ(font.glyphChanged(0, 0, 0), -1);
    // Nothing has changed so far, so the font is marked by hand before it is stored. The text
    // written must equal the text read, with 70000 in it.
    font.markChanged("/KA");
    EXPECT_TRUE(font.storeChildNodes());
    EXPECT_EQ(readText(path), "5,2,1,2,3,4,70000,9,30,40,\n");
}

TEST(KaFontComposition, WithoutElementFont)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ka");
    ASSERT_TRUE(writeText(path, "65,2,1,2,300,-40,3,4,-120,75,\n66,0,\n"));
    QZAQffKAFont font(path);
    // yMin starts at 1, so that the expected 0 proves it was set.
    double upm = 0, xMax = 0, yMin = 1;
    int flags = 0;
    font.fontMetrics(0, &upm, nullptr, &yMin, &xMax, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, &flags);
    EXPECT_EQ(upm, 15000);
    EXPECT_EQ(xMax, 15000);
    EXPECT_EQ(yMin, 0);
    EXPECT_EQ(flags & 0xF, 0xC);

    // A KA file is no element font, not even its own.
    font.setIIFont(&font);
    // The units stay at the 15000 of a KA font without element font; with a link they would come
    // from the linked font.
    EXPECT_EQ(font.unitsPerEm(0), 15000);
    std::unique_ptr<QZAQOutline> outline(font.glyphOutline(0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->characterNumber(), 65);
    // Without element glyphs each element is a single point at its position, so the arrangement
    // can still be seen and edited.
    ASSERT_EQ(outline->pointCount(), 2);
    EXPECT_EQ(outline->xCoordinates()[0], 300);
    EXPECT_EQ(outline->yCoordinates()[0], -40);
    EXPECT_EQ(outline->xCoordinates()[1], -120);
    EXPECT_EQ(outline->yCoordinates()[1], 75);
    ASSERT_TRUE(outline->parts());
    ASSERT_EQ(outline->parts()->count(), 2);
    EXPECT_EQ(outline->parts()->partAt(0).key, 0x10002);
    // The key holds the classification in the upper and the version in the lower 16 bits: 3 and 4
    // give 0x30004.
    EXPECT_EQ(outline->parts()->partAt(1).key, 0x30004);
    EXPECT_EQ(outline->parts()->partAt(1).firstPoint, 1);

    double lsb = 0, rsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    font.glyphMetrics(0, 0, 0, &lsb, &rsb, nullptr, nullptr, &x0, &y0, &x1, &y1);
    EXPECT_EQ(lsb, -120);
    EXPECT_EQ(x0, -120);
    EXPECT_EQ(x1, 300);
    EXPECT_EQ(y0, -40);
    EXPECT_EQ(y1, 75);
    // The right bearing is what the width leaves after the box and the left bearing. The box runs
    // from -120 to 300 and is 420 wide, so this is 15000 - 420 + 120 = 14700.
    EXPECT_EQ(rsb, 15000 - 420 - (-120));

    std::unique_ptr<QZAQOutline> empty(font.glyphOutline(0, 1, 0, 0, 1, 1, 0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pointCount(), 0);
    EXPECT_EQ(empty->characterNumber(), 66);
    font.glyphMetrics(0, 1, 0, &lsb, &rsb, nullptr, nullptr, &x0, &y0, &x1, &y1);
    // A character without elements has no box; the whole width goes to the right bearing.
    EXPECT_EQ(lsb, 0);
    EXPECT_EQ(rsb, 15000);
}

TEST(KaFontComposition, OverAnElementFontAndBack)
{
    ensureApplication();
    QTemporaryDir dir;
    auto ii = makeElementFont(dir.filePath("elements.ii"));
    ASSERT_TRUE(ii);
    const QString path = dir.filePath("c.ka");
    ASSERT_TRUE(writeText(path, "65,2,1,2,1000,500,3,4,-300,20,\n66,1,1,2,0,0,\n"));
    QZAQffKAFont font(path);
    AttachLog attach(&font);
    EXPECT_TRUE(font.setIIFont(ii.get()));
    // Linking the same font again changes nothing and returns false, and the single name in the
    // log shows that it is not announced either.
    EXPECT_FALSE(font.setIIFont(ii.get()));
    EXPECT_EQ(attach.names, std::vector<QByteArray>{"KAIIFont"});
    EXPECT_EQ(ii->fontFlags(0) & 0x300, 0x200);  // numbers as high and low 16 bits

    std::unique_ptr<QZAQOutline> outline(font.glyphOutline(0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(outline && outline->parts());
    // This refers into outline and is used until the resizing part below, so outline has to live
    // that long.
    const QZAQOutlineParts &parts = *outline->parts();
    ASSERT_EQ(parts.count(), 2);
    EXPECT_EQ(parts.source(), ii->filePath());
    EXPECT_EQ(parts.partAt(0).key, 0x10002);
    EXPECT_EQ(parts.partAt(1).key, 0x30004);
    EXPECT_EQ(parts.partAt(0).firstPoint, 0);
    EXPECT_EQ(outline->characterNumber(), 65);
    // Each point is the element's own point plus the position: the corner (0, 0) of the first
    // contour lies at (1000, 500).
    EXPECT_TRUE(partIs(*outline, 0, kElements[0].contour, 1000, 500));
    EXPECT_TRUE(partIs(*outline, 1, kElements[1].contour, -300, 20));
    // The part keeps the lowest y of the element glyph itself, 10, not the moved 10 + 20 = 30.
    EXPECT_EQ(parts.partAt(1).yMin, 10);

    // Taken back unchanged: nothing changes.
    EXPECT_TRUE(font.setOutline(0, 0, outline.get()));
    EXPECT_FALSE(font.isChanged());
    EXPECT_EQ(font.glyphChanged(0, 0, 0), -1);

    // Part 1 moved by (10.5, -3.5): rounded half away from zero.
    int first = 0, last = 0;
    ASSERT_TRUE(outline->partRange(1, &first, &last));
    outline->setSelection(QZAQOutlineSelection(unsigned(first), unsigned(last), 1));
    ASSERT_TRUE(outline->transformSelectedPoints(QTransform::fromTranslate(10.5, -3.5), 0));
    // The positions are taken from where the parts lie now. Part 0 was not selected and keeps
    // (1000, 500), while part 1 goes from (-300, 20) to (-289.5, 16.5) and is rounded to whole
    // units.
    EXPECT_TRUE(font.setOutline(0, 0, outline.get()));
    EXPECT_EQ(elementOf(font, 0, 0).xu, 1000);
    EXPECT_EQ(elementOf(font, 0, 0).yu, 500);
    EXPECT_EQ(elementOf(font, 0, 1).xu, -290);  // -289.5
    EXPECT_EQ(elementOf(font, 0, 1).yu, 17);    // 16.5
    EXPECT_TRUE(font.isChanged());
    EXPECT_EQ(font.glyphChanged(0, 0, 0), 0);
    EXPECT_EQ(font.glyphVersionCurrent(0, 0), -1);
    // With 1 or -1 as last argument the call looks for the next changed character after or before
    // the given index, and index -1 starts at the matching end. The given index itself is not
    // looked at, so a search from 0 does not find character 0 in either direction.
    EXPECT_EQ(font.glyphChanged(0, -1, 1), 0);
    EXPECT_EQ(font.glyphChanged(0, -1, -1), 0);
    EXPECT_EQ(font.glyphChanged(0, 0, 1), -1);
    EXPECT_EQ(font.glyphChanged(0, 1, -1), 0);
    EXPECT_EQ(font.glyphChanged(0, 0, -1), -1);
    // The nodes show the new position.
    EXPECT_EQ(valueAt(&font, "/KA/CharacterList#0/Components#1/XPos")->toInt(), -290);

    // Reverting takes the file's (-300, 20) back and clears the changed state. A second call finds
    // nothing to revert and returns false.
    EXPECT_TRUE(font.revertGlyph(0, 0));
    EXPECT_EQ(elementOf(font, 0, 1).xu, -300);
    EXPECT_EQ(elementOf(font, 0, 1).yu, 20);
    EXPECT_EQ(font.glyphChanged(0, 0, 0), -1);
    EXPECT_EQ(font.glyphChanged(0, -1, 1), -1);
    EXPECT_FALSE(font.revertGlyph(0, 0));
    EXPECT_EQ(valueAt(&font, "/KA/CharacterList#0/Components#1/XPos")->toInt(), -300);

    // A component list of a different length resizes the elements.
    QZAQOutlineParts one;
    one.append(parts.partAt(0));
    std::unique_ptr<QZAQOutline> single(font.glyphOutline(0, 1, 0, 0, 1, 1, 0));
    ASSERT_TRUE(single);
    single->setParts(&one);
    QZAQOutlineParts three = one;
    QZAQOutlinePart extra = parts.partAt(1);
    // A first point equal to the point count makes an empty range, so there is nothing to derive a
    // position from.
    extra.firstPoint = single->pointCount();  // no points: placed at 0, 0
    three.append(extra);
    single->setParts(&three);
    EXPECT_TRUE(font.setOutline(0, 1, single.get()));
    // The character had one element in the file and now has two; the key 0x30004 of the new one is
    // split into 3 and 4 again.
    ASSERT_EQ(font.kaFile()->chars[1].count, 2);
    EXPECT_EQ(elementOf(font, 1, 1).klass, 3);
    EXPECT_EQ(elementOf(font, 1, 1).element, 4);
    EXPECT_EQ(elementOf(font, 1, 1).xu, 0);
    EXPECT_EQ(font.glyphChanged(0, -1, -1), 1);
    // The font has two characters, so index 5 is refused, even though the outline is a valid one.
    EXPECT_FALSE(font.setOutline(0, 5, single.get()));
    std::unique_ptr<QZAQOutline> plain(ii->glyphOutline(0, 0, 0, 0, 1, 1, 0));
    EXPECT_FALSE(font.setOutline(0, 0, plain.get()));  // no component list

    // Dropping the element font is announced; the elements become points.
    attach.names.clear();
    // Only the element font is destroyed here. The KA font has to notice this by itself, drop the
    // link and announce it under the same name as when the link was set.
    ii.reset();
    EXPECT_EQ(attach.names, std::vector<QByteArray>{"KAIIFont"});
    std::unique_ptr<QZAQOutline> points(font.glyphOutline(0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->pointCount(), 2);
}

TEST(KaFontComposition, MetricsOverAnElementFont)
{
    ensureApplication();
    QTemporaryDir dir;
    // The origin at 7 sets the second element glyph apart from the first, so a composition that
    // ignores the origins gives wrong numbers below.
    auto ii = makeElementFont(dir.filePath("m.ii"), 7);
    ASSERT_TRUE(ii);
    const QString path = dir.filePath("m.ka");
    ASSERT_TRUE(writeText(path, "65,2,1,2,1000,500,3,4,-300,20,\n"));
    QZAQffKAFont font(path);
    font.setIIFont(ii.get());
    const double upm = font.unitsPerEm(0);
    EXPECT_EQ(upm, ii->unitsPerEm(0));
    // The x of the element glyphs' origins.
    const double d0 = 0, d1 = 7;
    // Element boxes from the written contours, moved by the positions; the
    // second element's x moved so that both origins coincide.
    const double xMin0 = 1000, xMax0 = 1100, yMin0 = 500, yMax0 = 700;
    // The second box runs from 10 - 300 - 7 = -297 to 60 - 300 - 7 = -247, and in y from 10 + 20 =
    // 30 to 90 + 20 = 110.
    const double xMin1 = 10 - 300 + (d0 - d1), xMax1 = 60 - 300 + (d0 - d1), yMin1 = 30,
                 yMax1 = 110;
    const double ux0 = std::min(xMin0, xMin1), ux1 = std::max(xMax0, xMax1);
    double lsb = 0, rsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(font.glyphMetrics(0, 0, 0, &lsb, &rsb, nullptr, nullptr, &x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, ux0);
    EXPECT_EQ(x1, ux1);
    EXPECT_EQ(y0, std::min(yMin0, yMin1));
    EXPECT_EQ(y1, std::max(yMax0, yMax1));
    EXPECT_EQ(lsb, ux0 - d0);
    // The joined box runs from -297 to 1100 and is 1397 wide. With the left bearing -297 this
    // leaves upm - 1397 + 297 = upm - 1100.
    EXPECT_EQ(rsb, upm - (ux1 - ux0) - lsb);
    // The composed outline puts the element origins on one another; taken
    // back as it is, it changes no position.
    std::unique_ptr<QZAQOutline> outline(font.glyphOutline(0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(outline);
    EXPECT_TRUE(partIs(*outline, 1, kElements[1].contour, -300 + d0 - d1, 20));
    // The second contour is drawn moved by -307, yet the stored x must stay -300. Taking the
    // outline back has to add the origins' distance of 7 again; otherwise each round trip would
    // shift the element.
    EXPECT_TRUE(font.setOutline(0, 0, outline.get()));
    EXPECT_EQ(font.glyphChanged(0, 0, 0), -1);
    EXPECT_EQ(elementOf(font, 0, 1).xu, -300);
    // All four start at 1, a value that none of the expected results has.
    double fx0 = 1, fy0 = 1, fx1 = 1, fy1 = 1;
    font.fontMetrics(0, nullptr, &fx0, &fy0, &fx1, &fy1, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    EXPECT_EQ(fx0, 0);
    EXPECT_EQ(fy0, -2500);
    EXPECT_EQ(fx1, 15000);
    EXPECT_EQ(fy1, 15000);
}

TEST(KaFontFile, NumbersFlagsAndCodeTable)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("g.ka");
    ASSERT_TRUE(writeText(path, "65,1,1,2,0,0,\n66,0,\n"));
    QZAQffKAFont font(path);
    // Plain numbers: the first free one after the used run.
    EXPECT_EQ(font.freeGlyphId(0, ZAQGid(65)), ZAQGid(67));

    QSignalSpy attributes(&font, &QZAQffFile::attributesChanged);
    // Setting the flags the font already has returns false and sends no signal, so listeners hear
    // only of real changes.
    EXPECT_FALSE(font.setFontFlags(0, font.fontFlags(0), true));
    EXPECT_EQ(attributes.count(), 0);
    EXPECT_TRUE(font.setFontFlags(0, 0x200, true));
    EXPECT_EQ(attributes.count(), 1);
    EXPECT_EQ(font.fontFlags(0) & 0x3C0, 0x200);
    // Shown as high and low 16 bits, the wish counts (from 65537 on).
    EXPECT_EQ(font.freeGlyphId(0, ZAQGid(0x20003)), ZAQGid(0x20003));
    // The wish 5 has an upper half of 0 and is not taken. 65537 is 1 * 65536 + 1, so both halves
    // are 1.
    EXPECT_EQ(font.freeGlyphId(0, ZAQGid(5)), ZAQGid(65537));
    // Back to plain numbers, on which the new glyph below depends.
    EXPECT_TRUE(font.setFontFlags(0, 0, false));

    EXPECT_TRUE(font.newGlyph(0, ZAQGid(80)));
    ASSERT_EQ(font.glyphCount(0), 3);
    // The wished 80 is not used: with plain numbers the new character gets 67, the first free
    // number after 65 and 66.
    EXPECT_EQ(font.glyphId(2, 0), ZAQGid(67));
    EXPECT_EQ(font.kaFile()->chars[2].count, 0);
    EXPECT_TRUE(font.isChanged());
    EXPECT_TRUE(font.setGlyphId(0, 1, ZAQGid(90)));
    // The character keeps its index although 90 is now higher than the 67 behind it; a new number
    // does not sort the list again.
    EXPECT_EQ(font.glyphId(1, 0), ZAQGid(90));
    EXPECT_TRUE(font.setGlyphId(0, 1, ZAQGid(90)));
    EXPECT_EQ(font.glyphChanged(0, 1, 0), 1);  // no character 90 in the file

    const QString table = dir.filePath("codes.cha");
    // The table lacks the "ZAQNum" column. The import warns but still succeeds, and both columns
    // are kept.
    ASSERT_TRUE(writeCodeTable(table, {"UNINum;PSName", "65;A"}));
    RecordingSink sink;
    AttachLog attach(&font);
    EXPECT_TRUE(font.importFile(table, "cha"));
    EXPECT_TRUE(sink.got.join('\n').contains("[WARNING] Missing key \"ZAQNum\""));
    EXPECT_EQ(font.codeColumnCount(), 2);
    EXPECT_EQ(attach.names, std::vector<QByteArray>{"CHA"});
    font.removeCodeTable();
    EXPECT_EQ(font.codeColumnCount(), 0);
}

TEST(KaFontFile, SaveAutosaveAndFailedWrites)
{
    ensureApplication();
    QTemporaryDir dir;
    auto ii = makeElementFont(dir.filePath("s.ii"));
    ASSERT_TRUE(ii);
    const QString path = dir.filePath("s.ka");
    ASSERT_TRUE(writeText(path, "65,1,1,2,10,20,\n66,1,3,4,-5,6,\n"));
    QZAQffKAFont font(path);
    font.setIIFont(ii.get());
    AttachLog attach(&font);
    // A change inside the element font is passed on under a name of its own, so listeners can tell
    // it from a new or dropped link.
    ii->markChanged("/ZAQII/CharacterList");
    EXPECT_EQ(attach.names, std::vector<QByteArray>{"KAIIChild"});

    // The long timeouts keep both timers from firing by themselves, so an autosave happens only
    // where the test calls it.
    font.setAutosaveTimeout(600000);
    ii->setAutosaveTimeout(600000);
    // Marked again now that the timeout is set, to get a running timer in the element font.
    ii->markChanged("/ZAQII/CharacterList");
    ASSERT_TRUE(ii->isAutosaveRunning());
    QZAQffValue *x = valueAt(&font, "/KA/CharacterList#1/Components#0/XPos");
    ASSERT_TRUE(x);
    x->changeInt(44);
    EXPECT_TRUE(font.isAutosaveRunning());
    // No other element was selected after the edit, so the 44 may still be only in the node. The
    // copy has to contain it all the same.
    EXPECT_TRUE(font.autosave());
    const QString copy = path + "_AUTOSAVE";
    EXPECT_EQ(readText(copy), "65,1,1,2,10,20,\n66,1,3,4,44,6,\n");
    EXPECT_FALSE(ii->isAutosaveRunning());  // the pending element font went first
    EXPECT_TRUE(QFile::exists(ii->filePath() + "_AUTOSAVE"));
    EXPECT_EQ(readText(path), "65,1,1,2,10,20,\n66,1,3,4,-5,6,\n");
    // The copy is not the file: compared with the file, character 1 still counts as changed.
    EXPECT_EQ(font.glyphChanged(0, 1, 0), 1);

    // A failed write keeps the changed state, the timer and the copy.
    font.markChanged("/KA/CharacterList");
    ASSERT_TRUE(QFile::remove(path));
    // A directory under the file's name makes the write fail whatever rights the test runs with.
    ASSERT_TRUE(QDir(dir.path()).mkdir("s.ka"));
    {
        RecordingSink sink;
        EXPECT_FALSE(font.storeChildNodes());
        EXPECT_EQ(font.status(), 2u);
        EXPECT_TRUE(sink.got.join('\n').contains("[ERROR] writeka(")) << qPrintable(sink.got.join('\n'));
    }
    EXPECT_TRUE(font.isChanged());
    EXPECT_TRUE(font.isAutosaveRunning());
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(font.glyphChanged(0, 1, 0), 1);
    // A failed write leaves no helper file behind. The autosave copy does not match the filter, as
    // its name goes on with "_" instead of a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("s.ka.").size(), 0);

    ASSERT_TRUE(QDir(dir.path()).rmdir("s.ka"));
    // The obstacle is gone and the same call now succeeds, with the 44 kept through the failure.
    // Only now do the changed state, the timer and the copy go, and the saved text becomes what
    // later changes are compared with.
    EXPECT_TRUE(font.storeChildNodes());
    EXPECT_EQ(font.status(), 0u);
    EXPECT_EQ(readText(path), "65,1,1,2,10,20,\n66,1,3,4,44,6,\n");
    EXPECT_FALSE(font.isChanged());
    EXPECT_FALSE(font.isAutosaveRunning());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(font.glyphChanged(0, -1, 1), -1);
}

// Seeded files, well-formed and damaged: a readable file loads sorted and
// without duplicates, composes every element as one point at its position,
// takes the composed outline back without a change, and saves to a file
// that reads back as the same characters.
TEST(KaFontFile, SeededFilesRoundTrip)
{
    ensureApplication();
    QTemporaryDir dir;
    // A fixed start value gives the same files on every run, so a failing round can be repeated.
    uint32_t seed = 20261217u;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a few steps, so the lowest eight are
        // dropped. The multiplication above wraps around, which is well defined for unsigned
        // numbers.
        return (seed >> 8) % n;
    };
    int readable = 0;
    for (int round = 0; round < 40; ++round) {
        QByteArray text;
        // No lines at all is one of the cases and gives an empty, readable file.
        const uint32_t lines = next(6);
        for (uint32_t l = 0; l < lines; ++l) {
            const int count = static_cast<int>(next(4));
            int written = count;
            if (next(10) == 0)
                written += 1;  // damaged: one element more than announced
            // Only the numbers 60 to 67 occur, so repeated characters come up among the few lines.
            text += QByteArray::number(static_cast<int>(next(8)) + 60) + "," +
                    QByteArray::number(count) + ",";
            for (int k = 0; k < written; ++k) {
                // Three classifications and mostly three versions make equal elements likely.
                // About one version in twenty is 70000, too large for a key.
                text += QByteArray::number(static_cast<int>(next(3))) + ",";
                text += QByteArray::number(next(20) == 0 ? 70000 : static_cast<int>(next(3))) + ",";
                // x stays within a million. A float holds whole numbers exactly up to 16777216, so
                // the coordinates can be compared without a tolerance below.
                text += QByteArray::number(static_cast<int>(next(2000001)) - 1000000) + ",";
                text += QByteArray::number(static_cast<int>(next(201)) - 100) + ",";
            }
            text += "\n";
        }
        const QString path = dir.filePath(QStringLiteral("r%1.ka").arg(round));
        ASSERT_TRUE(writeText(path, text));
        RecordingSink sink;
        QZAQffKAFont font(path);
        if (!font.kaFile()) {
            // A file that was refused must show no characters at all, not those read before the
            // damage.
            EXPECT_EQ(font.glyphCount(0), 0) << text.constData();
            continue;
        }
        ++readable;
        const KaFile *ka = font.kaFile();
        for (int32_t i = 0; i < ka->count; ++i) {
            if (i > 0) {
                // Strictly less proves two things at once: the characters are sorted and no number
                // occurs twice. The elements are checked below in the same way.
                EXPECT_LT(static_cast<int32_t>(ka->chars[i - 1].number),
                          static_cast<int32_t>(ka->chars[i].number));
            }
            const KaChar &ch = ka->chars[i];
            for (int32_t k = 1; k < ch.count; ++k)
                EXPECT_LT(ka_element_full_compare(&ch.elements[k - 1], &ch.elements[k]), 0);
            std::unique_ptr<QZAQOutline> outline(font.glyphOutline(0, i, 0, 0, 1, 1, 0));
            ASSERT_TRUE(outline && outline->parts());
            // No element font is linked, so each element is one point, also one whose version is
            // 70000.
            ASSERT_EQ(outline->pointCount(), ch.count);
            for (int32_t k = 0; k < ch.count; ++k) {
                EXPECT_EQ(outline->xCoordinates()[k], ch.elements[k].xu);
                EXPECT_EQ(outline->yCoordinates()[k], ch.elements[k].yu);
            }
            EXPECT_TRUE(font.setOutline(0, i, outline.get()));
        }
        // Checked after every character went out as an outline and came back, so a single shifted
        // position or lost version would show.
        EXPECT_FALSE(font.isChanged()) << text.constData();
        // Browsing every element through the nodes changes nothing either.
        auto *list = qobject_cast<QZAQffKAFontCharList *>(font.findNode("/KA/CharacterList", 3));
        ASSERT_TRUE(list);
        for (unsigned i = 0; i < list->itemCount(); ++i) {
            ASSERT_TRUE(list->selectItem(i));
            QZAQffKAFontElementList *elements = list->elementList();
            // Selecting an element stores the one left before it, so this walk sends the values
            // through the nodes and back.
            for (unsigned k = 0; k < elements->itemCount(); ++k)
                elements->selectItem(k);
        }
        font.markChanged("/KA");
        ASSERT_TRUE(font.storeChildNodes());
        QZAQffKAFont again(path);
        // The saved file is read by a second font, and its characters are compared with those
        // still in memory.
        ASSERT_TRUE(again.kaFile());
        const KaFile *kb = again.kaFile();
        ASSERT_EQ(kb->count, ka->count);
        for (int32_t i = 0; i < ka->count; ++i) {
            EXPECT_EQ(kb->chars[i].number, ka->chars[i].number);
            EXPECT_EQ(ka_char_compare(&ka->chars[i], &kb->chars[i], 0), 0);
        }
    }
    // Refused files skip the checks in the loop. Without this limit the test would also pass if
    // nearly every file were damaged.
    EXPECT_GT(readable, 20);
}
