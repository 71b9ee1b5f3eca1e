// Node labels: their kinds with texts, paths and styles, the colours, the
// selection they paint, the clicks they turn into calls of their frame, the
// change watch of description and information labels, and labels without a
// frame.

#include <QContextMenuEvent>
#include <QTest>
#include <memory>

#include "gui/nodetree/qzaqffnodedictionary.h"
#include "gui/nodetree/views/qzaqfflabel.h"
#include "nodetree/table_fixtures.h"
#include "views_test_util.h"

namespace {

// A node whose edit capabilities a test sets.
class Editable : public Holder {
    Q_OBJECT
public:
    Editable(QZAQffNode *parent, const char *name, unsigned flags, bool growable = false)
        : Holder(parent, name), growable(growable)
    {
        setEditFlags(flags);
    }
    bool canGrow(const QZAQffSelection &) override { return growable; }
    bool growable;
};

// Describes a node by its path and counts what it is asked.
class CountingDictionary : public QZAQffNodeDictionary {
public:
    CountingDictionary() { QZAQff::nodeDictionary = this; }
    ~CountingDictionary() override { QZAQff::nodeDictionary = nullptr; }
    QString describeNode(QZAQffNode *node) override
    {
        ++descriptions;
        return QStringLiteral("about %1").arg(node ? QString::fromUtf8(node->nodePath()) : "none");
    }
    QString nodeDetails(QZAQffNode *node) override
    {
        ++details;
        return QStringLiteral("details of %1")
            .arg(node ? QString::fromUtf8(node->nodePath()) : "none");
    }
    int descriptions = 0;
    int details = 0;
};

// A file with "/hmtx" (a keyed list of two records), "/head/version" and
// "/top" (an editable node with a cuttable child "cut" that may grow), and a
// frame on "/hmtx".
struct LabelTree : ::testing::Test {
    LabelTree() : records({{1, "a", 10}, {2, "b", 20}})
    {
        hmtx = new RecordList(&records, &file, "hmtx");
        head = new Holder(&file, "head");
        version = new QZAQffValue(head, 10, 1, false, "version", 0);
        top = new Editable(&file, "top", 0, true);
        new Editable(top, "cut", 3);
        new QZAQffValue(top, 13, 5, false, "kept", 0);
        frame.handle.setNode(&file, "/hmtx");
    }
    QZAQffLabel *label() { return new QZAQffLabel(&frame); }

    RecordingSink sink;
    std::vector<Record> records;
    TestFile file;
    RecordList *hmtx;
    Holder *head;
    QZAQffValue *version;
    Editable *top;
    TestFrame frame;
};

QRgb pixel(QWidget *w)
{
    return w->grab().toImage().pixel(2, 2);
}

}  // namespace

TEST(Label, WithoutFrame)
{
    QWidget parent;
    QZAQffLabel label(&parent);
    EXPECT_EQ(label.frame(), nullptr);
    EXPECT_EQ(label.kind(), QZAQffLabel::Plain);
    const QZAQffWidgetInterface::Metrics &m = QZAQffWidgetInterface::metrics();
    EXPECT_GT(m.labelHeight, 0);
    EXPECT_EQ(label.height(), m.labelHeight + 6);
    EXPECT_EQ(label.minimumHeight(), label.maximumHeight());
    label.setNameText("width");
    EXPECT_EQ(label.path(), QByteArray("/width"));
    EXPECT_FALSE(label.isSelected());
    EXPECT_EQ(label.shownNode(), nullptr);
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseDClick(&label, Qt::LeftButton);
    label.setStateName("width");
    EXPECT_EQ(label.text(), QStringLiteral("-"));
    EXPECT_FALSE(label.isEnabled());
    label.setDescriptionNode(nullptr);
    EXPECT_EQ(label.kind(), QZAQffLabel::Description);
    EXPECT_EQ(label.path(), QByteArray());
    // No text, no width.
    label.clear();
    EXPECT_EQ(label.textWidth(), 0);
    label.setPlainText(QStringLiteral("abc"));
    EXPECT_EQ(label.textWidth(), label.fontMetrics().horizontalAdvance(QStringLiteral("abc")));
}

TEST_F(LabelTree, KindsTextsAndPaths)
{
    QZAQffLabel *l = label();
    ASSERT_EQ(l->frame(), static_cast<QZAQffWidgetInterface *>(&frame));
    struct Case {
        const char *key;
        const char *text;
    };
    for (const Case &c : {Case{"#i#", "#"}, Case{"#c#", "Comment"}, Case{"Width", "Width"}}) {
        l->setColumnTitle(c.key);
        EXPECT_EQ(l->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(l->path(), QByteArray("/hmtx"));
        EXPECT_EQ(l->kind(), QZAQffLabel::ColumnTitle);
    }
    const QStringList titles = {"Type", "Name", "Value", "Comment", "void", "void"};
    for (int column = 0; column < titles.size(); ++column) {
        l->setHeaderTitle(column == 5 ? -1 : column);
        EXPECT_EQ(l->text(), titles[column]);
    }
    l->setItemIndex(3);
    EXPECT_EQ(l->text(), QStringLiteral("3"));
    EXPECT_EQ(l->path(), QByteArray("/hmtx#3"));
    EXPECT_EQ(l->basePath(), QByteArray("/hmtx"));
    EXPECT_EQ(l->kind(), QZAQffLabel::ItemIndex);
    l->setNameText("width");
    EXPECT_EQ(l->path(), QByteArray("/hmtx/width"));
    EXPECT_EQ(l->text(), QStringLiteral("width"));
    l->setStateName("#3/width");
    EXPECT_EQ(l->path(), QByteArray("/hmtx#3/width"));
    EXPECT_EQ(l->basePath(), QByteArray("/hmtx#3/width"));
    l->setStateName("width");
    EXPECT_EQ(l->path(), QByteArray("/hmtx/width"));
    l->setTypeNode(version);
    EXPECT_EQ(l->path(), QByteArray("/head/version"));
    EXPECT_EQ(l->text(), QStringLiteral("QZAQffValue"));
    EXPECT_EQ(l->kind(), QZAQffLabel::TypeName);
    l->setTypeNode(nullptr);
    EXPECT_EQ(l->path(), QByteArray());
    EXPECT_EQ(l->text(), QStringLiteral("void"));
    // An information label keeps the item index of its node's path; the
    // description label drops it.
    ASSERT_TRUE(hmtx->selectItem(1));
    l->setInfoNode(hmtx);
    EXPECT_EQ(l->path(), QByteArray("/hmtx#1"));
    EXPECT_EQ(l->kind(), QZAQffLabel::Information);
    l->setDescriptionNode(hmtx);
    EXPECT_EQ(l->path(), QByteArray("/hmtx"));
    EXPECT_EQ(l->shownNode(), hmtx);
    l->resetAndHide();
    EXPECT_EQ(l->kind(), QZAQffLabel::Plain);
    EXPECT_TRUE(l->isHidden());
}

TEST_F(LabelTree, StateTexts)
{
    frame.handle.setNode(&file, "/top");
    QZAQffLabel *l = label();
    l->setStateName("cut");  // exists and can be cut
    EXPECT_EQ(l->text(), QStringLiteral("*"));
    EXPECT_TRUE(l->isEnabled());
    EXPECT_EQ(l->kind(), QZAQffLabel::State);
    l->setStateName("kept");  // exists, cannot be cut
    EXPECT_EQ(l->text(), QStringLiteral("+"));
    l->setStateName("new");  // missing, its parent grows
    EXPECT_EQ(l->text(), QStringLiteral("*"));
    top->growable = false;
    l->setStateName("new");
    EXPECT_EQ(l->text(), QStringLiteral("-"));
    EXPECT_FALSE(l->isEnabled());
    // A recycled label is enabled again.
    l->resetAndHide();
    l->setNameText("kept");
    EXPECT_TRUE(l->isEnabled());
}

TEST_F(LabelTree, StylesAndColours)
{
    const QZAQffWidgetInterface::Metrics &m = QZAQffWidgetInterface::metrics();
    QZAQffLabel *l = label();
    l->setNameText("width");
    EXPECT_EQ(l->frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(l->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(l->autoFillBackground());
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(l->palette().color(g, QPalette::Window), QColor("#ffffff"));
        EXPECT_EQ(l->palette().color(g, QPalette::WindowText), QColor("#000000"));
    }
    l->setItemIndex(2);
    EXPECT_EQ(l->frameStyle(), 0x26);
    EXPECT_EQ(l->alignment(), Qt::AlignCenter);
    EXPECT_EQ(l->palette().color(QPalette::Active, QPalette::Window), QColor("#0000ff"));
    EXPECT_EQ(l->palette().color(QPalette::Active, QPalette::WindowText), QColor("#ffffff"));
    EXPECT_EQ(l->palette().color(QPalette::Inactive, QPalette::Window), QColor("#555555"));
    EXPECT_EQ(l->palette().color(QPalette::Inactive, QPalette::WindowText), QColor("#ffffff"));
    l->setStateName("#1");
    EXPECT_EQ(l->frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(l->alignment(), Qt::AlignCenter);
    l->setDescriptionNode(version);
    EXPECT_TRUE(l->font().italic());
    EXPECT_EQ(l->font().toString(), m.commentFont.toString());
    EXPECT_EQ(l->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    l->setPlainText(QStringLiteral("x"));
    EXPECT_EQ(l->font().toString(), m.labelFont.toString());
    // The colours of another state stay as they are.
    QPalette p = l->palette();
    p.setColor(QPalette::Disabled, QPalette::Window, QColor("#123456"));
    l->setPalette(p);
    l->updateColors();
    EXPECT_EQ(l->palette().color(QPalette::Disabled, QPalette::Window), QColor("#123456"));
}

TEST_F(LabelTree, SelectionPaintsYellow)
{
    QZAQffLabel *name = label();
    name->setNameText("width");
    name->resize(60, name->height());
    QZAQffLabel *index = label();
    index->setItemIndex(3);
    QZAQffLabel *title = label();
    title->setColumnTitle("Key");
    QZAQffLabel *state = label();
    state->setStateName("#3/width");

    EXPECT_FALSE(name->isSelected());
    EXPECT_EQ(pixel(name), QColor("#ffffff").rgb());
    frame.chosen.set("/hmtx/width");
    EXPECT_TRUE(name->isSelected());
    EXPECT_EQ(pixel(name), QColor(Qt::yellow).rgb());
    EXPECT_FALSE(index->isSelected());
    EXPECT_FALSE(title->isSelected());

    frame.chosen.set("/hmtx", 2, 3);
    EXPECT_FALSE(name->isSelected());
    EXPECT_TRUE(index->isSelected());
    EXPECT_TRUE(state->isSelected());  // the item the path lies in
    EXPECT_FALSE(title->isSelected());
    frame.chosen.set("/hmtx", 4);
    EXPECT_FALSE(index->isSelected());
    EXPECT_FALSE(state->isSelected());
    frame.chosen.set("/hmtx");
    EXPECT_TRUE(title->isSelected());
    EXPECT_FALSE(index->isSelected());
    frame.chosen.set("/hmtx#3/width");
    EXPECT_TRUE(state->isSelected());  // the path itself
    // Outside a list frame a state label goes by its own path and index.
    frame.handle.setNode(&file, "/top");
    frame.chosen.set("/hmtx", 3);
    EXPECT_FALSE(state->isSelected());
}

TEST_F(LabelTree, ClicksBecomeFrameCalls)
{
    QZAQffLabel *name = label();
    name->setNameText("width");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::mouseClick(name, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::mouseClick(name, Qt::RightButton);  // no selection; the menu comes by its event
    QZAQffLabel *title = label();
    title->setColumnTitle("Key");
    QTest::mouseClick(title, Qt::LeftButton);
    QZAQffLabel *plain = label();
    plain->setPlainText(QStringLiteral("x"));
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(frame.calls, (QStringList{"select /hmtx/width 0 0 0 0", "select /hmtx/width 1 1 0 0",
                                        "select null 0 0 0 0"}));
    frame.calls.clear();

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(100, 200),
                           Qt::ShiftModifier);
    QApplication::sendEvent(name, &menu);
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(frame.calls, (QStringList{"select /hmtx/width 1 0 0 1", "menu"}));
    EXPECT_EQ(frame.menuPosition, QPoint(100, 200));
    frame.calls.clear();

    // A state label toggles the squeeze-in of its path, then the menu comes.
    QZAQffLabel *state = label();
    state->setStateName("#1/Name");
    QTest::mouseClick(state, Qt::LeftButton, Qt::ShiftModifier);
    QContextMenuEvent plainMenu(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(5, 6));
    QApplication::sendEvent(state, &plainMenu);
    EXPECT_EQ(frame.calls,
              (QStringList{"squeeze /hmtx#1/Name 1", "squeeze /hmtx#1/Name 0", "menu"}));
    frame.calls.clear();

    // Double clicks: a column title opens the frame's node, unless the
    // frame's flag bit 2 is set; an item index opens nothing.
    QZAQffLabel *index = label();
    index->setItemIndex(0);
    QTest::mouseDClick(index, Qt::LeftButton);
    QTest::mouseDClick(title, Qt::RightButton);
    QTest::mouseDClick(title, Qt::LeftButton);
    frame.flags = 2;
    QTest::mouseDClick(title, Qt::LeftButton);
    frame.flags = 1;
    QTest::mouseDClick(title, Qt::LeftButton);
    // A double click starts with a press: each adds its selection call.
    frame.calls = frame.calls.filter(QStringLiteral("open"));
    EXPECT_EQ(frame.calls, (QStringList{"open /hmtx", "open /hmtx"}));
}

TEST_F(LabelTree, DescriptionAndInformationFollowTheFile)
{
    CountingDictionary dictionary;
    QZAQffLabel *l = label();
    l->setDescriptionNode(version);
    EXPECT_EQ(l->text(), QStringLiteral("about /head/version"));
    const int before = dictionary.descriptions;
    // Any change of the file, whatever its path.
    QZAQffXNode(top).child("kept").changeText(QStringLiteral("6"));
    EXPECT_EQ(dictionary.descriptions, before + 1);
    EXPECT_EQ(l->text(), QStringLiteral("about /head/version"));

    // Kind 3 drops the watch; kind 6 again takes it up.
    l->setTypeNode(version);
    QZAQffXNode(version).changeText(QStringLiteral("2"));
    EXPECT_EQ(dictionary.descriptions, before + 1);
    l->setDescriptionNode(version);
    const int again = dictionary.descriptions;
    QZAQffXNode(version).changeText(QStringLiteral("3"));
    EXPECT_EQ(dictionary.descriptions, again + 1);
    // Only once, however often the kind was set.
    l->setDescriptionNode(version);
    l->setDescriptionNode(version);
    const int once = dictionary.descriptions;
    QZAQffXNode(version).changeText(QStringLiteral("4"));
    EXPECT_EQ(dictionary.descriptions, once + 1);

    // The information label shows the details of its item.
    ASSERT_TRUE(hmtx->selectItem(1));
    l->setInfoNode(hmtx);
    EXPECT_EQ(l->text(), QStringLiteral("details of /hmtx#1"));
    const int details = dictionary.details;
    QZAQffXNode(version).changeText(QStringLiteral("5"));
    EXPECT_EQ(dictionary.details, details + 1);
    EXPECT_EQ(l->text(), QStringLiteral("details of /hmtx#1"));

    // A plain text drops the watch and takes the frame's path.
    frame.handle.setNode(&file, "/head");
    l->setDescriptionNode(version);
    l->setPlainText(QStringLiteral("plain"));
    EXPECT_EQ(l->path(), QByteArray("/head"));
    EXPECT_EQ(l->kind(), QZAQffLabel::Plain);
    EXPECT_EQ(l->frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(l->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    const int after = dictionary.descriptions;
    QZAQffXNode(version).changeText(QStringLiteral("6"));
    EXPECT_EQ(dictionary.descriptions, after);
    EXPECT_EQ(l->text(), QStringLiteral("plain"));
}

#include "label_test.moc"
