// The SMF data: settings in the store, opening and its messages, the code
// lists of elements and glyphs, the cursor's step and keep rules, the
// character's device rectangle and the element walks.

#include "glyph_test_util.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "gui/glyph/qzaqsmfdata.h"

namespace {

// Runs the shared SMF data object and the element cursor over two small text files that are
// written anew for each test. SetUp also empties the stored settings, closes the shared object and
// makes it read its preferences again, so that nothing passes from one test to the next. Tests
// either open the files by path or store settings first and let a query such as charOf,
// fillElementCodeList or setGlyph open them. Expected lists, positions and counts follow from the
// four glyph records below, where each element is given as its code and a box of four numbers.
const char *kStrokes = "7,stem,1\n3,2,0,0,100,100\n"
                       "8,bar,1\n4,2,0,0,100,0\n"
                       "9,dot,1\n5,2,0,0,10,10\n";
// Glyph 65: stem, bar, stem (the stem twice); 66: bar, dot; 67: dot alone;
// 68: a box of zero height.
const char *kElements = "65,3,7,0,0,100,200,8,0,100,100,200,7,100,0,200,200\n"
                        "66,2,8,0,0,100,100,9,0,0,50,50\n"
                        "67,1,9,0,0,10,10\n"
                        "68,1,8,0,10,100,10\n";

class SmfDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The paths are kept as local 8-bit bytes because open and the settings take char
        // pointers. As members they outlive each constData() pointer handed out in a test.
        elementPath = dir.filePath("elements.smf").toLocal8Bit();
        strokePath = dir.filePath("strokes.smf").toLocal8Bit();
        write(elementPath, kElements);
        write(strokePath, kStrokes);
        // This is the group that storeSettings fills: readWrite gets the parent path and adds
        // "/smf" itself.
        QSettings().remove("/tool/gedt/func/smf");
        data().close();
        data().readPrefs();
        // The preferred element lives in the shared object, so one left over from another test
        // would change which element the cursor picks. -1 means none.
        data().setPreferredElement(-1);
    }
    void TearDown() override
    {
        QSettings().remove("/tool/gedt/func/smf");
        data().close();
        data().readPrefs();
    }
    static void write(const QByteArray &path, const char *text)
    {
        QFile f(QString::fromLocal8Bit(path));
        // ASSERT_TRUE leaves only this helper, but a fatal failure during SetUp still keeps the
        // test body from running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QZAQSmfData &data() { return QZAQSmfData::instance(); }
    // Writes only to the store and does not touch the shared object, which finds the change later
    // through isActive, checkPrefs or its first opening.
    void storeSettings(int flags, const QByteArray &e, const QByteArray &s)
    {
        QZAQSmfSettings st;
        st.setFlags(flags);
        st.setElementPath(e.constData());
        st.setStrokePath(s.constData());
        // true writes to the store, false reads from it.
        st.readWrite("/tool/gedt/func", true);
    }

    QTemporaryDir dir;
    QByteArray elementPath, strokePath;
};

TEST_F(SmfDataTest, SettingsStoreCompareAndSetters)
{
    QZAQSmfSettings a;
    EXPECT_EQ(a.flags(), 0);
    EXPECT_STREQ(a.elementPath(), "");
    // A setter returns whether the value changed, so the same call repeated gives false.
    EXPECT_TRUE(a.setFlags(3));
    EXPECT_FALSE(a.setFlags(3));
    EXPECT_TRUE(a.setElementPath("/x/e.smf"));
    EXPECT_FALSE(a.setElementPath("/x/e.smf"));
    EXPECT_TRUE(a.setStrokePath("s"));
    // Null is stored as the empty string, which counts as a change from "s".
    EXPECT_TRUE(a.setStrokePath(nullptr));
    EXPECT_STREQ(a.strokePath(), "");
    a.readWrite("/tool/gedt/func", true);
    QSettings s;
    EXPECT_EQ(s.value("/tool/gedt/func/smf/flags").toInt(), 3);
    EXPECT_EQ(s.value("/tool/gedt/func/smf/element").toString(), "/x/e.smf");
    QZAQSmfSettings b;
    b.readWrite("/tool/gedt/func", false);
    EXPECT_TRUE(a == b);
    b.setElementPath("/x/E.smf");  // bytes compare: case counts
    EXPECT_TRUE(a != b);
    b.clear();
    EXPECT_TRUE(b == QZAQSmfSettings());
}

TEST_F(SmfDataTest, ActiveDescriptionAndCheckPrefs)
{
    QSignalSpy changed(&data(), &QZAQSmfData::prefsChanged);
    // This element path names no file of the test: isActive and description need only the
    // settings. Flag 1 switches the data on, so flags of 2 leave it inactive.
    storeSettings(2, "/some/folder/glyphs.smf", strokePath);
    EXPECT_FALSE(data().isActive());
    // The order comes from the argument, not from the stored flags: 3 contains bit 2 and gives the
    // glyph order, 1 lacks it and gives the element order, while the store holds 2 both times.
    EXPECT_EQ(data().description(3), "glyphs.smf; sorted by glyph");
    EXPECT_EQ(data().description(1), "glyphs.smf; sorted by element");

    storeSettings(1, elementPath, strokePath);
    EXPECT_TRUE(data().isActive());  // reads the change: no signal from here
    // Opened explicitly so that the following checkPrefs has an open object that it could wrongly
    // close.
    EXPECT_TRUE(data().ensureOpen(true));
    data().checkPrefs();  // unchanged: stays open, no signal
    EXPECT_TRUE(data().isOpen());
    EXPECT_EQ(changed.count(), 0);
    // Only the flags differ, from 1 to 0, with both paths unchanged. That is enough to close the
    // files and send one signal.
    storeSettings(0, elementPath, strokePath);
    data().checkPrefs();
    EXPECT_FALSE(data().isOpen());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SmfDataTest, OpenErrors)
{
    struct Case {
        const char *element, *stroke;
        QString message;
    };
    const QByteArray missing = dir.filePath("missing.smf").toLocal8Bit();
    // The element path is tested before the stroke path, so the row with two nulls reports the
    // element file alone.
    const Case cases[] = {
        {"", "s.smf", "[ERROR] SMF element file not specified."},
        {nullptr, nullptr, "[ERROR] SMF element file not specified."},
        {elementPath.constData(), "", "[ERROR] SMF stroke file not specified."},
        {missing.constData(), strokePath.constData(),
         QString("[ERROR] Failed to open SMF files \"%1\" and \"%2\".")
             .arg(QString::fromLocal8Bit(missing), QString::fromLocal8Bit(strokePath))},
    };
    for (const Case &c : cases) {
        // A new collector for each case, so that the exact comparison sees the messages of one
        // call only.
        MessageCollector messages;
        EXPECT_FALSE(data().open(c.element, c.stroke));
        EXPECT_EQ(messages.lines, QStringList{c.message});
    }
    MessageCollector messages;
    EXPECT_TRUE(data().open(elementPath.constData(), strokePath.constData()));
    EXPECT_TRUE(messages.lines.isEmpty());
    // A closed object opens from the settings; empty settings report again.
    data().close();
    // The paths given to open are not kept for reopening: charOf goes to the settings, which SetUp
    // left empty.
    EXPECT_EQ(data().charOf(65), nullptr);
    EXPECT_EQ(messages.count("[ERROR] SMF element file not specified."), 1);
    // The error count stays at 1 after this call, so -1 is turned down without another attempt to
    // open.
    EXPECT_EQ(data().charOf(-1), nullptr);
    EXPECT_EQ(messages.count("[ERROR] "), 1);
}

// Flattens a list to (code, glyph) numbers in list order, so that a comparison checks sorting and
// repeats as well as content.
std::vector<std::pair<uint32_t, uint32_t>> pairs(const ZAQCodeGidList &list)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (int i = 0; i < list.count(); ++i)
        out.emplace_back(uclValueNumber(uclCodeAt(list.ucl(), i)),
                         uclGlyphValueNumber(uclGlyphAt(list.ucl(), i)));
    return out;
}

TEST_F(SmfDataTest, CodeLists)
{
    storeSettings(1, elementPath, strokePath);
    using P = std::vector<std::pair<uint32_t, uint32_t>>;
    ZAQCodeGidList list;
    zaqselection<unsigned int> all(0, 100);
    // Flags 0 sort by element, then by glyph, and keep repeats: glyph 65 has the stem at two
    // places and gives {7, 65} twice.
    data().fillElementCodeList(list, all, 0);  // the stem of 65 twice
    EXPECT_EQ(pairs(list), (P{{7, 65}, {7, 65}, {8, 65}, {8, 66}, {8, 68}, {9, 66}, {9, 67}}));
    // Bit 1 drops the repeated pair, leaving six of the seven.
    data().fillElementCodeList(list, all, 1);
    EXPECT_EQ(pairs(list), (P{{7, 65}, {8, 65}, {8, 66}, {8, 68}, {9, 66}, {9, 67}}));
    // Bit 2 puts the glyph first: 65 with 7 and 8, 66 with 8 and 9, 67 with 9, and last 68 with 8.
    data().fillElementCodeList(list, all, 3);
    EXPECT_EQ(pairs(list), (P{{7, 65}, {8, 65}, {8, 66}, {9, 66}, {9, 67}, {8, 68}}));
    EXPECT_EQ(list.ucl()->flags, 1u);
    data().fillElementCodeList(list, zaqselection<unsigned int>(9u), 3);
    EXPECT_EQ(pairs(list), (P{{9, 66}, {9, 67}}));
    // No element has code 50. The list still holds two pairs from the call before, so a count of 0
    // shows that filling replaces the old content.
    data().fillElementCodeList(list, zaqselection<unsigned int>(50u), 3);
    EXPECT_EQ(list.count(), 0);
    // In a glyph list the code of each entry is the glyph's own number.
    data().fillGlyphCodeList(list, 1);
    EXPECT_EQ(pairs(list), (P{{65, 65}, {66, 66}, {67, 67}, {68, 68}}));
}

TEST_F(SmfDataTest, ElementWalksStopAndTakeNull)
{
    // A walk ends at the first callback result other than 0 and returns it. This callback gives 5
    // on its second call, so two of the four glyphs are visited.
    auto count = [](void *c, int) { return ++*static_cast<int *>(c) == 2 ? 5 : 0; };
    auto countPairs = [](void *c, int, int) { ++*static_cast<int *>(c); return 0; };
    int n = 0;
    EXPECT_EQ(forEachSmfGlyph(nullptr, &n, count), 0);
    EXPECT_EQ(forEachSmfGlyphElement(nullptr, &n, countPairs), 0);
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(data().open(elementPath.constData(), strokePath.constData()));
    EXPECT_EQ(forEachSmfGlyph(data().data(), &n, count), 5);
    EXPECT_EQ(n, 2);
    n = 0;
    EXPECT_EQ(forEachSmfGlyphElement(data().data(), &n, countPairs), 0);
    // 3 + 2 + 1 + 1 elements over the four glyphs, the repeated stem of 65 counted twice.
    EXPECT_EQ(n, 7);
}

TEST_F(SmfDataTest, CursorStepsAndKeepsTheElement)
{
    storeSettings(1, elementPath, strokePath);
    QZAQSmfCursor cursor;
    int id = 0;
    const char *name = nullptr;
    bool back = true, forward = true;
    // Without a glyph, info still writes every output. The flags start as true so that the reset
    // to false shows.
    EXPECT_FALSE(cursor.info(&id, &name, &back, &forward));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(name, nullptr);
    EXPECT_FALSE(back || forward);

    ASSERT_TRUE(cursor.setGlyph(data(), 65));
    EXPECT_TRUE(cursor.info(&id, &name, &back, &forward));
    EXPECT_EQ(id, 7);
    EXPECT_STREQ(name, "stem");
    EXPECT_FALSE(back);
    EXPECT_TRUE(forward);
    EXPECT_TRUE(cursor.step(false, true));   // to the bar; one more possible
    // The result tells whether another step the same way is possible, not whether this one moved:
    // the cursor goes from 1 to 2 and still returns false. Hence the position is checked
    // separately.
    EXPECT_FALSE(cursor.step(false, true));  // to the last; no further
    EXPECT_EQ(cursor.position(), 2);
    EXPECT_FALSE(cursor.step(false, true));  // on the last: stays
    EXPECT_EQ(cursor.position(), 2);
    EXPECT_TRUE(cursor.step(true, true));
    EXPECT_EQ(cursor.position(), 1);  // the bar

    // 66 has the bar: it stays current.
    ASSERT_TRUE(cursor.setGlyph(data(), 66));
    // The element is kept by its code, not its position: the bar is at 1 in glyph 65 and at 0 in
    // 66. Outputs that are not wanted may be null.
    EXPECT_TRUE(cursor.info(&id, nullptr, nullptr, nullptr));
    EXPECT_EQ(id, 8);
    // 67 lacks the bar: the preferred element, once.
    data().setPreferredElement(9);
    ASSERT_TRUE(cursor.setGlyph(data(), 65));  // the bar of 65 stays
    EXPECT_EQ(cursor.position(), 1);
    EXPECT_EQ(data().preferredElement(), 9);
    ASSERT_TRUE(cursor.setGlyph(data(), 67));  // no bar: the preferred dot, used up
    cursor.info(&id, nullptr, nullptr, nullptr);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(data().preferredElement(), -1);
    ASSERT_TRUE(cursor.setGlyph(data(), 65));  // no dot, no preferred: the first
    EXPECT_EQ(cursor.position(), 0);
    data().setPreferredElement(8);
    // The bar is also the first element of 66, so its code alone would not tell the preferred
    // choice from the fallback. The reset to -1 does.
    ASSERT_TRUE(cursor.setGlyph(data(), 66));  // no stem: the preferred bar
    cursor.info(&id, nullptr, nullptr, nullptr);
    EXPECT_EQ(id, 8);
    EXPECT_EQ(data().preferredElement(), -1);

    // One element: a step resets to 0 and fails.
    ASSERT_TRUE(cursor.setGlyph(data(), 67));
    EXPECT_FALSE(cursor.step(false, true));
    EXPECT_EQ(cursor.position(), 0);
    EXPECT_FALSE(cursor.setGlyph(data(), -1));
    EXPECT_FALSE(cursor.step(true, false));
}

TEST_F(SmfDataTest, DeviceRectAndDrawing)
{
    storeSettings(1, elementPath, strokePath);
    QZAQCharMapping mapping;
    mapping.setScale(1, -1);
    SmfChar *ch = data().charOf(65);
    ASSERT_NE(ch, nullptr);
    const QRectF r = smfCharDeviceRect(ch, mapping);
    const QPointF corner = mapping.mapToDevice(0, 0);
    // The elements of 65 together cover 0 to 200 both ways. With y turned over, the box reaches
    // from 200 above the origin down to it, and one unit of margin on each side gives 202 by 202.
    EXPECT_EQ(r, QRectF(corner.x() - 1, corner.y() - 201, 202, 202));
    // The caller owns what charOf returns and must free it before the pointer is used again.
    smf_char_free(&ch);
    ch = data().charOf(68);
    ASSERT_NE(ch, nullptr);
    // The only box of 68 runs from y 10 to y 10. An empty box gives the null rectangle, without
    // the margin.
    EXPECT_EQ(smfCharDeviceRect(ch, mapping), QRectF(0, 0, 0, 0));
    smf_char_free(&ch);
    EXPECT_EQ(smfCharDeviceRect(nullptr, mapping), QRectF(0, 0, 0, 0));

    // The current element red, the others black.
    QZAQSmfCursor cursor;
    ASSERT_TRUE(cursor.setGlyph(data(), 66));
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QZAQCharMapping shifted;
    shifted.setScale(1, -1);
    {
        QPainter p(&image);
        // Puts the glyph origin at (50, 250). With y pointing up, the 100 by 100 box of glyph 66
        // then lies within x 50 to 150 and y 150 to 250, inside the image.
        p.translate(50, 250);
        cursor.draw(&p, shifted);
    }
    int red = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // White has a high green value and so counts as neither colour. The loose limits, here
            // and in the counts below, leave room for blended edge pixels.
            red += qRed(c) > 200 && qGreen(c) < 80;
            black += qRed(c) < 80 && qGreen(c) < 80;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 5);
}

} // namespace
