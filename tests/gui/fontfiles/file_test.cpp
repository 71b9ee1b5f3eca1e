// The font-file root on the node tree: change notes, the change selection
// and signals, save options, rights and reverting; the font interface's
// base answers and code-table accessors; the maker's font files and their
// node dictionary.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/fontfiles/qzaqffvdxnodedict.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/qzaqmessagesink.h"

namespace {

// Records messages in order of arrival for as long as the object lives: the constructor installs
// it and the destructor takes it out again. A test that checks the messages therefore creates it
// before the calls that write them.
class RecordingSink : public QZAQMessageSink {
public:
    RecordingSink() { install(this); }
    ~RecordingSink() override { uninstall(this); }
    QStringList got;
    void dispatchMessage(const QString &text, bool) override { got << text; }
    void setMessageLevel(int) override {}
};

// A node that keeps the children attached to it.
class Keeper : public QZAQffNode {
public:
    // Passing the parent attaches the node to it, and the parent then owns it, which is why the
    // tests create nodes with new and do not delete them.
    Keeper(QZAQffNode *parent, const char *name) : QZAQffNode(parent, name, 0) {}
    void createChildNodes() override
    {
        // The list is taken before the update begins, so the loop walks a fixed set of children
        // while keepChild works on the node.
        const QList<QZAQffNode *> children = childNodes(4);
        beginChildUpdate();
        for (QZAQffNode *c : children)
            keepChild(c);
        // Children confirmed between the begin and end calls stay attached, so a load leaves the
        // nodes built by hand in place.
        endChildUpdate();
    }
};

// A font file of the OpenType kind with an attached code table.
class TableFont : public QZAQffFile, public QZAQffFont {
public:
    // File type 13 is one that fontOf accepts; the second base supplies the font interface it
    // looks for.
    explicit TableFont(const QString &path) : QZAQffFile(path, 3) { setFileType(13); }
    const ChaTable *codeTable() const override { return table; }
    void createChildNodes() override
    {
        const QList<QZAQffNode *> children = childNodes(4);
        beginChildUpdate();
        for (QZAQffNode *c : children)
            keepChild(c);
        endChildUpdate();
        // Counts the loads, so that a test can tell that several changes load the children once.
        ++loads;
    }
    // Changes the type after construction, to try one object against the type filter of fontOf.
    void setType(int type) { setFileType(type); }
    // Borrowed, not owned: the test keeps the table alive. Null stands for a font without a code
    // table.
    const ChaTable *table = nullptr;
    int loads = 0;
};

// A collection of fonts: the font index is the number behind "/TTC/OTF",
// less one.
class Collection : public TableFont {
public:
    explicit Collection(const QString &path) : TableFont(path) {}
    int fontCount() override { return fonts; }
    // Both outputs are reset first, so a path outside the fonts leaves -1. For "/TTC/OTF2/glyf"
    // atoi reads "2/glyf", stops at the slash and gives 2, less one is font 1. The result is false
    // because no glyph is named, yet the font index is filled in.
    bool parseGlyphNodePath(const char *path, int *fid, int *cid) override
    {
        *fid = -1;
        *cid = -1;
        if (std::strncmp(path, "/TTC/OTF", 8) == 0)
            *fid = std::atoi(path + 8) - 1;
        return false;
    }
    // Tests set this to -1 for a file that holds a single font instead of a collection.
    int fonts = 2;
};

// Has to be connected through std::ref: a plain functor is copied into the connection, and the
// count in the test's own object would stay 0.
struct Counter {
    int n = 0;
    void operator()() { ++n; }
};

}  // namespace

TEST(FontFile, PathsAndOptions)
{
    QZAQffFile relative("some/where.vdx", 0);
    EXPECT_EQ(relative.filePath(), QDir::current().absoluteFilePath("some/where.vdx"));
    EXPECT_STREQ(relative.filePathCStr(), QFile::encodeName(relative.filePath()).constData());
    EXPECT_EQ(relative.fileName(), "where.vdx");
    EXPECT_EQ(relative.rootNode(), &relative);
    EXPECT_EQ(relative.fileNode(), &relative);
    EXPECT_EQ(relative.fileNode<QZAQffFile>(), &relative);
    EXPECT_TRUE(QZAQff::isFile(&relative));
    EXPECT_EQ(relative.fileType(), 0);
    // A null option is ignored and adds nothing to the list.
    relative.addSaveOption(nullptr);
    EXPECT_FALSE(relative.hasSaveOption("x"));
    relative.addSaveOption("cff_subrize");
    relative.addSaveOption("uglautohint");
    EXPECT_TRUE(relative.hasSaveOption("cff_subrize,uglautohint"));
    // The query is a substring search over the options joined with commas. "autohint" was not
    // added by itself but is found inside "uglautohint", and the query above matches across the
    // comma.
    EXPECT_TRUE(relative.hasSaveOption("autohint"));
    relative.clearSaveOptions();
    EXPECT_FALSE(relative.hasSaveOption("autohint"));
    relative.setFilePath("/abs/other.be");
    EXPECT_EQ(relative.filePath(), "/abs/other.be");
}

TEST(FontFile, RightsFromTheFile)
{
    QTemporaryDir dir;
    // The file does not exist yet, but its folder does, so it can be created and counts as
    // writable.
    EXPECT_EQ(QZAQffFile(dir.filePath("new.vdx"), 0).accessRights(), 2u);
    EXPECT_EQ(QZAQffFile(dir.filePath("no/such/new.vdx"), 0).accessRights(), 0u);
    // Opened with 1, the file answers read-only even where the folder is missing; the same path
    // opened with 0 gives no rights at all.
    EXPECT_EQ(QZAQffFile(dir.filePath("no/such/new.vdx"), 1).accessRights(), 1u);
    QZAQffFile readOnly(dir.filePath("x.vdx"), 1);
    EXPECT_TRUE(readOnly.isReadOnly());
    Keeper child(&readOnly, "c");
    // A node has no rights of its own here; the answer comes from the file it hangs under.
    EXPECT_TRUE(child.isReadOnly());
}

TEST(FontFile, ChangesReachTheFile)
{
    RecordingSink sink;
    TableFont file("/fonts/a.vdx");  // its children survive the load of markChanged
    auto *table = new Keeper(&file, "table");
    auto *value = new QZAQffValue(table, 10, 1, false, "width", 0);
    QStringList paths;
    Counter plain, flag;
    // QOverload picks the signal that carries the path from the two named formatChanged. The text
    // is copied into a QString at once, so the list does not depend on how long the pointer stays
    // valid.
    QObject::connect(&file, QOverload<const char *>::of(&QZAQffFile::formatChanged),
                     [&](const char *p) { paths << p; });
    QObject::connect(&file, QOverload<>::of(&QZAQffFile::formatChanged), std::ref(plain));
    QObject::connect(&file, &QZAQffFile::changedFlagChanged, std::ref(flag));
    QZAQffXNode handle(value);
    Counter relayed;
    QObject::connect(&handle, QOverload<>::of(&QZAQffXNode::formatChanged), std::ref(relayed));

    value->changeInt(2);
    value->changeInt(3);
    file.markChanged("/table");
    EXPECT_EQ(paths, QStringList({"/table/width", "/table/width", "/table"}));
    EXPECT_EQ(plain.n, 3);
    // The flag signal marks a transition: three changes in a row turn the file from unchanged to
    // changed once.
    EXPECT_EQ(flag.n, 1);
    EXPECT_EQ(file.loads, 1);  // the first change loaded the file's children
    // The handle stands on the value but also relays the change at "/table", so it follows the
    // whole file and not just its own node.
    EXPECT_EQ(relayed.n, 3);
    EXPECT_TRUE(file.isChanged());
    EXPECT_TRUE(table->isChanged());
    ASSERT_NE(value->changeSelection(), nullptr);
    // The latest change replaces the one before, so "/table" has taken the place of
    // "/table/width".
    EXPECT_STREQ(file.changeSelection()->nodepath(), "/table");
    EXPECT_FALSE(file.changeSelection()->hasIndices());
    EXPECT_EQ(sink.got, QStringList({"[NOTE] \"a.vdx\" has been changed at \"/table/width\".",
                                     "[NOTE] \"a.vdx\" has been changed at \"/table/width\".",
                                     "[NOTE] \"a.vdx\" has been changed at \"/table\"."}));
    EXPECT_TRUE(handle.isFileChanged());
    EXPECT_EQ(handle.fileName(), "a.vdx");

    // With its signals blocked the file writes no note; it still records.
    sink.got.clear();
    file.blockSignals(true);
    value->changeInt(4);
    file.blockSignals(false);
    EXPECT_TRUE(sink.got.isEmpty());
    EXPECT_STREQ(file.changeSelection()->nodepath(), "/table/width");

    file.clearFileChanged();
    EXPECT_EQ(flag.n, 2);
    // The file is already unchanged, so a second clearing sends no signal and the count stays at
    // 2.
    file.clearFileChanged();
    EXPECT_EQ(flag.n, 2);
    EXPECT_FALSE(handle.isFileChanged());

    // The other remembered selections are only kept.
    EXPECT_EQ(file.fileSelection2(), nullptr);
    // With a range given, the selection holds indices 2 to 5 besides the path; changes made
    // without one have no indices.
    file.rememberChange("/x", 2, 5);
    EXPECT_EQ(file.changeSelection()->first(), 2u);
    EXPECT_EQ(file.changeSelection()->last(), 5u);
}

TEST(FontFile, RevertDropsTheChildren)
{
    TableFont font("/fonts/b.otf");
    // QPointer becomes null when its object is destroyed, so the check after the revert proves
    // that the node was deleted and not merely detached.
    QPointer<QZAQffNode> child = new Keeper(&font, "head");
    EXPECT_EQ(font.childCount(), 1);
    EXPECT_EQ(font.revertFile(), 1);
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(font.status(), 1u);
    EXPECT_FALSE(font.isLoaded());
}

TEST(FontInterface, BaseAnswersAndFontOf)
{
    TableFont font("/fonts/c.otf");
    // The interface is the second base, so its address differs from that of the file object.
    // Comparing with &base checks that fontOf makes the cross-cast properly.
    QZAQffFont &base = font;
    EXPECT_EQ(QZAQffFont::fontOf(&font), &base);
    EXPECT_EQ(QZAQffFont::fontOf(nullptr), nullptr);
    Keeper inner(&font, "inner");
    EXPECT_EQ(inner.fileType(), 13);
    EXPECT_EQ(QZAQffFont::fontOf(&inner), nullptr);  // only the file object itself
    // The object has the font interface throughout; the file type alone makes fontOf refuse it.
    for (int type : {3, 22, 0, 16, 18}) {
        font.setType(type);
        EXPECT_EQ(QZAQffFont::fontOf(&font), nullptr) << type;
    }
    font.setType(24);
    EXPECT_EQ(QZAQffFont::fontOf(&font), &base);
    QZAQffFile plain("/fonts/d.vdx", 3);
    EXPECT_EQ(QZAQffFont::fontOf(&plain), nullptr);  // a file without the font interface

    EXPECT_EQ(base.QZAQffFont::fontCount(), -1);
    EXPECT_EQ(base.glyphCount(0), 0);
    EXPECT_STREQ(base.glyphKeyName(), "GlyInd");
    // Starting from 5 shows that the outputs are set to -1 even when the call returns false.
    int fid = 5, cid = 5;
    EXPECT_FALSE(base.parseGlyphNodePath("/x", &fid, &cid));
    EXPECT_EQ(fid, -1);
    EXPECT_EQ(cid, -1);
}

TEST(FontInterface, FontOfHandleAndFontIndex)
{
    Collection font("/fonts/c.ttc");
    auto *ttc = new Keeper(&font, "TTC");
    auto *second = new Keeper(ttc, "OTF2");
    new Keeper(second, "glyf");
    QZAQffXNode glyf;
    // The path is looked up among the nodes built above, so this handle resolves. The one for
    // "OTF3" has no node behind it and gives neither a font nor an index.
    glyf.setNode(&font, "/TTC/OTF2/glyf");
    QZAQffXNode missing;
    missing.setNode(&font, "/TTC/OTF3/glyf");
    EXPECT_EQ(QZAQffFont::fontOfHandle(glyf), static_cast<QZAQffFont *>(&font));
    EXPECT_EQ(QZAQffFont::fontOfHandle(missing), nullptr);
    EXPECT_EQ(QZAQffFont::fontOfHandle(QZAQffXNode()), nullptr);
    QZAQffFile plain("/fonts/d.vdx", 3);
    EXPECT_EQ(QZAQffFont::fontOfHandle(QZAQffXNode(&plain)), nullptr);

    // The font index a handle lies in, through the file interface.
    QZAQffFileInterface *file = QZAQffFileInterface::of(&font);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fontIndexOf(glyf), 1);
    EXPECT_EQ(file->fontIndexOf(missing), -1);  // does not resolve
    QZAQffXNode root(&font);
    EXPECT_EQ(file->fontIndexOf(root), -1);     // outside the fonts
    // The handle still resolves, but a count of -1 means there is no collection to index, so the
    // former answer 1 becomes -1.
    font.fonts = -1;                            // one font
    EXPECT_EQ(file->fontIndexOf(glyf), -1);
    QZAQffXNode plainRoot(&plain);
    EXPECT_EQ(QZAQffFileInterface::of(&plain)->fontIndexOf(plainRoot), -1);
}

TEST(FontInterface, CodeTableAccessors)
{
    TableFont font("/fonts/e.otf");
    EXPECT_EQ(font.codeTableName(), nullptr);
    EXPECT_EQ(font.codeColumnCount(), 0);
    EXPECT_EQ(font.codeColumnKey(0), -1);
    EXPECT_EQ(font.glyphKeyKind(), -1);
    EXPECT_TRUE(font.codeKeyKinds().empty());
    EXPECT_EQ(font.codeKeyAt(0), -1);

    // Writable arrays, because the table's fields take pointers to non-const char.
    char path[] = "/tables/latin.cha", uni[] = "UNINum", glyph[] = "GlyInd", ps[] = "PSName",
         unknown[] = "UNKNOWN";
    ChaColomn columns[] = {{11, uni, nullptr}, {19, glyph, nullptr}, {4, ps, nullptr},
                           {74, unknown, nullptr}};
    ChaTable table;
    cha_table_init(&table);
    table.pchName = path;
    table.sNoOfKeys = 4;
    table.pChaColomn = columns;
    font.table = &table;
    EXPECT_STREQ(font.codeTableName(), "/tables/latin.cha");
    EXPECT_EQ(font.codeColumnCount(), 4);
    EXPECT_EQ(font.codeColumnKey(2), 4);
    // Four columns have the indices 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(font.codeColumnKey(4), -1);
    EXPECT_EQ(font.codeColumnKey(-1), -1);
    // The glyph key is the column named like glyphKeyName(), "GlyInd", hence kind 19.
    EXPECT_EQ(font.glyphKeyKind(), 19);
    // The argument names the column to leave out, the glyph key by default. "INDEX" below matches
    // no column, so all four kinds stay.
    EXPECT_EQ(font.codeKeyKinds(), (std::vector<int>{11, 4, 74}));
    EXPECT_EQ(font.codeKeyKinds("PSName"), (std::vector<int>{11, 19, 74}));
    EXPECT_EQ(font.codeKeyKinds("INDEX"), (std::vector<int>{11, 19, 4, 74}));
    // The index counts in the filtered list {11, 4, 74}, where entry 1 is 4; column 1 of the table
    // itself would be 19.
    EXPECT_EQ(font.codeKeyAt(1), 4);
    EXPECT_EQ(font.codeKeyAt(3), -1);
    // The index is unsigned, so this is what a caller's -1 turns into; it must be refused and not
    // wrap round.
    EXPECT_EQ(font.codeKeyAt(0xFFFFFFFFu), -1);
}

TEST(ZaqFont, CharactersOfAFile)
{
    const QString three = QStringLiteral(TOV_SOURCE_DIR) + "/fuzz/corpus/seqfont/three.vdx";
    QZAQffZAQFont font(three, 1);
    EXPECT_EQ(font.fileType(), 6);
    EXPECT_TRUE(font.isReadOnly());
    QZAQffFont *iface = QZAQffFont::fontOf(&font);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->glyphCount(0), 4);
    // The file holds one font, so font index 1 has no glyphs.
    EXPECT_EQ(iface->glyphCount(1), 0);
    EXPECT_EQ(font.formatRootName(), "ZAQVX");
    int fid = -1, cid = -1;
    // The index is read from the text alone: 7 is accepted although the file has four characters,
    // so callers must check the range themselves.
    EXPECT_TRUE(iface->parseGlyphNodePath("/ZAQVX/CharacterList#7", &fid, &cid));
    EXPECT_EQ(fid, 0);
    EXPECT_EQ(cid, 7);
    // Without "#" no glyph is named, and the 7 left from the call before is overwritten with -1.
    EXPECT_FALSE(iface->parseGlyphNodePath("/ZAQVX/CharacterList", &fid, &cid));
    EXPECT_EQ(cid, -1);
    EXPECT_EQ(font.childCount(), 1);
    font.revertFile();  // frees the repository: no glyphs, no children
    EXPECT_EQ(iface->glyphCount(0), 0);
    EXPECT_EQ(font.childCount(), 0);

    QZAQffZAQFont missing(QStringLiteral(TOV_SOURCE_DIR) + "/no/such/font.vdx");
    EXPECT_EQ(missing.glyphCount(0), 0);
    EXPECT_EQ(missing.childCount(), 0);
}

TEST(ZaqFont, DictionaryStandsOnTheBase)
{
    QZAQffVDXNodeDict dictionary;
    QZAQffFile file("/fonts/f.be", 3);
    Keeper header(&file, "ZAQBE");
    EXPECT_EQ(dictionary.describeNode(&header), "/ZAQBE");  // no catalogue: the path itself
    EXPECT_EQ(dictionary.nodeDetails(&header), "no further information");
    EXPECT_EQ(dictionary.nodeLabel(&header), "/ZAQBE");
    EXPECT_EQ(dictionary.describePath("/unknown"), "/unknown");
    // The global pointer refers to a local object, so it must be reset before the test ends or it
    // would dangle for later tests. The check in between is an EXPECT, which does not return early
    // and skip the reset.
    QZAQff::nodeDictionary = &dictionary;
    EXPECT_EQ(QZAQff::pathDescription("/ZAQBE/FontHeader/BodySize"), "/ZAQBE/FontHeader/BodySize");
    QZAQff::nodeDictionary = nullptr;
}
