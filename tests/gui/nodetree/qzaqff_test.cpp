// The node-path and file helpers of the QZAQff mix-in.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffnodedictionary.h"
#include "nodetree_test_util.h"

TEST(QZAQffPaths, Indices)
{
    // Level 0 asks for the index of the last component. A positive level goes that many components
    // up, but only past components without an index: "/a#7/b/c" gives 7 at level 2, "/a#7/b#1/c"
    // gives -1. A negative level counts from the front, where a leading slash makes an empty first
    // component: in "/a#1/b#2/c#3" level -1 is that empty one, -2 is "a#1" and -3 is "b#2". A
    // missing, unreadable or too large index gives -1.
    struct Case {
        const char *path;
        int level;
        int index;
    } cases[] = {
        {"/a#1/b#2/c#3", 0, 3},  {"/a#1/b#2/c#3", 1, -1}, {"/a#1/b#2/c", 1, 2},
        {"/a#1/b#2/c#3", -2, 1}, {"/a#1/b#2/c#3", -3, 2}, {"/a#1/b#2/c#3", -1, -1},
        {"a#4/b", -1, 4},        {"/a#", 0, -1},          {"/a#x", 0, -1},
        {"/a#99999999999", 0, -1}, {"/a#4294967295", 0, -1}, {nullptr, 0, -1},
        {"/a/b", 0, -1},         {"/a#7/b/c", 2, 7},       {"/a#7/b#1/c", 2, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QZAQff::pathIndex(c.path, c.level), c.index)
            << (c.path ? c.path : "null") << " level " << c.level;
}

TEST(QZAQffPaths, MatchingAndCutting)
{
    EXPECT_TRUE(QZAQff::pathsMatch("/a#1/b#2", "/a/b"));
    // Indices are ignored on each component, whether they differ or are absent on one side.
    EXPECT_TRUE(QZAQff::pathsMatch("/a#5/b", "/a#1/b#2"));
    EXPECT_FALSE(QZAQff::pathsMatch("/a/b", "/a/c"));
    // Names are compared whole, so "b" does not match the beginning of "bc".
    EXPECT_FALSE(QZAQff::pathsMatch("/a/b", "/a/bc"));
    EXPECT_TRUE(QZAQff::pathsMatch(nullptr, nullptr));
    EXPECT_FALSE(QZAQff::pathsMatch("/a", nullptr));
    // Unlike pathsMatch, this ignores only the index of the last component. The index on "a" still
    // counts, which is why the next pair differs.
    EXPECT_TRUE(QZAQff::samePathBase("/a#1/b#2", "/a#1/b"));
    EXPECT_FALSE(QZAQff::samePathBase("/a#1/b", "/a/b"));
    EXPECT_TRUE(QZAQff::samePathBase(nullptr, nullptr));
    EXPECT_FALSE(QZAQff::samePathBase(nullptr, "/"));

    // The flag decides whether the parent keeps its own index.
    EXPECT_EQ(QZAQff::parentPath("/a/b#2/c", false), QByteArray("/a/b"));
    EXPECT_EQ(QZAQff::parentPath("/a/b#2/c", true), QByteArray("/a/b#2"));
    // Empty and null mean different things here. "/a" lies directly under the root, whose path is
    // empty but not null, while "a" has no slash and so no parent, which gives null.
    EXPECT_TRUE(QZAQff::parentPath("/a", false).isEmpty());
    EXPECT_FALSE(QZAQff::parentPath("/a", false).isNull());
    EXPECT_TRUE(QZAQff::parentPath("a", false).isNull());
    EXPECT_TRUE(QZAQff::parentPath(static_cast<const char *>(nullptr), false).isNull());
    EXPECT_EQ(QZAQff::parentPathString("/a/b#2/c", true), "/a/b#2");
    // The string form cannot express null, so a missing parent becomes an empty string.
    EXPECT_EQ(QZAQff::parentPathString("a", true), "");

    std::string s = "/a#1/b#22";
    QZAQff::stripLastIndex(s);
    EXPECT_EQ(s, "/a#1/b");
    // Only an index on the last component is removed. The "#1" further up must survive, so a
    // search for any "#" in the path would be wrong.
    s = "/a#1/b";
    QZAQff::stripLastIndex(s);
    EXPECT_EQ(s, "/a#1/b");
    s = "/a#1/b#2/c";
    QZAQff::stripAllIndices(s);
    EXPECT_EQ(s, "/a/b/c");
    EXPECT_EQ(QZAQff::strippedPath("/a#1/b#22", true), QByteArray("/a/b"));
    EXPECT_EQ(QZAQff::strippedPath("/a#1/b#22", false), QByteArray("/a#1/b"));
    EXPECT_STREQ(QZAQff::fileName("/x/y.vdx"), "y.vdx");
    EXPECT_STREQ(QZAQff::fileName("y"), "y");
    EXPECT_EQ(QZAQff::fileName(nullptr), nullptr);
}

TEST(QZAQffPaths, BuildingAndReading)
{
    // An index already on the last component is replaced, even a bare "#", and otherwise one is
    // appended. Digits that belong to the name, as in "otf1", are kept, and indices further up
    // stay as they are.
    struct Case {
        const char *path;
        const char *result;
    } cases[] = {{"/a/b", "/a/b#5"}, {"/a/b#3", "/a/b#5"}, {"/a/b#", "/a/b#5"},
                 {"/t/otf1", "/t/otf1#5"}, {"", "#5"}, {"/a#2/b", "/a#2/b#5"}};
    for (const Case &c : cases) {
        std::string s = c.path;
        EXPECT_EQ(QZAQff::setPathIndex(s, 5), c.result) << c.path;
    }
    std::string p = "/a";
    // A null or empty name adds nothing, not even a slash, so the result below is "/a/b" and not
    // "/a//b".
    QZAQff::appendPathName(p, nullptr);
    QZAQff::appendPathName(p, "");
    EXPECT_EQ(QZAQff::appendPathName(p, "b"), "/a/b");
    // The index is written as given, so -1 appears in the path as "#-1".
    EXPECT_EQ(QZAQff::itemChildPath("/l", -1, "v"), QByteArray("/l#-1/v"));
    EXPECT_EQ(QZAQff::itemChildPathString("/l", 3, "v"), "/l#3/v");

    std::string name;
    unsigned index = 0;
    // One call skips the leading slash, fills in the name and index of the first component, and
    // returns the rest without its slash, ready for the next call.
    const char *rest = QZAQff::nextPathComponent("/list#7/field", name, index);
    EXPECT_EQ(name, "list");
    EXPECT_EQ(index, 7u);
    EXPECT_STREQ(rest, "field");
    // Null means that nothing follows, not that nothing was read: name and index are still filled
    // in for this last component. The index is unsigned, so a missing one is 0xFFFFFFFF, the same
    // bits as -1.
    EXPECT_EQ(QZAQff::nextPathComponent(rest, name, index), nullptr);
    EXPECT_EQ(name, "field");
    EXPECT_EQ(index, 0xFFFFFFFFu);
    QZAQff::nextPathComponent("x#99999999999/y", name, index);  // too big: no index
    EXPECT_EQ(index, 0xFFFFFFFFu);
    // A negative index counts as none; it must not turn into a large unsigned number such as
    // 0xFFFFFFFD.
    QZAQff::nextPathComponent("x#-3", name, index);
    EXPECT_EQ(index, 0xFFFFFFFFu);
    EXPECT_EQ(QZAQff::nextPathComponent(nullptr, name, index), nullptr);

    int item = 0;
    // The remainder is the path below the given base, and the index that the base carries in the
    // longer path goes to item.
    EXPECT_STREQ(QZAQff::pathRemainder("/a/list", "/a/list#4/v", item), "v");
    EXPECT_EQ(item, 4);
    EXPECT_STREQ(QZAQff::pathRemainder("/a", "/a/b", item), "b");
    // Without an index the item is set to -1, so the 4 from the call before does not linger.
    EXPECT_EQ(item, -1);
    EXPECT_EQ(QZAQff::pathRemainder(nullptr, "/a", item), nullptr);

    // An empty prefix matches nothing here, contrary to the usual string rule.
    EXPECT_FALSE(QZAQff::startsWith("", "abc"));
    EXPECT_FALSE(QZAQff::startsWith("a", nullptr));
    EXPECT_TRUE(QZAQff::startsWith("/a", "/a/b"));
    // The order of the two paths does not matter: it is enough that one contains the other.
    EXPECT_TRUE(QZAQff::pathsNested("/a", "/a/b"));
    EXPECT_TRUE(QZAQff::pathsNested("/a/b", "/a"));
    EXPECT_FALSE(QZAQff::pathsNested("/b", "/a/b"));
    EXPECT_TRUE(QZAQff::strEqual("x", "x"));
    EXPECT_FALSE(QZAQff::strEqual("x", nullptr));
    // Bit 3, with the value 8, still counts as low; bit 4, with the value 16, does not.
    EXPECT_TRUE(QZAQff::anyLowBits(8));
    EXPECT_FALSE(QZAQff::anyLowBits(16));
}

TEST(QZAQffFiles, FormatsOfRealFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates an empty file and returns its path; the file is closed when f goes out of scope. As
    // there is no content, the formats below can only come from the name and the kind of the
    // entry.
    auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    };
    // Two directories: one whose extension is a known format, and one without an extension, which
    // is reported as not being a regular file.
    QDir(dir.path()).mkdir("x.ufo");
    QDir(dir.path()).mkdir("x");
    const QString ttf = touch("a.ttf");
    // The link has no extension of its own. It gets code 13 because the format is taken from its
    // target, a.ttf.
    ASSERT_TRUE(QFile::link(ttf, dir.filePath("link")));
    struct Case {
        QString path;
        int code;
    } cases[] = {
        {QString(), 0},
        {dir.filePath("missing.otf"), 1},
        {dir.filePath("x.ufo"), 24},
        {dir.filePath("x"), 2},
        {touch("a.PLIST"), 24},
        {touch("a.woff2"), 23},
        {touch("a.woff"), 22},
        {touch("a.txt"), 3},
        {touch("noext"), 3},
        {dir.filePath("link"), 13},
        {touch("f.OTF"), 13},
        {touch("c.ttc"), 17},
        {touch("s.vdx"), 6},
        {touch("s.be"), 5},
        {touch("s.fea"), 4},
        {touch("s.ka"), 12},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QZAQff::fileFormat(c.path), c.code) << qPrintable(c.path);
    EXPECT_TRUE(QZAQff::hasFileFormat(ttf, 13));

    EXPECT_FALSE(QZAQff::isAccessible(QString(), 1));
    EXPECT_TRUE(QZAQff::isAccessible(ttf, 1));
    EXPECT_TRUE(QZAQff::isAccessible(ttf, 2));
    // A file that does not exist yet can be written if its folder exists, whereas reading needs
    // the file itself.
    EXPECT_TRUE(QZAQff::isAccessible(dir.filePath("new.vdx"), 2));
    EXPECT_FALSE(QZAQff::isAccessible(dir.filePath("nofolder/new.vdx"), 2));
    EXPECT_FALSE(QZAQff::isAccessible(dir.filePath("missing"), 1));
    // Mode 0 asks for no access at all, so even a missing file passes.
    EXPECT_TRUE(QZAQff::isAccessible(dir.filePath("missing"), 0));
}

TEST(QZAQffFiles, ProblemTexts)
{
    // The sink must exist before the calls, as it records messages only while it is installed.
    RecordingSink sink;
    // The code is passed in and not read from disk, so "p" need not exist. These calls only return
    // their text; the list at the end shows that they send no message.
    EXPECT_EQ(QZAQff::checkFile("p", 0), "File not specified.");
    EXPECT_EQ(QZAQff::checkFile("p", 1), "File \"p\" does not exist.");
    EXPECT_EQ(QZAQff::checkFile("p", 2), "File \"p\" is not a regular file.");
    EXPECT_EQ(QZAQff::checkFile("p", 5), "Format of file \"p\" not supported.");
    // This one reports through the sink. A missing file has a format code other than 6, so the
    // message speaks of the format.
    EXPECT_FALSE(QZAQff::checkFileFormat("/no/such/file.vdx", 6, 1));
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.vdx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(QZAQff::checkFileFormat(path, 6, 1));
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const bool root = QFileInfo(path).isWritable();  // the superuser writes anyway
    // Without write permission the result is false and a message follows. For the superuser the
    // call succeeds silently, so both the result and the expected messages depend on root.
    EXPECT_EQ(QZAQff::checkFileFormat(path, 6, 2), root);
    QStringList expect = {"[ERROR] Format of file \"/no/such/file.vdx\" not supported."};
    if (!root)
        expect << QString("[ERROR] File \"%1\" access denied.").arg(path);
    EXPECT_EQ(sink.take(), expect);
}

TEST(QZAQffValues, MoveValueSizesAndMessages)
{
    RecordingSink sink;
    TestFile file;
    auto *u16 = new QZAQffValue(&file, 10, 0xBEEF, false, "u16", 0);
    auto *s32 = new QZAQffValue(&file, 13, -2, false, "s32", 0);
    auto *u32 = new QZAQffValue(&file, 17, -2, false, "u32", 0);
    auto *f = new QZAQffValue(&file, 18, 1.5, "f", 0);
    auto *d = new QZAQffValue(&file, 19, -0.25, "d", 0);
    auto *t = new QZAQffValue(&file, QStringLiteral("abc"), "t", 0);
    auto *fixed = new QZAQffValue(&file, 6, "ab\0\0\0\0", "fixed", 0);
    // The text is now shorter than its field, which the six-byte move below relies on.
    fixed->setText("xy");  // now two bytes long, the field six

    uint16_t h = 0;
    EXPECT_TRUE(QZAQff::moveValue(&h, u16, 2));
    EXPECT_EQ(h, 0xBEEF);
    uint32_t w = 0;
    // Sizes must agree: a two-byte number is not widened to four bytes.
    EXPECT_FALSE(QZAQff::moveValue(&w, u16, 4));
    int64_t wide = 0;
    // Eight bytes are the exception for integers: a four-byte number is widened by its own sign.
    // The signed -2 stays -2, and the same bits in the unsigned value become 4294967294.
    EXPECT_TRUE(QZAQff::moveValue(&wide, s32, 8));
    EXPECT_EQ(wide, -2);
    EXPECT_TRUE(QZAQff::moveValue(&wide, u32, 8));
    EXPECT_EQ(wide, 0xFFFFFFFEll);
    float fl = 0;
    EXPECT_TRUE(QZAQff::moveValue(&fl, f, 4));
    EXPECT_EQ(fl, 1.5f);
    double db = 0;
    EXPECT_TRUE(QZAQff::moveValue(&db, d, 8));
    EXPECT_EQ(db, -0.25);
    char text[3] = {'?', '?', '?'};
    // The text is moved without a terminating zero, so three characters fill exactly three bytes.
    EXPECT_TRUE(QZAQff::moveValue(text, t, 3));
    EXPECT_EQ(std::string(text, 3), "abc");
    // The refusal has to come before any copying, since the target array holds only three bytes.
    EXPECT_FALSE(QZAQff::moveValue(text, t, 4));
    char six[6];
    // The question marks make it visible that the bytes behind "xy" are really written as zeros.
    std::memset(six, '?', 6);
    EXPECT_TRUE(QZAQff::moveValue(six, fixed, 6));
    EXPECT_EQ(std::string(six, 6), std::string("xy\0\0\0\0", 6));
    // A null value is accepted as nothing to move and sends no message, so only the two size
    // errors are recorded.
    EXPECT_TRUE(QZAQff::moveValue(&h, static_cast<QZAQffValue *>(nullptr), 2));
    EXPECT_EQ(sink.take(),
              QStringList({"[ERROR] QZAQff::moveValue(/u16) : size mismatch (source=2,target=4).",
                           "[ERROR] QZAQff::moveValue(/t) : size mismatch (source=3,target=4)."}));

    QString q;
    EXPECT_TRUE(QZAQff::moveValue(&q, u16));
    // Numbers become decimal text: 0xBEEF is 48879.
    EXPECT_EQ(q, "48879");
    EXPECT_FALSE(QZAQff::moveValue(static_cast<QString *>(nullptr), u16));
    // The pointer itself is passed by address, so the call can put another block in its place. The
    // old text is therefore on the malloc heap, and the result is released with free.
    char *copy = static_cast<char *>(std::malloc(4));
    std::strcpy(copy, "old");
    EXPECT_TRUE(QZAQff::moveValue(&copy, t));
    EXPECT_STREQ(copy, "abc");
    std::free(copy);
}

TEST(QZAQffNodes, KindsDescriptionsAndKeyNames)
{
    TestFile file;
    SteMember numbers{0, nullptr};
    auto *list = new IntList(&numbers, &file, "List");
    auto *v = new QZAQffValue(&file, 19, 1.0, "d", 0);
    auto *i = new QZAQffValue(&file, 5, 1, false, "i", 0);
    EXPECT_TRUE(QZAQff::isList(list));
    EXPECT_FALSE(QZAQff::isList(v));
    EXPECT_FALSE(QZAQff::isList(nullptr));
    EXPECT_TRUE(QZAQff::isValue(v));
    EXPECT_TRUE(QZAQff::isRealValue(v));
    EXPECT_FALSE(QZAQff::isIntegerValue(v));
    EXPECT_TRUE(QZAQff::isIntegerValue(i));
    EXPECT_FALSE(QZAQff::isFile(&file));  // the test root is no font-file class
    EXPECT_FALSE(QZAQff::isFile(nullptr));

    // The dictionary pointer is shared by the whole process. The texts below hold only while it is
    // null, so the test stops if something else has set it.
    ASSERT_EQ(QZAQff::nodeDictionary, nullptr);
    EXPECT_EQ(QZAQff::nodeName(v), "/d");
    // A node's name is its path; null has a fixed word instead.
    EXPECT_EQ(QZAQff::nodeName(nullptr), "void");
    EXPECT_EQ(QZAQff::nodeDescription(v), "node dictionary is empty");
    EXPECT_EQ(QZAQff::nodeInfo(v), "node dictionary is empty");
    EXPECT_EQ(QZAQff::pathDescription("/d"), "node dictionary is empty");
    EXPECT_EQ(QZAQff::nodeTypeName(v), "QZAQffValue");

    QZAQffNodeDictionary dictionary;
    QZAQff::nodeDictionary = &dictionary;
    // The chain has one step for each level of the path and an extra step for the list's entry. No
    // item is selected yet, so the entry shows -1 and the path carries no index.
    EXPECT_EQ(QZAQff::descriptionChain(list->field),
              "/ -> /List -> entry #-1 (no further information) -> /List/Value");
    setValues(&numbers, {4, 5});
    // The list was built on an empty pair, so it is given the data again now that there are two
    // numbers. Selecting item 1, the second of them, puts "#1" into the list's path and that of
    // its field.
    list->setTableData(&numbers);
    list->selectItem(1);
    EXPECT_EQ(QZAQff::descriptionChain(list->field),
              "/ -> /List#1 -> entry #1 (no further information) -> /List#1/Value");
    // The dictionary is a local object, so the shared pointer must be cleared before the test ends
    // or later tests would use a destroyed one.
    QZAQff::nodeDictionary = nullptr;

    const std::vector<std::string> except = {"Value", "Other"};
    // Names to leave out that the list does not have, like "Other", are ignored; a null list of
    // exceptions leaves out nothing.
    EXPECT_TRUE(QZAQff::keyNamesExcept(list, &except).empty());
    EXPECT_EQ(QZAQff::keyNamesExcept(list, nullptr), std::vector<std::string>{"Value"});
    EXPECT_TRUE(QZAQff::keyNamesExcept(v, nullptr).empty());
    // The array made by setValues belongs to the test, which has to release it itself.
    freeValues(&numbers);
}
