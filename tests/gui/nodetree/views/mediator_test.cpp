// Mediators, with a mediator that shows a value's text in a line edit and
// writes the edit back: refreshes only at its own path, state bits, request
// mode, and nothing heard before the first node.

#include <QLineEdit>
#include <QSignalSpy>
#include <memory>

#include "gui/nodetree/views/qzaqffmediator.h"
#include "nodetree/table_fixtures.h"
#include "views_test_util.h"

namespace {

// The tests drive a small mediator that joins one node value to a line edit. Attaching a widget or
// a node fills the edit through updateWidget; a finished edit runs changeFormat, which writes to
// the node or, in request mode, emits changeRequested. A write comes back as a changed path in
// watchFormat, and only the mediator's own path leads to another updateWidget. The counters
// updates and heard let a test tell a change that never arrived from one that arrived and was
// ignored.
class TextMediator : public QZAQffMediator {
    Q_OBJECT
public:
    using QZAQffMediator::QZAQffMediator;
    void setWidget(QWidget *widget) override
    {
        edit = qobject_cast<QLineEdit *>(widget);
        connect(edit, &QLineEdit::editingFinished, this, &TextMediator::changeFormat);
    }
    void updateWidget() override
    {
        ++updates;
        // A node may be attached before a widget, so the edit can still be null here; the refresh
        // is counted all the same.
        if (edit)
            edit->setText(nodeHandle().valueText());
    }
    void watchFormat(const char *path) override
    {
        // The path is recorded before the comparison, so changes at foreign paths show up in heard
        // too.
        heard << QString::fromUtf8(path);
        if (strEqual(path, nodeHandle().pathCStr()))
            updateWidget();
    }
    void changeFormat() override
    {
        if (isDirectChange())
            nodeHandle().changeText(edit->text());
        else
            emit changeRequested(nodeHandle().pathString(), edit->text());
    }

    QLineEdit *edit = nullptr;
    int updates = 0;
    QStringList heard;

signals:
    void changeRequested(const QByteArray &path, const QString &text);
};

// The nodes get their parent on construction and are not deleted by the fixture. A mediator is
// local to its test body and so is destroyed before the file and the edit.
struct MediatorTree : ::testing::Test {
    MediatorTree()
    {
        head = new Holder(&file, "head");
        version = new QZAQffValue(head, 10, 1, false, "version", 0);
        scale = new QZAQffValue(head, 13, 7, false, "scale", 0);
    }
    RecordingSink sink;
    TestFile file;
    Holder *head;
    QZAQffValue *version;
    QZAQffValue *scale;
    QLineEdit edit;
};

}  // namespace

TEST_F(MediatorTree, NeverAttachedHearsNothing)
{
    TextMediator mediator;
    QZAQffXNode(version).changeText(QStringLiteral("2"));
    EXPECT_TRUE(mediator.heard.isEmpty());
    EXPECT_EQ(mediator.updates, 0);
    EXPECT_TRUE(mediator.nodeHandle().isNull());
    EXPECT_EQ(mediator.flags(), 0u);
    // The widget alone shows the null handle's text; changes still pass by.
    mediator.attachWidget(&edit);
    // Attaching the widget causes exactly one refresh, even with no node attached.
    EXPECT_EQ(mediator.updates, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("none"));
    QZAQffXNode(version).changeText(QStringLiteral("3"));
    EXPECT_TRUE(mediator.heard.isEmpty());
}

TEST_F(MediatorTree, RefreshesOnlyAtItsOwnPath)
{
    TextMediator mediator;
    mediator.attachWidget(&edit);
    mediator.attachNode(QZAQffXNode(version));
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    // The count is taken after both attach calls, which refresh by themselves, so the comparisons
    // below see only what the changes cause.
    const int updates = mediator.updates;
    QZAQffXNode(scale).changeText(QStringLiteral("8"));
    EXPECT_EQ(mediator.heard, QStringList{"/head/scale"});
    EXPECT_EQ(mediator.updates, updates);
    QZAQffXNode(version).changeText(QStringLiteral("9"));
    EXPECT_EQ(mediator.updates, updates + 1);
    EXPECT_EQ(edit.text(), QStringLiteral("9"));
    // Another node: shown at once, and its changes are heard from now on.
    mediator.attachNode(QZAQffXNode(scale));
    EXPECT_EQ(edit.text(), QStringLiteral("8"));
    QZAQffXNode(scale).changeText(QStringLiteral("10"));
    EXPECT_EQ(edit.text(), QStringLiteral("10"));
}

TEST_F(MediatorTree, WritesAndRequests)
{
    TextMediator mediator;
    mediator.attachWidget(&edit);
    mediator.attachNode(QZAQffXNode(version));
    // A write reports the change at the node's path: the writer refreshes.
    edit.setText(QStringLiteral("5"));
    const int updates = mediator.updates;
    // QLineEdit::setText does not emit editingFinished, so the signal is raised by hand to stand
    // for the user ending the edit.
    emit edit.editingFinished();
    EXPECT_EQ(version->text(), QStringLiteral("5"));
    EXPECT_EQ(file.changes, QStringList{"/head/version"});
    EXPECT_EQ(mediator.updates, updates + 1);

    // Request mode: the edit is only asked for.
    mediator.setDirectChange(false);
    // The bit is inverted: 4 is set while direct change is off, and the flags return to 0 when it
    // is switched on again.
    EXPECT_EQ(mediator.flags() & 4u, 4u);
    QSignalSpy requests(&mediator, &TextMediator::changeRequested);
    edit.setText(QStringLiteral("6"));
    emit edit.editingFinished();
    EXPECT_EQ(version->text(), QStringLiteral("5"));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toByteArray(), QByteArray("/head/version"));
    EXPECT_EQ(requests.at(0).at(1).toString(), QStringLiteral("6"));
    mediator.setDirectChange(true);
    EXPECT_EQ(mediator.flags(), 0u);
}

TEST_F(MediatorTree, StateBits)
{
    TextMediator mediator;
    // The setters return whether the state changed, so setting the same value twice gives true,
    // then false.
    EXPECT_TRUE(mediator.setFlag1(true));
    EXPECT_FALSE(mediator.setFlag1(true));
    EXPECT_TRUE(mediator.setFlag2(true));
    mediator.setDirectChange(false);
    // The bits add up as 1 + 2 + 4 = 7; clearing flag 1 leaves 6 and clearing flag 2 then leaves
    // 4.
    EXPECT_EQ(mediator.flags(), 7u);
    EXPECT_TRUE(mediator.setFlag1(false));
    EXPECT_FALSE(mediator.setFlag1(false));
    EXPECT_EQ(mediator.flags(), 6u);
    EXPECT_TRUE(mediator.setFlag2(false));
    EXPECT_EQ(mediator.flags(), 4u);
    // The meta-object knows both bases.
    EXPECT_NE(mediator.qt_metacast("QZAQffMediator"), nullptr);
    EXPECT_NE(mediator.qt_metacast("QZAQff"), nullptr);
}

TEST_F(MediatorTree, FileGoesAway)
{
    auto owned = std::make_unique<TestFile>();
    auto *value = new QZAQffValue(owned.get(), 13, 4, false, "v", 0);
    TextMediator mediator;
    mediator.attachWidget(&edit);
    mediator.attachNode(QZAQffXNode(value));
    EXPECT_EQ(edit.text(), QStringLiteral("4"));
    // Destroying the file must turn the mediator's handle null, not leave it pointing at the
    // deleted value. The refresh below is called explicitly and then shows the null handle's text.
    owned.reset();
    EXPECT_TRUE(mediator.nodeHandle().isNull());
    mediator.updateWidget();
    EXPECT_EQ(edit.text(), QStringLiteral("none"));
}

#include "mediator_test.moc"
