// The font files of the maker's outline formats: opening, the node tree, the
// font interface, saving and autosave, the node dictionary and damaged files.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "test_font.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include <memory>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "gui/fontfiles/qzaqffvdxnodedict.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/fontfiles/qzaqffzaqfontcharlist.h"
#include "gui/fontfiles/qzaqffzaqfontfields.h"
#include "gui/fontfiles/qzaqffzaqfontmain.h"
#include "gui/fontfiles/qzaqufofolder.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"

namespace {

// Both arrays share the index k, and the file type the tests expect is 5 + k: "be" gives 5, "sc" 8
// and "iq" 11. The corpus test also picks its format by this index, so reordering the entries
// changes how its files are read.
const char *const kExtensions[7] = {"be", "vdx", "qq", "sc", "ib", "ii", "iq"};
const char *const kRoots[7] = {"ZAQBE", "ZAQVX", "ZAQQQ", "ZAQSC", "ZAQIB", "ZAQII", "ZAQIQ"};

// A new font of the extension with characters of the numbers, made through
// the class itself (a missing file in a writable folder is created).
std::unique_ptr<QZAQffZAQFont> makeFont(const QString &path, const std::vector<int> &numbers,
                                        double width = 500.0)
{
    std::unique_ptr<QZAQffZAQFont> font(new QZAQffZAQFont(path, 0));
    // With no numbers the list step is skipped and the font stays without characters, which the
    // tests of empty lists use.
    if (!numbers.empty()) {
        ZAQCodeGidList codes;
        // The raw list is filled between beginEdit and endEdit and goes to the font after that.
        // Each number serves twice, as the glyph's number and as its one code, so 65 becomes
        // character 65 with code 65.
        UCL *list = codes.beginEdit();
        for (int n : numbers) {
            UCLValue glyph;
            uclGlyphValueSetNumber(&glyph, static_cast<uint32_t>(n));
            const uint32_t code = static_cast<uint32_t>(n);
            uclAddCodesForGlyph(list, &glyph, &code, 1);
        }
        codes.endEdit();
        font->addMissingGlyphs(0, &codes, width);
    }
    // The added characters are an edit of the open font. A test that reads them back from the file
    // has to store or save first.
    return font;
}

QZAQffValue *valueAt(QZAQffNode *root, const char *path)
{
    // The cast gives null both when the path has no node and when the node there is not a value.
    // Callers that use the result directly therefore rely on the path being present in that
    // format.
    return qobject_cast<QZAQffValue *>(root->findNode(path, 3));
}

} // namespace

TEST(ZaqFontFile, EachFormatOpensWithItsTypeAndMainNode)
{
    ensureApplication();
    QTemporaryDir dir;
    for (int k = 0; k < 7; ++k) {
        const QString path = dir.filePath(QStringLiteral("f.%1").arg(kExtensions[k]));
        {
            // The font lives in a block of its own, so it is destroyed before the path is opened
            // again and the second object depends on what was stored in the file.
            auto font = makeFont(path, {65, 66});
            EXPECT_EQ(font->fileType(), 5 + k) << kExtensions[k];
            EXPECT_EQ(font->glyphCount(0), 2) << kExtensions[k];
            EXPECT_TRUE(font->storeChildNodes()) << kExtensions[k];
        }
        QZAQffZAQFont again(path, 0);
        EXPECT_EQ(again.fileType(), 5 + k);
        ASSERT_EQ(again.childCount(), 1);
        EXPECT_STREQ(again.childNodes(3).first()->name(), kRoots[k]);
        EXPECT_EQ(again.glyphCount(0), 2) << kExtensions[k];
        // The number after # is the character index, not the character number: index 1 here is
        // character 66.
        EXPECT_EQ(again.glyphNodePath(0, 1).str(), std::string("/") + kRoots[k] + "/CharacterList#1");
        const int flags = again.fontFlags(0);
        EXPECT_EQ(flags & 0xC0, 0xC0);
        // The low four bits follow the format: 0xA for "be" and "ib" (k 0 and 4), 0xC for "vdx"
        // and "ii" (1 and 5), 0x9 for "qq" and "iq" (2 and 6), and 0 for "sc" (3).
        EXPECT_EQ(flags & 0xF, k == 3 ? 0 : (k % 4 == 0 || k == 4) ? 0xA : (k == 1 || k == 5) ? 0xC : 0x9)
            << kExtensions[k];
    }
}

TEST(ZaqFontFile, MissingAndForeignFiles)
{
    ensureApplication();
    RecordingSink sink;
    QTemporaryDir dir;
    QZAQffZAQFont created(dir.filePath("new.be"), 0);
    EXPECT_EQ(created.fileType(), 5);
    // A created font has its main node at once, even with no characters in it.
    EXPECT_EQ(created.childCount(), 1);
    EXPECT_EQ(created.glyphCount(0), 0);

    QDir(dir.path()).mkdir("ro");
    // The owner may list and enter the folder but not write to it, so the missing file cannot be
    // created there.
    QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    // The messages are cleared before the construction because the refusal is reported while the
    // constructor runs.
    sink.got.clear();
    QZAQffZAQFont denied(dir.filePath("ro/new.be"), 0);
    if (::geteuid() != 0) {  // the superuser may write anywhere
        EXPECT_EQ(denied.childCount(), 0);
        EXPECT_TRUE(sink.got.join('\n').contains("permission denied")) << qPrintable(sink.got.join('\n'));
    }

    sink.got.clear();
    // An extension outside kExtensions leaves the object without nodes. It stays usable for calls,
    // and openRepository answers with the error number 105.
    QZAQffZAQFont other(dir.filePath("font.otf"), 0);
    EXPECT_EQ(other.openRepository(), 105);
    EXPECT_EQ(other.childCount(), 0);
    EXPECT_FALSE(sink.got.isEmpty());
}

TEST(ZaqFontFile, HeaderValuesByKind)
{
    ensureApplication();
    QTemporaryDir dir;
    auto be = makeFont(dir.filePath("a.be"), {65});
    auto ii = makeFont(dir.filePath("a.ii"), {65});
    auto sc = makeFont(dir.filePath("a.sc"), {65});
    // This relies on valueAt returning null, so a node that exists but is not a value counts as
    // absent too.
    auto has = [](QZAQffZAQFont *f, const char *root, const char *name) {
        return valueAt(f, (std::string("/") + root + "/FontHeader/" + name).c_str()) != nullptr;
    };
    for (const char *name : {"FontNumber", "FileName", "PointSize"})
        EXPECT_TRUE(has(be.get(), "ZAQBE", name)) << name;
    for (const char *name : {"ByteOrder", "MinX", "xPixelSize"})
        EXPECT_FALSE(has(be.get(), "ZAQBE", name)) << name;
    for (const char *name : {"ByteOrder", "MinX", "MaxX", "MinY", "MaxY"})
        EXPECT_TRUE(has(ii.get(), "ZAQII", name)) << name;
    for (const char *name : {"FontNumber", "FileName", "FontType", "PointSize", "MediumWidth"})
        EXPECT_FALSE(has(ii.get(), "ZAQII", name)) << name;
    // These nodes lie beside FontHeader, not in it, so they are looked up directly, without the
    // helper and its value cast.
    EXPECT_TRUE(ii->findNode("/ZAQII/FDBL/Version", 3));
    EXPECT_TRUE(ii->findNode("/ZAQII/FORT", 3));
    EXPECT_TRUE(ii->findNode("/ZAQII/FOGL", 3));
    EXPECT_TRUE(has(sc.get(), "ZAQSC", "xPixelSize"));
    EXPECT_TRUE(has(sc.get(), "ZAQSC", "CellHeight"));
    EXPECT_EQ(valueAt(sc.get(), "/ZAQSC/FontHeader/ScanDirection")->accessRights() & 2u, 0u);
    EXPECT_EQ(valueAt(be.get(), "/ZAQBE/FontHeader/FormatId")->rawText(), "be");

    // The italic angle in tenths goes out and comes back unchanged.
    QZAQffValue *angle = valueAt(be.get(), "/ZAQBE/FontHeader/ItalicAngle");
    angle->changeInt(-125);
    ASSERT_TRUE(be->storeChildNodes());
    // The saving font is checked first, since a store that converts the angle for the file must
    // not leave the converted number in the open tree. The reread below then checks the file
    // itself.
    EXPECT_EQ(valueAt(be.get(), "/ZAQBE/FontHeader/ItalicAngle")->toInt(), -125);
    QZAQffZAQFont reread(dir.filePath("a.be"), 0);
    EXPECT_EQ(valueAt(&reread, "/ZAQBE/FontHeader/ItalicAngle")->toInt(), -125);
    bool ok = false;
    // The node holds the tenths as an integer while the font interface answers with the angle
    // itself: -125 becomes -12.5.
    EXPECT_DOUBLE_EQ(reread.italicAngle(0, &ok), -12.5);
    EXPECT_TRUE(ok);
}

TEST(ZaqFontFile, CharacterItemsAndWidthEdits)
{
    ensureApplication();
    QTemporaryDir dir;
    auto font = makeFont(dir.filePath("w.ii"), {65, 66, 67});
    // Saving first gives the later checks a clean start: right after it the glyph answers -1 for
    // unchanged, and an edit turns that into 1.
    ASSERT_EQ(font->saveAs(font->filePath()), 0);  // the new characters are in the file now
    QZAQffZAQFontCharList *list = QZAQffZAQFont::characterListOf(font.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->keyNames(), (std::vector<std::string>{"CharacterHeader", "ContourHeader",
                                                          "PointList", "Instructions"}));
    ASSERT_TRUE(list->selectItem(1));
    EXPECT_EQ(font->glyphChanged(0, 1, 0), -1);
    // Storing a loaded item that nobody edited must not count as a change; otherwise merely
    // browsing the list would mark characters as modified.
    list->storeIfLoaded();  // only viewed: the glyph stays unchanged
    EXPECT_EQ(font->glyphChanged(0, 1, 0), -1);

    // LSB 50, CWidth 0 here (an empty character), RSB 50; RSB 80 makes TWidth 130.
    QZAQffNode *header = list->findNode("CharacterHeader", 3);
    ASSERT_NE(header, nullptr);
    header->setDoubleValue("LSB", 50, true);
    header->setDoubleValue("RSB", 50, true);
    // CWidth is read back, not assumed, so the sums below hold for whatever width the character
    // has.
    const double cwidth = header->doubleValue("CWidth", nullptr, 3);
    header->setDoubleValue("RSB", 80, true);
    EXPECT_DOUBLE_EQ(header->doubleValue("TWidth", nullptr, 3), 130 + cwidth);
    // TWidth is LSB + CWidth + RSB, so with CWidth at 0 the total goes from 130 to 150. The extra
    // 20 is shared equally between the bearings: LSB goes from 50 to 60 and RSB from 80 to 90.
    header->setDoubleValue("TWidth", 150 + cwidth, true);
    EXPECT_DOUBLE_EQ(header->doubleValue("LSB", nullptr, 3), 60);
    EXPECT_DOUBLE_EQ(header->doubleValue("RSB", nullptr, 3), 90);
    list->storeIfLoaded();
    // The edit reaches the font's change state through storeIfLoaded. Character 1 now answers 1,
    // and so does the query with -1 as index, while the untouched character 2 still answers -1.
    EXPECT_EQ(font->glyphChanged(0, 1, 0), 1);
    EXPECT_EQ(font->glyphChanged(0, -1, -1), 1);
    EXPECT_EQ(font->glyphChanged(0, 2, 1), -1);
    EXPECT_EQ(font->glyphVersionCurrent(0, 1), -1);
    EXPECT_TRUE(font->isChanged());
}

TEST(ZaqFontFile, ListEditsKeepNumCharsCurrent)
{
    ensureApplication();
    QTemporaryDir dir;
    auto font = makeFont(dir.filePath("l.be"), {65, 66, 67});
    QZAQffXNode list = font->glyphListNode(0);
    ASSERT_TRUE(list.isList());
    // Grow: a copy of the last character, which newGlyph numbers anew.
    EXPECT_TRUE(font->newGlyph(0, ZAQGid()));
    EXPECT_EQ(font->glyphCount(0), 4);
    EXPECT_EQ(font->glyphNumber(3, 0), 68);
    // NumChars follows the list at once, without a save in between.
    EXPECT_EQ(valueAt(font.get(), "/ZAQBE/FontHeader/NumChars")->toInt(), 4);
    // The selection bounds are inclusive: 0 to 1 removes characters 65 and 66 and leaves 67 and
    // 68.
    EXPECT_TRUE(list.removeSelection(QZAQffSelection(list.pathCStr(), 0, 1), 1, true));
    EXPECT_EQ(font->glyphCount(0), 2);
    EXPECT_EQ(valueAt(font.get(), "/ZAQBE/FontHeader/NumChars")->toInt(), 2);

    // The clipboard identifier of a copied block, and a paste of it.
    QZAQClipboard clip;
    ASSERT_TRUE(list.copySelection(&clip, QZAQffSelection(list.pathCStr(), 0, 0)));
    // Item 0 is character 67 after the removal above, so that is the number found in the copied
    // block.
    EXPECT_EQ(font->clipboardGlyphId(&clip), ZAQGid(67));
    // Both bounds are 0xFFFFFFFF, so the target selection names no existing item. The block holds
    // one character and takes the count from 2 to 3.
    EXPECT_TRUE(list.pasteSelection(&clip, QZAQffSelection(list.pathCStr(), 0xFFFFFFFFu, 0xFFFFFFFFu), 1, true));
    EXPECT_EQ(font->glyphCount(0), 3);

    // A damaged block inserts nothing that does not fit its bytes.
    QZAQClipboard bad;
    // The last hex escape ends at the g, which is not a hex digit. The array thus holds four
    // bytes, seven letters and the closing zero, 12 bytes in all, and sizeof passes them all on.
    const char junk[] = "\x01\x02\x03\x04garbage";
    // The block carries the path of a real character list, so it is its bytes, not its label, that
    // have to be rejected.
    bad.setData(junk, sizeof junk, "/ZAQBE/CharacterList", 0xFFFFFFFFu);
    list.pasteSelection(&bad, QZAQffSelection(list.pathCStr(), 0xFFFFFFFFu, 0xFFFFFFFFu), 1, true);
    EXPECT_EQ(font->glyphCount(0), 3);
    EXPECT_FALSE(font->clipboardGlyphId(&bad).isValid());

    // An empty list grows by character 101.
    auto empty = makeFont(dir.filePath("e.be"), {});
    QZAQffXNode elist = empty->glyphListNode(0);
    // A list without items has nothing to copy from when it grows, unlike the list above, so the
    // new character needs a number of its own.
    EXPECT_TRUE(elist.growSelection(QZAQffSelection(elist.pathCStr()), 1, true));
    ASSERT_EQ(empty->glyphCount(0), 1);
    EXPECT_EQ(empty->glyphNumber(0, 0), 101);
}

TEST(ZaqFontFile, SaveAutosaveAndCopies)
{
    ensureApplication();
    RecordingSink sink;
    QTemporaryDir dir;
    const QString path = dir.filePath("s.be");
    auto font = makeFont(path, {65, 66, 67});
    // The test needs the timer to be running, not to fire: the autosave itself is called by hand
    // below.
    font->setAutosaveTimeout(60000);
    EXPECT_TRUE(font->isAutosaveRunning());
    EXPECT_TRUE(font->autosave());
    EXPECT_TRUE(QFile::exists(path + "_AUTOSAVE"));
    // An autosave writes beside the target and does not count as a save, so the edits are still
    // pending.
    EXPECT_TRUE(font->isChanged());

    const QString copy = dir.filePath("copy.be");
    // The second argument selects the kind of export. This one is refused for this font, while
    // "save_a_copy_as" writes a full copy in the font's own format.
    EXPECT_FALSE(font->exportFile(copy, "fea"));
    EXPECT_TRUE(font->exportFile(copy, "save_a_copy_as"));
    EXPECT_TRUE(QFile::exists(copy));
    // Saving a copy neither moves the font to the new path nor clears its changed flag.
    EXPECT_EQ(font->filePath(), path);
    EXPECT_TRUE(font->isChanged());

    QZAQffXNode list = font->glyphListNode(0);
    // The removal comes after the copy was written, so the two files must differ in the end: two
    // characters at the font's path, three in the copy.
    list.removeSelection(QZAQffSelection(list.pathCStr(), 0, 0), 1, true);
    sink.got.clear();
    // Zero means success. A completed save clears the changed flag, stops the autosave timer and
    // removes the autosaved file, since that file has nothing left to protect.
    EXPECT_EQ(font->saveAs(path), 0);
    EXPECT_FALSE(font->isChanged());
    EXPECT_FALSE(font->isAutosaveRunning());
    EXPECT_FALSE(QFile::exists(path + "_AUTOSAVE"));
    EXPECT_TRUE(sink.got.join('\n').contains("end saving")) << qPrintable(sink.got.join('\n'));
    // The list changed before the save: its views are told to refresh.
    EXPECT_STREQ(font->changeSelection()->nodepath(), "/ZAQBE/CharacterList");
    EXPECT_EQ(valueAt(font.get(), "/ZAQBE/FontHeader/NumChars")->toInt(), 2);
    QZAQffZAQFont reread(path, 0);
    EXPECT_EQ(reread.glyphCount(0), 2);
    QZAQffZAQFont copied(copy, 0);
    EXPECT_EQ(copied.glyphCount(0), 3);
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // The marker keeps a missing file apart from an empty one, so a comparison with earlier
    // contents also notices a file that has vanished.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Files may not grow beyond a few bytes while it lives, as on a full disk:
// every write of a font fails part way. Writes past the limit fail with
// EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored before the limit drops. The default action of SIGXFSZ ends the
        // process, so the test program would die at the first write that is too long.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit low = m_old;
        // Only the soft limit is lowered. The hard limit keeps its old value, which is what lets
        // the destructor raise the soft one again without special rights.
        low.rlim_cur = bytes;
        // The result is kept for the test to check, because without a working limit the saves
        // would succeed and the test would prove nothing.
        m_ok = setrlimit(RLIMIT_FSIZE, &low) == 0;
    }
    ~FileSizeLimit()
    {
        // The old limit comes back before the old handler, so at no moment is the low limit in
        // force together with a handler that could end the process. Both settings belong to the
        // whole process, not just to the font's files.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

// A save, a saved copy or an autosave that cannot be written completely
// leaves every file as it was, leaves no stray file beside them, and keeps
// the edits: the repository, the tree, the changed flag, the timer and the
// autosaved copy.
TEST(ZaqFontFile, FailedSavesLeaveTheFilesAndTheEditsAlone)
{
    ensureApplication();
    RecordingSink sink;
    QTemporaryDir dir;
    const QString path = dir.filePath("f.be");
    std::vector<int> numbers;
    // Forty characters make a file of more than 1000 bytes, which the check below confirms, so a
    // limit of 256 stops the write in the middle.
    for (int n = 65; n < 65 + 40; ++n)
        numbers.push_back(n);
    auto font = makeFont(path, numbers);
    ASSERT_EQ(font->saveAs(path), 0);
    const QByteArray saved = fileBytes(path);
    ASSERT_GT(saved.size(), 1000);

    font->setAutosaveTimeout(60000);
    QZAQffXNode list = font->glyphListNode(0);
    // Items 0 to 4 are five characters, so the edited font has 35 while the file at the path still
    // holds 40.
    ASSERT_TRUE(list.removeSelection(QZAQffSelection(list.pathCStr(), 0, 4), 1, true));
    ASSERT_TRUE(font->isChanged());
    ASSERT_TRUE(font->autosave());
    const QString autosaved = path + "_AUTOSAVE";
    // The contents of all three files are recorded before the limit applies: the saved font, the
    // autosaved copy and the exported copy.
    const QByteArray copyBytes = fileBytes(autosaved);
    const QString other = dir.filePath("other.be");
    ASSERT_TRUE(font->exportFile(other, "save_a_copy_as"));
    const QByteArray otherBytes = fileBytes(other);
    // Hidden files are listed as well, so that a temporary file with a leading dot would show up
    // in the comparison.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    sink.got.clear();
    {
        // The limit ends with this block, so the later save can write in full again.
        FileSizeLimit limit(256);
        ASSERT_TRUE(limit.ok());
        EXPECT_NE(font->saveAs(path), 0);
        EXPECT_FALSE(font->exportFile(other, "save_a_copy_as"));
        EXPECT_FALSE(font->autosave());
    }
    const QString log = sink.got.join('\n');
    EXPECT_TRUE(log.contains("[ERROR] uglRwsFontSave")) << qPrintable(log);
    // The closing message is expected after a failed save too, so it must not be taken as a sign
    // of success.
    EXPECT_TRUE(log.contains("end saving")) << qPrintable(log);
    EXPECT_EQ(font->status(), 2u);
    EXPECT_EQ(fileBytes(path), saved);
    EXPECT_EQ(fileBytes(autosaved), copyBytes);
    EXPECT_EQ(fileBytes(other), otherBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    EXPECT_TRUE(font->isChanged());
    EXPECT_TRUE(font->isAutosaveRunning());
    // The removal of the five characters survives the failure, in the list and in the NumChars
    // value alike.
    EXPECT_EQ(font->glyphCount(0), 35);
    EXPECT_EQ(valueAt(font.get(), "/ZAQBE/FontHeader/NumChars")->toInt(), 35);

    // Once the disk has room again the same save goes through.
    EXPECT_EQ(font->saveAs(path), 0);
    EXPECT_FALSE(font->isChanged());
    EXPECT_FALSE(QFile::exists(autosaved));
    // A fresh object reads the file, which shows that the 35 characters arrived on disk.
    EXPECT_EQ(QZAQffZAQFont(path, 0).glyphCount(0), 35);
}

// An encoding file goes to the font through the node it is given: the file
// node or any node below it. The note comes first, the error only when the
// import fails.
TEST(ZaqFontFile, EncodingFileImportThroughANode)
{
    ensureApplication();
    RecordingSink sink;
    QTemporaryDir dir;
    auto font = makeFont(dir.filePath("e.be"), {65, 66});
    const QString cha = dir.filePath("e.cha");
    ASSERT_TRUE(writeCodeTable(cha, {"ZAQNum;PSName", "65;A", "66;B"}));
    sink.got.clear();

    EXPECT_TRUE(QZAQUfoFolder::importEncodingFile(cha, font.get()));
    EXPECT_EQ(sink.got, QStringList({QString("[NOTE] Import encoding file \"%1\" at node \"e.be/\".").arg(cha)}));
    ASSERT_TRUE(font->codeTableName());
    EXPECT_EQ(QString::fromLocal8Bit(font->codeTableName()), cha);
    // The name is resolved through the PSName column of the imported table, whose second row gives
    // B the number 66.
    EXPECT_EQ(font->codeTableGlyphId("B", 0), ZAQGid(66));

    struct Case {
        QString file;
        bool withNode;
        const char *nodeText;
    };
    // The first case has a good node and a file that does not exist, the second a good file and no
    // node. Without a node the messages show an empty name between the quotes.
    const Case cases[] = {
        {dir.filePath("missing.cha"), true, "e.be/ZAQBE"},
        {cha, false, ""},
    };
    for (const Case &c : cases) {
        sink.got.clear();
        QZAQffNode *node = c.withNode ? font->findNode("/ZAQBE", 3) : nullptr;
        EXPECT_FALSE(QZAQUfoFolder::importEncodingFile(c.file, node));
        // Other messages may come between the two, so only the first and the last are compared in
        // full, and the count of errors below has to be exactly one.
        ASSERT_GE(sink.got.size(), 2);
        EXPECT_EQ(sink.got.first(),
                  QString("[NOTE] Import encoding file \"%1\" at node \"%2\".").arg(c.file, c.nodeText));
        EXPECT_EQ(sink.got.last(),
                  QString("[ERROR] Failed to import encoding file \"%1\" at node \"%2\".").arg(c.file, c.nodeText));
        EXPECT_EQ(sink.got.filter("[ERROR]").size(), 1) << qPrintable(sink.got.join('\n'));
    }
    // The main node passes the import on to its file.
    sink.got.clear();
    EXPECT_TRUE(QZAQUfoFolder::importEncodingFile(cha, font->findNode("/ZAQBE/FontHeader", 3)));
    EXPECT_EQ(sink.got.size(), 1);
}

TEST(ZaqFontFile, InterfaceAnswers)
{
    ensureApplication();
    QTemporaryDir dir;
    auto font = makeFont(dir.filePath("i.qq"), {65, 66});
    // The path is built from the index alone: 12 is accepted although the font has two characters.
    EXPECT_EQ(font->glyphNodePath(0, 12).str(), "/ZAQQQ/CharacterList#12");
    EXPECT_FALSE(font->notdefGlyph(0).isValid());
    // An empty wish gets the number after the highest one in use, 66 + 1 = 67.
    EXPECT_EQ(font->freeGlyphId(0, ZAQGid()), ZAQGid(67));
    EXPECT_EQ(font->glyphIdSuffix(ZAQGid(66), 0), "ZAQ66");
    // No code table is attached yet, so the name is read as the suffix form from above: "ZAQ65"
    // finds character 65, while "ZAQ99" finds nothing because the font has no such character.
    EXPECT_EQ(font->codeTableGlyphId("ZAQ65", 0), ZAQGid(65));
    EXPECT_FALSE(font->codeTableGlyphId("ZAQ99", 0).isValid());
    EXPECT_EQ(font->codeKeyLabel(0, -1), "Character Number");

    QSignalSpy spy(font.get(), SIGNAL(attributesChanged()));
    EXPECT_TRUE(font->setFontFlags(0, 0x100, true));
    // Setting the same flags again changes nothing, so it returns false and sends no signal; the
    // count stays at 1.
    EXPECT_FALSE(font->setFontFlags(0, 0x100, true));
    EXPECT_EQ(spy.count(), 1);

    // Consecutive duplicates are dropped: 65, 65, 66, 65 adds nothing new here.
    auto grown = makeFont(dir.filePath("g.be"), {65, 65, 66, 65, 70});
    // The distinct numbers 65, 66 and 70 remain.
    EXPECT_EQ(grown->glyphCount(0), 3);

    // A code table without the key column warns and still announces itself.
    RecordingSink sink;
    QSignalSpy attached(font.get(), SIGNAL(attachmentChanged(const char *)));
    const QString cha = dir.filePath("t.cha");
    // The header names UNINum where the import looks for ZAQNum.
    ASSERT_TRUE(writeCodeTable(cha, {"UNINum PSName", "0x41 A"}));
    font->importCodeTable(cha);
    EXPECT_TRUE(sink.got.join('\n').contains("[WARNING] Missing key \"ZAQNum\"")) << qPrintable(sink.got.join('\n'));
    EXPECT_GE(attached.count(), 1);

    // Block fonts with the 0x200 bits take a free wish from 65537.
    auto block = makeFont(dir.filePath("b.ib"), {65});
    block->setFontFlags(0, 0x200, false);
    EXPECT_EQ(block->freeGlyphId(0, ZAQGid(70000)), ZAQGid(70000));
    // A wish of 70000 is free and kept as it is, but 12 lies below the range and is replaced by
    // its first number, 65537.
    EXPECT_EQ(block->freeGlyphId(0, ZAQGid(12)).number(), 65537);
}

TEST(ZaqFontFile, NodeDictionary)
{
    QZAQffVDXNodeDict dict;
    EXPECT_EQ(dict.descriptionCount(), 80);
    // The formats share their descriptions: the root of the path is replaced by ZAQBE before the
    // lookup. Item numbers such as #4 are dropped as well, but a bare root keeps its own
    // description.
    EXPECT_EQ(dict.describePath("/ZAQVX/FontHeader/ItalicAngle"), "/ZAQBE/FontHeader/ItalicAngle");
    EXPECT_EQ(dict.describePath("/ZAQSC/CharacterList#4/ScanLineList#0"),
              "/ZAQBE/CharacterList/ScanLineList");
    EXPECT_EQ(dict.describePath("/ZAQII"), "/ZAQII");
    EXPECT_EQ(dict.descriptionCount(), 80);
    dict.describePath("/ZAQBE/Nowhere");
    // This path maps to /ZAQBE/Nowhere too, so it meets the entry the line above has just added,
    // and the count rises by one, not two.
    dict.describePath("/ZAQIB/Nowhere");
    EXPECT_EQ(dict.descriptionCount(), 81);  // one entry per missing path
    EXPECT_TRUE(dict.handlesPath("/ZAQBE"));
    EXPECT_TRUE(dict.handlesPath("/KA/CharacterList"));
    EXPECT_FALSE(dict.handlesPath("/OTF"));
    EXPECT_FALSE(dict.handlesPath(nullptr));

    ensureApplication();
    QTemporaryDir dir;
    auto font = makeFont(dir.filePath("d.ii"), {65});
    EXPECT_TRUE(dict.handlesNode(font.get()));
    QZAQffZAQFontCharList *list = QZAQffZAQFont::characterListOf(font.get());
    ASSERT_TRUE(list->selectItem(0));
    // Only the start is compared, so more details may follow the counts.
    EXPECT_TRUE(dict.nodeDetails(list).startsWith("character number 65, 0 contours, 0 points"))
        << qPrintable(dict.nodeDetails(list));
    EXPECT_EQ(dict.valueTypeName(valueAt(font.get(), "/ZAQII/FontHeader/FontName")), "char[80]");
    EXPECT_EQ(dict.valueTypeName(valueAt(font.get(), "/ZAQII/FontHeader/MinX")), "long");
    EXPECT_EQ(dict.valueTypeName(list), "list");
    EXPECT_EQ(dict.nodeLabel(font.get()), "Root");
}

TEST(ZaqFontFile, HintCodeWalkGivesEveryWordItsRole)
{
    // kind 4 with two items, then kind 15 with one, then a bad length.
    const uint16_t words[] = {4, 16, 1, 2, 3, 4, 5, 6, 15, 12, 7, 8, 9, 10, 22, 14, 0, 0};
    // The leading four bytes hold the length of the whole block, themselves included: 4 + 18 words
    // of 2 bytes = 40.
    std::vector<uint8_t> code(4 + sizeof words);
    const uint32_t length = static_cast<uint32_t>(code.size());
    std::memcpy(code.data(), &length, 4);
    std::memcpy(code.data() + 4, words, sizeof words);
    std::vector<uint32_t> roles;
    int fault = 0;
    InstrCodeWalk(reinterpret_cast<const RwsHintCode *>(code.data()), &roles,
                  [](void *user, uint32_t role, uint16_t) {
                      static_cast<std::vector<uint32_t> *>(user)->push_back(role);
                      return 0;
                  },
                  &fault);
    // Lengths are in bytes and include the kind and length words. Kind 4 with 16 covers eight
    // words: roles 1 and 2, then 3, 4, 19 for each item. Kind 15 with 12 covers six: 1, 2, 8, 7,
    // 20, 18. The word 22 still gets role 1, but its length of 14 exceeds the 8 bytes left, so the
    // walk stops there with a fault, after 15 roles for 18 words.
    EXPECT_EQ(roles, (std::vector<uint32_t>{1, 2, 3, 4, 19, 3, 4, 19, 1, 2, 8, 7, 20, 18, 1}));
    EXPECT_EQ(fault, 2);
}

TEST(ZaqFontFile, EveryCorpusFileWalksWithoutCrash)
{
    ensureApplication();
    RecordingSink sink;  // the damaged files' messages stay here
    QTemporaryDir dir;
    const QDir corpus(QStringLiteral(TOV_SOURCE_DIR) + "/fuzz/corpus/ugl_font");
    int opened = 0;
    for (const QString &name : corpus.entryList(QDir::Files)) {
        QFile in(corpus.filePath(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        if (bytes.isEmpty())
            continue;
        // The first byte of a corpus file picks the format and the rest is the font: a 9 gives 9 %
        // 7 = 2, "qq". The cast matters where char is signed, since a byte of 0x80 or more would
        // otherwise give a negative index.
        const QString path = dir.filePath(QStringLiteral("c.%1").arg(kExtensions[uint8_t(bytes[0]) % 7]));
        QFile::remove(path);
        {
            // The block closes the file, and so flushes it, before the font opens the same path.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes.mid(1));
        }
        QZAQffZAQFont font(path, 1);
        QZAQffZAQFontCharList *list = QZAQffZAQFont::characterListOf(&font);
        if (!list)
            continue;
        ++opened;
        // The caps of 50 characters and 40 sub-items bound the running time, as a damaged file may
        // claim a huge count.
        const unsigned count = qMin(list->itemCount(), 50u);
        for (unsigned i = 0; i < count; ++i) {
            // The result is ignored on purpose of the walk: an item that cannot be loaded must
            // still leave the list fit for the calls that follow.
            list->selectItem(i);
            for (QZAQffNode *child : list->childNodes(3)) {
                if (auto *sub = qobject_cast<QZAQffList *>(child)) {
                    for (unsigned j = 0; j < qMin(sub->itemCount(), 40u); ++j) {
                        sub->selectItem(j);
                        sub->childNodes(3);
                    }
                } else {
                    child->childNodes(3);
                }
            }
            double lsb = 0;
            font.glyphMetrics(0, static_cast<int>(i), 0, &lsb, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr);
            // The caller owns the outline. Deleting is also fine when there is none, as delete
            // accepts null.
            delete font.glyphOutline(0, static_cast<int>(i), 0, 0, 1, 1, 0);
        }
        for (QZAQffNode *child : QZAQffZAQFont::mainNodeOf(&font)->childNodes(3))
            child->childNodes(3);
    }
    // Without this check an empty or missing corpus folder would let the test pass with nothing
    // walked.
    EXPECT_GT(opened, 0);
}

namespace {

struct OracleGlyph {
    int code = 0;
    double advance = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // A point is x, y and a third value that is zero or not, which later decides the point's kind.
    std::vector<std::vector<std::array<double, 3>>> contours;
};

// DejaVu Sans as fontTools reads it: codes up to the limit.
std::vector<OracleGlyph> dejavuGlyphs(int limit)
{
    // When the command cannot be started this stays empty, and the caller's check for more than
    // 100 glyphs fails.
    std::vector<OracleGlyph> out;
    const std::string cmd = std::string(TOV_PYTHON3) + " " TOV_SOURCE_DIR
                            "/tests/truetype/data/dejavu_glyphs.py "
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    pclose(p);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        OracleGlyph g;
        int points = 0, extra = 0;
        in >> g.code >> g.advance >> g.xMin >> g.yMin >> g.xMax >> g.yMax >> points >> extra;
        std::string tok;
        while (in >> tok) {
            // A bar opens a new contour and has to come before its first point, because points are
            // added to the last contour. After the eight leading numbers, "| 10 0 1 20 5 0" gives
            // one contour with two points.
            if (tok == "|") {
                g.contours.emplace_back();
                continue;
            }
            // The token just read is already the x value, so only two more numbers are taken from
            // the stream.
            std::array<double, 3> pt{std::stod(tok), 0, 0};
            in >> pt[1] >> pt[2];
            g.contours.back().push_back(pt);
        }
        // Characters without points, such as the space, are left out, so the glyph count can later
        // be compared directly.
        if (g.code <= limit && points > 0)
            out.push_back(g);
    }
    return out;
}

} // namespace

TEST(ZaqFontFile, GlyphMetricsOfADejaVuFontMatchFontTools)
{
    ensureApplication();
    const std::vector<OracleGlyph> glyphs = dejavuGlyphs(0x17F);
    ASSERT_GT(glyphs.size(), 100u);
    QTemporaryDir dir;
    const std::string path = dir.filePath("dejavu.iq").toStdString();
    {
        RwsFont *f = rws_font_new(0);
        ASSERT_EQ(rws_open(f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        // The body size written here is what the font interface later returns as units per em.
        int32_t body = 2048;
        RwsFontItems items;
        items.BodySize = &body;
        rws_font_info_items(f, 1, items);
        // One character object serves all glyphs and is initialised anew for each code.
        RwsChar *ch = rws_char_new();
        for (const OracleGlyph &g : glyphs) {
            ASSERT_EQ(rws_char_init_for_font(f, ch, g.code), 0);
            std::vector<int16_t> k;
            std::vector<float> x, y;
            for (const auto &c : g.contours)
                for (size_t i = 0; i <= c.size(); ++i) {
                    // The index runs one past the end and wraps, so the first point is repeated to
                    // close the contour: three points are written as four.
                    const auto &pt = c[i % c.size()];
                    // Kind 12 starts a contour. After it, a nonzero third value gives 13 and a
                    // zero gives 14, and the repeated first point is judged by its own third
                    // value.
                    k.push_back(i == 0 ? 12 : (pt[2] != 0 ? 13 : 14));
                    x.push_back(static_cast<float>(pt[0]));
                    y.push_back(static_cast<float>(pt[1]));
                }
            ASSERT_EQ(rws_char_set_points(ch, static_cast<int>(k.size()), k.data(), x.data(), y.data()), 0);
            // The left edge of the box is passed as the left side bearing, which is why lsb is
            // compared with xMin further down.
            ASSERT_EQ(rws_char_set_metrics(ch, g.code, g.advance, g.xMin, 0, 0), 0);
            ASSERT_EQ(rwbs_write(f, ch), 0) << g.code;
        }
        rws_char_free(&ch);
        ASSERT_EQ(rwbs_save(f), 0);
        rws_close(f);
        rws_font_free(&f);
    }
    QZAQffZAQFont font(QString::fromStdString(path), 1);
    ASSERT_EQ(font.glyphCount(0), static_cast<int>(glyphs.size()));
    EXPECT_EQ(font.unitsPerEm(0), 2048.0);
    for (const OracleGlyph &g : glyphs) {
        // The index is looked up by character number, so the comparison does not depend on the
        // order in the file.
        const int cid = font.glyphIndexOfNumber(g.code, 0);
        ASSERT_GE(cid, 0) << g.code;
        double lsb, rsb, xMin, yMin, xMax, yMax;
        ASSERT_TRUE(font.glyphMetrics(0, cid, 0, &lsb, &rsb, nullptr, nullptr, &xMin, &yMin, &xMax, &yMax));
        // The store keeps x with the box at the left side bearing's place.
        EXPECT_NEAR(xMax - xMin, g.xMax - g.xMin, 1.0) << g.code;
        EXPECT_NEAR(yMin, g.yMin, 1.0) << g.code;
        EXPECT_NEAR(yMax, g.yMax, 1.0) << g.code;
        EXPECT_NEAR(lsb, g.xMin, 1.0) << g.code;
        // Left bearing, box width and right bearing must add up to the advance. The tolerance is
        // one unit of the 2048 to the em.
        EXPECT_NEAR(lsb + (xMax - xMin) + rsb, g.advance, 1.0) << g.code;
    }
}
