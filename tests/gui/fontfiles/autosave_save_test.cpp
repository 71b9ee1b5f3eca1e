// The font-file root's autosave timer protocol and saveAs, over the test
// font file that writes its copies and fails its save on demand.

#include "test_font.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text "<missing>" for a file that cannot be opened keeps an absent file apart from an empty
// one when contents are compared.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE returns from this function only, so a failed open is reported but the calling test
// goes on. The bytes are flushed when f is destroyed, before the caller reads the file.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FontFileAutosave, SwitchingOnStartsOnlyForAChangedFile)
{
    ensureApplication();
    QTemporaryDir dir;
    TestFont clean(dir.filePath("clean.tst"));
    // A minute is far longer than the test runs, so the timer cannot fire and the checks see only
    // whether it was started.
    clean.setAutosaveTimeout(60000);
    EXPECT_FALSE(clean.isAutosaveRunning());  // only the interval is set
    EXPECT_EQ(clean.autosaveTimeout(), 60000);

    TestFont changed(dir.filePath("changed.tst"));
    changed.blockSignals(true);
    changed.markChanged("/x");  // autosave is off: nothing starts
    changed.blockSignals(false);
    EXPECT_FALSE(changed.isAutosaveRunning());
    changed.setAutosaveTimeout(60000);
    EXPECT_TRUE(changed.isAutosaveRunning());  // on at once
    // A new interval while running restarts it; off stops it.
    changed.setAutosaveTimeout(30000);
    EXPECT_TRUE(changed.isAutosaveRunning());
    changed.setAutosaveTimeout(-1);
    EXPECT_FALSE(changed.isAutosaveRunning());
    // Switching on again from off: the file is still changed.
    changed.setAutosaveTimeout(0);
    // Zero counts as on, unlike -1. No event loop runs before this check, so a timer that is due
    // at once has had no chance to fire.
    EXPECT_TRUE(changed.isAutosaveRunning());
}

TEST(FontFileAutosave, IntervalCountsFromTheFirstUnsavedChange)
{
    ensureApplication();
    QTemporaryDir dir;
    TestFont font(dir.filePath("a.tst"));
    font.blockSignals(true);
    font.setAutosaveTimeout(10000);
    font.markChanged("/a");
    ASSERT_TRUE(font.isAutosaveRunning());
    QTest::qWait(60);
    // With 10000 ms set and 60 waited, about 9940 remain here. A restart by the second change
    // would bring the value back up to about 10000 and break the comparison. Equality is allowed
    // because both reads can fall into the same millisecond.
    const int before = font.autosaveRemaining();
    font.markChanged("/b");  // does not restart the countdown
    EXPECT_LE(font.autosaveRemaining(), before);
}

TEST(FontFileAutosave, CopyIsWrittenAndRemovedWhenSwitchedOff)
{
    ensureApplication();
    QTemporaryDir dir;
    RecordingSink sink;
    TestFont font(dir.filePath("a.tst"));
    font.blockSignals(true);
    font.setAutosaveTimeout(5);
    font.markChanged("/a");
    const QString copy = dir.filePath("a.tst_AUTOSAVE");
    // The timer fires from the event loop, which this macro keeps running until the copy exists or
    // 5000 ms have passed.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 5000);
    EXPECT_EQ(font.autosavePath(), copy);
    // Writing the copy does not count as a save: the file stays changed while the timer rests. The
    // note below arrives although the font's signals are blocked.
    EXPECT_TRUE(font.isChanged());
    EXPECT_FALSE(font.isAutosaveRunning());
    EXPECT_TRUE(sink.got.contains("[NOTE] Auto-saving file \"a.tst\"."));

    font.setAutosaveTimeout(-1);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(font.autosavePath().isEmpty());
    font.setAutosaveTimeout(-1);  // no copy: nothing else happens
    EXPECT_TRUE(font.autosavePath().isEmpty());
}

TEST(FontFileAutosave, SavingRemovesTheCopy)
{
    ensureApplication();
    QTemporaryDir dir;
    TestFont font(dir.filePath("a.tst"));
    font.numbers({1, 2});
    font.blockSignals(true);
    font.setAutosaveTimeout(5);
    font.markChanged("/a");
    QTRY_VERIFY_WITH_TIMEOUT(!font.autosavePath().isEmpty(), 5000);
    // A successful save, here onto the file's own path, deletes the copy and clears the changed
    // state.
    EXPECT_EQ(font.saveAs(font.filePath()), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.tst_AUTOSAVE")));
    EXPECT_FALSE(font.isChanged());
}

TEST(FontFileSaveAs, RefusedPathChangesNothing)
{
    QTemporaryDir dir;
    RecordingSink sink;
    TestFont font(dir.filePath("a.tst"));
    QSignalSpy moved(&font, &QZAQffFile::filePathChanged);
    const QString target = dir.filePath("no/such/folder/b.tst");
    EXPECT_EQ(font.saveAs(target), 2);
    EXPECT_EQ(font.status(), 2u);
    EXPECT_EQ(sink.got, QStringList({QString("[ERROR] File \"%1\" access denied.").arg(target)}));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(font.filePath(), dir.filePath("a.tst"));
    // The count of zero shows that the path was refused before a save was tried.
    EXPECT_EQ(font.saves, 0);
}

TEST(FontFileSaveAs, CurrentAndNewPath)
{
    QTemporaryDir dir;
    TestFont font(dir.filePath("a.tst"));
    font.numbers({7}).names({"A"});
    QSignalSpy moved(&font, &QZAQffFile::filePathChanged);
    font.loadChildNodes();
    EXPECT_EQ(font.saveAs(dir.filePath("a.tst")), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(font.saves, 1);
    EXPECT_TRUE(contents(dir.filePath("a.tst")).endsWith("A\n"));

    // Onto an existing file elsewhere: the tree is loaded, the path taken
    // over and the target replaced.
    put(dir.filePath("b.tst"), "old\n");
    // Dropping the tree makes saveAs load it again; with the tree still in place the loading step
    // would go untested.
    font.revertFile();
    const QString cwd = QDir::currentPath();
    // The relative name is resolved against the current directory, which belongs to the whole
    // process, so it is put back right after the call.
    QDir::setCurrent(dir.path());
    EXPECT_EQ(font.saveAs("b.tst"), 0);
    QDir::setCurrent(cwd);
    // The spy counts from its creation, so this one signal comes from the move to b.tst.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(font.filePath(), dir.filePath("b.tst"));
    EXPECT_TRUE(font.isLoaded());
    EXPECT_EQ(contents(dir.filePath("b.tst")), contents(dir.filePath("a.tst")));
}

TEST(FontFileSaveAs, FailedSaveKeepsBothFiles)
{
    QTemporaryDir dir;
    RecordingSink sink;
    put(dir.filePath("open.tst"), "opened\n");
    put(dir.filePath("target.tst"), "target\n");
    TestFont font(dir.filePath("open.tst"));
    font.numbers({1});
    font.failSave = true;
    EXPECT_EQ(font.saveAs(dir.filePath("target.tst")), 2);  // never reported as saved
    EXPECT_EQ(font.status(), 2u);
    EXPECT_EQ(contents(dir.filePath("open.tst")), "opened\n");
    EXPECT_EQ(contents(dir.filePath("target.tst")), "target\n");
    // The same failure on the font's own path, where the opened file itself must survive.
    EXPECT_EQ(font.saveAs(dir.filePath("open.tst")), 2);
    EXPECT_EQ(contents(dir.filePath("open.tst")), "opened\n");
}
