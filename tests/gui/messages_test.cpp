// The message function, its sinks and levels.

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <clocale>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "gui/app/qzaqapplication.h"
#include "gui/app/qzaqmessenger.h"
#include "gui_test_util.h"

namespace {

// Sends text through the static message functions and checks what arrives in the log file, stream,
// status bar, text pane and message window, and at which level. The fixture creates the
// application, then the widgets that serve as sinks; a test attaches the sinks it needs, sends
// messages and reads the sinks back. Sinks are shared state of the application, so tests detach
// them before their own streams and the fixture's widgets are destroyed. Version text, the
// clipboard ring and the printer margins are checked through the same fixture.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<QZAQApplication>(args.argc, args.argv);
        // Name and version must be set before a sink is attached, because attaching writes an open
        // note that contains both.
        app->setApplicationName("Orvandel");
        app->setVersion("10.4test");
        widgets = std::make_unique<Widgets>();
    }
    void TearDown() override
    {
        // Widgets may not outlive the application object, so they go first.
        widgets.reset();
        app.reset();
    }

    QString paneText() const { return widgets->pane.toPlainText(); }

    struct Widgets {
        QTextEdit pane;
        QStatusBar bar;
    };
    TestArgs args;
    std::unique_ptr<QZAQApplication> app;
    std::unique_ptr<Widgets> widgets;
};

}  // namespace

TEST_F(MessageTest, EverySinkInOrderAndLinesJoin)
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath("log.txt");
    CapturedStream stream;
    app->openLogFile(logPath);
    app->setLogStream(stream.file());
    app->setStatusBar(&widgets->bar);
    app->setLogWidget(&widgets->pane);
    app->createMessenger(nullptr);

    // Taken after the sinks are attached, so that only the two messages below are measured.
    const int before = app->messageCount();
    QZAQApplication::message("abc", false);
    QZAQApplication::message("def", true);
    EXPECT_EQ(app->messageCount(), before + 2);

    EXPECT_EQ(stream.lines().value(1), "abcdef");
    EXPECT_EQ(widgets->bar.currentMessage(), "abcdef");
    EXPECT_EQ(paneText().split('\n').value(1), "abcdef");
    app->closeLogFile(logPath);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList fileLines = QString::fromUtf8(file.readAll()).split('\n');
    EXPECT_TRUE(fileLines.value(0).startsWith("[NOTE] Open log for Orvandel 10.4test on "));
    EXPECT_EQ(fileLines.value(1), "abcdef");
    EXPECT_TRUE(fileLines.value(2).startsWith("[NOTE] Close log for Orvandel 10.4test on "));
    // The stream closes its FILE when the test body ends, which is before TearDown destroys the
    // application, so the sinks have to be detached here.
    app->releaseMessageSinks();
}

TEST_F(MessageTest, SinksAreWrittenInTheirOrder)
{
    // Each widget sink, at the moment it receives the text, checks which of
    // the other sinks hold it already: log file, stream, status bar, log
    // pane, message window.
    QTemporaryDir dir;
    const QString logPath = dir.filePath("log.txt");
    CapturedStream stream;
    app->openLogFile(logPath);
    app->setLogStream(stream.file());
    app->setStatusBar(&widgets->bar);
    app->setLogWidget(&widgets->pane);
    app->createMessenger(nullptr);
    QZAQMessenger *window = nullptr;
    // The window was created with a null parent, so it is looked for among the top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *m = qobject_cast<QZAQMessenger *>(w))
            window = m;
    }
    ASSERT_NE(window, nullptr);
    // Opens the file anew at each call and so sees only bytes that have left the writer's buffer:
    // file=1 also shows that the log was flushed before the status bar was set.
    auto fileHas = [&] {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("ordered");
    };
    QStringList seen;
    // A lambda connected without a context object runs directly inside the emitting call, so it
    // sees the other sinks as they are in the middle of the dispatch.
    QObject::connect(&widgets->bar, &QStatusBar::messageChanged, [&](const QString &text) {
        if (!text.contains("ordered"))
            return;
        seen << QString("bar file=%1 stream=%2 pane=%3 window=%4")
                    .arg(fileHas())
                    .arg(stream.text().contains("ordered"))
                    .arg(paneText().contains("ordered"))
                    .arg(window->text().contains("ordered"));
    });
    QObject::connect(&widgets->pane, &QTextEdit::textChanged, [&] {
        // One message may change the pane more than once, so only the first change after the bar's
        // entry is recorded. Were the pane written before the bar, the bar's entry would read
        // pane=1 and the pane would add none.
        if (!paneText().contains("ordered") || seen.size() != 1)
            return;
        seen << QString("pane window=%1").arg(window->text().contains("ordered"));
    });
    QZAQApplication::message("ordered", true);
    EXPECT_EQ(seen, QStringList({"bar file=1 stream=1 pane=0 window=0", "pane window=0"}));
    EXPECT_TRUE(window->text().contains("ordered"));
    app->releaseMessageSinks();
}

TEST_F(MessageTest, StatusBarShowsTheUnfinishedLine)
{
    app->setStatusBar(&widgets->bar);
    QZAQApplication::message("a\nb", false);
    // The line feed ends "a", so only "b" is still open; the next message continues it to "bc",
    // which stays visible after its line is finished.
    EXPECT_EQ(widgets->bar.currentMessage(), "b");
    QZAQApplication::message("c", true);
    EXPECT_EQ(widgets->bar.currentMessage(), "bc");
    app->releaseStatusBar(&widgets->bar);
}

TEST_F(MessageTest, LevelOneKeepsToFileAndStreamAndFlushesOnReturn)
{
    CapturedStream stream;
    app->setLogStream(stream.file());
    app->setStatusBar(&widgets->bar);
    app->setLogWidget(&widgets->pane);
    // Starts from an empty bar, so that text reaching it at level 1 would show.
    widgets->bar.clearMessage();
    const QString paneBefore = paneText();

    QZAQApplication::quietMessages();
    EXPECT_EQ(app->messageLevel(), 1);
    QZAQApplication::message("quiet", false);
    EXPECT_TRUE(widgets->bar.currentMessage().isEmpty());
    EXPECT_EQ(paneText(), paneBefore);
    EXPECT_TRUE(stream.text().contains("quiet"));

    QZAQApplication::restoreMessages();
    EXPECT_EQ(widgets->bar.currentMessage(), "quiet");  // the pending line is shown
    // Back at level 2 without messages in between, nothing is dispatched.
    QZAQApplication::quietMessages();
    QZAQApplication::restoreMessages();
    // Zero here also means that "quiet", sent earlier at level 1, is no longer counted.
    EXPECT_EQ(app->messageCount(), 0);

    app->setMessageLevel(0);
    QZAQApplication::message("silent", true);
    EXPECT_FALSE(stream.text().contains("silent"));
    app->setMessageLevel(2);
    app->releaseMessageSinks();
}

TEST_F(MessageTest, LineFeedsAndCallbacks)
{
    CapturedStream stream;
    app->setLogStream(stream.file());
    // The note ends in a line feed, so split leaves an empty last element, and the next message
    // starts at its index. With one note line the size is 2 and start is 1.
    const int start = stream.lines().size() - 1;  // after the open note
    QZAQApplication::messageLine("one\n", true);
    QZAQApplication::messageLine("two\n", false);
    QZAQApplication::messageCallback(1, "three");
    QZAQApplication::messageCallback(0, "four");
    QZAQApplication::lineCallback(1, "five");
    QZAQApplication::lineCallback(0, "six\n");
    const QStringList lines = stream.lines().mid(start);
    // "one\n" with true gives no blank line after it, so a line feed already there is not doubled.
    // "three" with 1 and "four" with 0 share a line, while lineCallback gives "five" its own line
    // even with 1.
    EXPECT_EQ(lines, QStringList({"one", "two", "threefour", "five", "six", ""}));
    app->releaseLogStream(stream.file());
}

TEST_F(MessageTest, AttachingNotesAndReattaching)
{
    app->setLogWidget(&widgets->pane);
    QZAQApplication::message("old", true);
    app->setLogWidget(&widgets->pane);  // re-attaching clears and writes the open note only
    const QStringList lines = paneText().split('\n');
    // Two elements are the note and the empty rest after its line feed, so "old" is gone.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("[NOTE] Open log for Orvandel 10.4test on "));
    EXPECT_TRUE(lines[1].isEmpty());

    CapturedStream stream;
    app->setLogStream(stream.file());
    app->setLogStream(stream.file());
    const QStringList notes = stream.lines();
    // Unlike the pane, a stream keeps what was written, so attaching it twice leaves open, close
    // and open notes in a row. The size is asserted because the lines below index the list.
    ASSERT_GE(notes.size(), 3);
    EXPECT_TRUE(notes[0].startsWith("[NOTE] Open log"));
    EXPECT_TRUE(notes[1].startsWith("[NOTE] Close log"));
    EXPECT_TRUE(notes[2].startsWith("[NOTE] Open log"));
    // Releasing a sink that is not attached is ignored.
    QTextEdit other;
    app->releaseLogWidget(&other);
    QZAQApplication::message("still here", true);
    EXPECT_TRUE(paneText().contains("still here"));
    app->releaseMessageSinks();
}

TEST_F(MessageTest, DeletedWidgetSinkIsNeverWritten)
{
    auto *edit = new QTextEdit;
    auto *statusBar = new QStatusBar;
    app->setLogWidget(edit);
    app->setStatusBar(statusBar);
    delete edit;
    delete statusBar;
    // There is nothing to compare: a write through a stale pointer would be undefined behaviour
    // and could show only as a crash or a memory checker's report.
    QZAQApplication::message("after", true);  // must not touch the deleted widgets
    app->releaseMessageSinks();
}

TEST_F(MessageTest, MessageWindowKeepsTextAtEveryLevel)
{
    app->createMessenger(nullptr);
    app->setMessageLevel(0);
    QZAQApplication::message("kept", true);
    app->setMessageLevel(2);
    // Covers both kinds of ownership: a window that is a child of the application, or one without
    // a parent, found by the loop.
    QZAQMessenger *window = app->findChild<QZAQMessenger *>();
    if (!window) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((window = qobject_cast<QZAQMessenger *>(w)))
                break;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->text().contains("kept"));
    // With the attribute off, this window does not count when Qt decides whether the last window
    // was closed, so it alone does not keep the program running.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(window->windowTitle(), "Orvandel - Messages");
    app->releaseMessageSinks();
}

TEST_F(MessageTest, VersionStringHasNoLooseBlanks)
{
    EXPECT_EQ(app->versionString(), "Orvandel 10.4test");
    app->setVersionSuffix("b");
    app->setVersionNote("beta");
    // The suffix follows the version directly and the note comes after one blank; the check above
    // shows that neither leaves a blank when unset.
    EXPECT_EQ(app->versionString(), "Orvandel 10.4testb beta");
}

// Uses TEST and not the fixture, because no application object may exist here.
TEST(MessageWithoutApplication, GoesToStandardOutput)
{
    ::testing::internal::CaptureStdout();
    QZAQApplication::message("plain", false);
    QZAQApplication::message(" line", true);
    QZAQApplication::quietMessages();  // does nothing without an application
    QZAQApplication::restoreMessages();
    // Text may still be in the C library's buffer, so it is pushed out before the capture is read.
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "plain line\n");
}

TEST_F(MessageTest, ClipboardRingThroughTheApplication)
{
    int changes = 0;
    QObject::connect(app.get(), &QZAQApplication::clipboardChanged, [&] { ++changes; });
    QZAQClipboard *first = app->clipboard(true);
    first->setData("x", 1, "a", static_cast<unsigned>(-1));
    app->notifyClipboardDataChanged();
    app->clipboard(true)->setData("y", 1, "b", static_cast<unsigned>(-1));
    EXPECT_EQ(app->clipboardCount(), 2);
    EXPECT_EQ(app->currentClipboardIndex(), 1);
    app->setCurrentClipboardIndex(0);
    app->setCurrentClipboardIndex(5);  // beyond the last entry: ignored
    EXPECT_EQ(app->currentClipboardIndex(), 0);
    EXPECT_STREQ(app->currentClipboard()->lastFormatName(), "a");
    // The first clipboard(true) finds an empty entry and signals nothing, setData is silent until
    // notified, and the ignored index 5 adds nothing.
    EXPECT_EQ(changes, 3);  // data, push, select
}

TEST_F(MessageTest, NumericLocaleIsC)
{
    // A null locale only asks for the current setting. On Unix, QApplication adopts the user's
    // locale, where the decimal sign may be a comma, so the application class has to end up with
    // "C".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    ASSERT_NE(app->printer(), nullptr);
    app->renewPrinter();
    const QMarginsF margins = app->printer()->pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margins.left(), 20.0, 0.01);
    EXPECT_NEAR(margins.top(), 10.0, 0.01);
}
