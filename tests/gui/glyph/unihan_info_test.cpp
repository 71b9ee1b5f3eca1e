// The Unihan information object: opened from its folder on first use, its
// failure messages, and the refusal of a folder whose path is too long.

#include "glyph_test_util.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "formats/formats.h"
#include "gui/glyph/qzaqunihaninfo.h"
#include "util/util.h"

namespace {

// Checks the shared Unihan object against a small database built on the spot, and against folders
// where opening must fail. A test sets the folder, and the first codePointInfo call then opens the
// file unihan.db in it. Because the object outlives each test, TearDown closes the database and
// clears the folder, so that the next test starts closed.
class UnihanInfoTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        info().closeDatabase();
        QZAQUnihanInfo::setDatabaseFolder(QString());
    }
    static QZAQUnihanInfo &info() { return QZAQUnihanInfo::instance(); }
};

TEST_F(UnihanInfoTest, OpensOnFirstUseAndAnswers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Zeroed memory serves as the empty database to which tags are added; unihan_free releases it.
    UnihanDb *db = static_cast<UnihanDb *>(std::calloc(1, sizeof(UnihanDb)));
    unihan_add_tag(db, 0x4E00, "kRSUnicode", "1.0");
    unihan_add_tag(db, 0x4E00, "kDefinition", "one");
    core_set_message_sink([](void *, const char *) {}, nullptr);
    // The file must be called unihan.db, the name the object looks for in its folder.
    ASSERT_EQ(binarize(db, QDir(dir.path()).filePath("unihan.db").toLocal8Bit().constData()), 0);
    // The source is freed before the first query, so the answers below can come only from the
    // written file.
    unihan_free(db);

    QZAQUnihanInfo::setDatabaseFolder(dir.path());
    MessageCollector messages;
    EXPECT_TRUE(info().isEnabled());
    EXPECT_FALSE(info().isOpen());
    KeyValList *list = info().codePointInfo(0x4E00);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[0].key, "kRSUnicode");
    EXPECT_STREQ(list->items[1].value, "one");
    unihan_list_free(list);
    EXPECT_TRUE(info().isOpen());
    // A code point without tags gives an empty list, which still has to be freed. Null is the
    // result when the database cannot be opened.
    list = info().codePointInfo(0x4E01);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    unihan_list_free(list);
    EXPECT_TRUE(messages.lines.isEmpty());

    // Unchanged preferences: stays open, no signal.
    QSignalSpy changed(&info(), &QZAQUnihanInfo::prefsChanged);
    info().checkPrefs();
    EXPECT_TRUE(info().isOpen());
    EXPECT_EQ(changed.count(), 0);
    core_set_message_sink(nullptr, nullptr);
}

TEST_F(UnihanInfoTest, MissingFileAndOverlongFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    core_set_message_sink([](void *, const char *) {}, nullptr);
    QZAQUnihanInfo::setDatabaseFolder(dir.path());
    MessageCollector messages;
    EXPECT_EQ(info().codePointInfo(0x4E00), nullptr);
    EXPECT_EQ(info().codePointInfo(0x4E00), nullptr);  // tried and reported again
    const QString expected =
        QString("[ERROR] Failed to open Unihan DB file \"%1/unihan.db\".").arg(dir.path());
    EXPECT_EQ(messages.lines, (QStringList{expected, expected}));

    messages.lines.clear();
    // One folder name of 1100 characters, never created. The message expected below differs from
    // the one for a missing file, so the length is refused as a case of its own.
    const QString longFolder = dir.path() + "/" + QString(1100, 'd');
    QZAQUnihanInfo::setDatabaseFolder(longFolder);
    EXPECT_FALSE(info().openDatabase());
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].startsWith("[ERROR] The path of the Unihan DB file"));
    // The message must carry the whole path, not a shortened one.
    EXPECT_TRUE(messages.lines[0].contains(longFolder + "/unihan.db"));
    core_set_message_sink(nullptr, nullptr);
}

} // namespace
