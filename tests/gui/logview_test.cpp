// The log view of the message window.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "gui/app/qzaqlogview.h"
#include "gui_test_util.h"

namespace {

// Drives a log view through its own calls, a button click and mouse events, and checks the line
// list, the text of the status label and the signals sent. The fixture builds application,
// controls and view anew for each test and connects the last two, so a result can be read from the
// view or from the label. Each test puts text in first, because searching, clicking and scrolling
// work on the lines held.
class LogViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<QApplication>(args.argc, args.argv);
        controls = std::make_unique<Controls>();
        view = std::make_unique<QZAQLogView>();
        view->resize(400, 300);
        view->setControls(&controls->clearButton, nullptr, &controls->findButton, &controls->findEdit, &controls->status, "Save");
    }
    void TearDown() override
    {
        // The reverse of SetUp: the view was given addresses inside Controls, and widgets have to
        // be gone before their QApplication.
        view.reset();
        controls.reset();
        app.reset();
    }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < view->lineCount(); ++i)
            out << view->line(i);
        return out;
    }

    TestArgs args;
    std::unique_ptr<QApplication> app;
    struct Controls {
        QPushButton clearButton, findButton;
        QLineEdit findEdit;
        QLabel status;
    };
    std::unique_ptr<Controls> controls;
    std::unique_ptr<QZAQLogView> view;
};

}  // namespace

TEST_F(LogViewTest, LineListAlgebra)
{
    view->addLine("abc", true);
    EXPECT_EQ(lines(), QStringList({"abc", ""}));
    view->addString("def", true);
    EXPECT_EQ(lines(), QStringList({"abc", "def"}));
    view->addLine("x\ny", true);
    // addLine leaves an empty open line behind and addString does not, so "x" lands on the open
    // "def" and "y" is closed, which leaves "" at the end.
    EXPECT_EQ(lines(), QStringList({"abc", "defx", "y", ""}));
    EXPECT_EQ(view->joinedText(), "abc\ndefx\ny\n");
    view->setText("p\n\nq");
    EXPECT_EQ(lines(), QStringList({"p", "", "q"}));
}

TEST_F(LogViewTest, StatusTextsAndClear)
{
    view->setText("");
    EXPECT_EQ(controls->status.text(), "no lines of nothing");
    view->setText("a\nb\nc");
    EXPECT_EQ(controls->status.text(), "line 1-3 of 3");
    view->clearText(false);
    EXPECT_EQ(view->lineCount(), 0);
    EXPECT_EQ(controls->status.text(), "line 1-3 of 3");  // no update yet
    view->addLine("z", true);
    controls->clearButton.click();
    EXPECT_EQ(view->lineCount(), 0);
    EXPECT_EQ(controls->status.text(), "no lines of nothing");
}

TEST_F(LogViewTest, SearchWalksMatchesThenWrapsToTheTop)
{
    view->setText("none\nab ab\nend");
    EXPECT_FALSE(controls->findButton.isEnabled());
    controls->findEdit.setText("ab");
    EXPECT_TRUE(controls->findButton.isEnabled());

    std::vector<int> found;
    QObject::connect(view.get(), &QZAQLogView::lineFound, [&](int i) { found.push_back(i); });
    view->findExpression();
    EXPECT_EQ(controls->status.text(), "expression found at line 2 of 3");
    view->findExpression();  // second occurrence in the same line
    view->findExpression();  // nothing after it
    EXPECT_EQ(controls->status.text(), "expression not found starting from line 2");
    view->findExpression();  // starts again at the top
    EXPECT_EQ(found, std::vector<int>({1, 1, ~1, 1}));
}

TEST_F(LogViewTest, ClickBelowTheLastLineEmitsNothing)
{
    view->setText("one\ntwo");
    int clicked = -1;
    QObject::connect(view.get(), &QZAQLogView::lineClicked, [&](int i) { clicked = i; });
    // At y = 250 the point is inside the view, 300 high, but under both lines, so the initial -1
    // has to survive.
    QMouseEvent below(QEvent::MouseButtonPress, QPointF(5, 250), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &below);
    EXPECT_EQ(clicked, -1);
    QMouseEvent first(QEvent::MouseButtonPress, QPointF(5, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &first);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(controls->status.text(), "mouse button pressed at line 1 of 2");
}

TEST_F(LogViewTest, LongLogScrollsToItsEnd)
{
    view->show();
    for (int i = 0; i < 500; ++i)
        view->addLine(QString("line %1").arg(i), i == 499);
    EXPECT_EQ(view->lastVisibleLine(), view->lineCount() - 1);
    EXPECT_GT(view->firstVisibleLine(), 0);
}
