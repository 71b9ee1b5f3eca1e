// The message sink: the seam below the GUI application through which the
// object layer reports.

#include <QStringList>
#include <gtest/gtest.h>

#include "gui/nodetree/qzaqmessagesink.h"

namespace {

// Records every message as "text|end" and every level change as "level n".
class RecordingSink : public QZAQMessageSink {
public:
    QStringList got;
    void dispatchMessage(const QString &text, bool endLine) override
    {
        got << text + (endLine ? "|end" : "|cont");
    }
    void setMessageLevel(int level) override { got << QString("level %1").arg(level); }
};

}  // namespace

TEST(MessageSink, InstalledSinkReceivesTheExactTexts)
{
    RecordingSink sink;
    QZAQMessageSink::install(&sink);
    QZAQMessageSink::message("[ERROR] One", true);
    QZAQMessageSink::message("part", false);
    QZAQMessageSink::messageLine("two\n", true);   // the trailing line feed is not doubled
    QZAQMessageSink::messageLine("three\n", false);  // kept when the line goes on
    QZAQMessageSink::messageLine(nullptr, true);
    QZAQMessageSink::messageCallback(1, "four");
    QZAQMessageSink::messageCallback(0, "five");
    QZAQMessageSink::lineCallback(1, "six\n");
    QZAQMessageSink::messageLine("\xc3\xa4", true);  // UTF-8
    QZAQMessageSink::quietMessages();
    QZAQMessageSink::restoreMessages();
    QZAQMessageSink::uninstall(&sink);
    EXPECT_EQ(sink.got, QStringList({"[ERROR] One|end", "part|cont", "two|end", "three\n|cont",
                                     "|end", "four|cont", "five|end", "six|end",
                                     QString::fromUtf8("\xc3\xa4") + "|end", "level 1",
                                     "level 2"}));
    EXPECT_EQ(QZAQMessageSink::installed(), nullptr);
}

TEST(MessageSink, UninstallRemovesOnlyTheInstalledSink)
{
    RecordingSink a, b;
    QZAQMessageSink::install(&a);
    QZAQMessageSink::uninstall(&b);
    EXPECT_EQ(QZAQMessageSink::installed(), &a);
    {
        RecordingSink c;
        QZAQMessageSink::install(&c);
    }  // a sink that dies uninstalls itself
    EXPECT_EQ(QZAQMessageSink::installed(), nullptr);
    QZAQMessageSink::quietMessages();  // nothing installed: nothing to reach
    QZAQMessageSink::restoreMessages();
    QZAQMessageSink::install(&a);
    QZAQMessageSink::message("x", true);
    QZAQMessageSink::uninstall(&a);
    EXPECT_EQ(a.got, QStringList({"x|end"}));
    EXPECT_TRUE(b.got.isEmpty());
}

TEST(MessageSink, WithoutSinkTheTextGoesToStandardOutput)
{
    ASSERT_EQ(QZAQMessageSink::installed(), nullptr);
    testing::internal::CaptureStdout();
    QZAQMessageSink::message("plain", false);
    QZAQMessageSink::message(" line", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain line\n");
}
