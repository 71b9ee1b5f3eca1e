// The item delegate of the difference model, driven through a real table
// view: which editor a cell gets, its validator, alignment and size, and the
// commit down to the node; the size functions the delegates share.

#include <QFontMetrics>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "gui/nodetree/qzaqffdiffmodel.h"
#include "gui/nodetree/qzaqvalidator.h"
#include "gui/nodetree/views/qzaqffdiffdelegate.h"
#include "gui/nodetree/views/qzaqffvalueediting.h"
#include "nodetree/table_fixtures.h"
#include "views_test_util.h"

namespace {

struct DiffTable : ::testing::Test {
    DiffTable()
        : oneData({{1, "a", 10}, {2, longName(), 20}}), twoData({{1, "b", 10}, {2, "c", 21}}),
          one(new NamedFile("one.font")), two(new NamedFile("two.font"))
    {
        new RecordList(&oneData, one.get(), "tab");
        new RecordList(&twoData, two.get(), "tab", {});
        QZAQffXNode a, b;
        a.setNode(one.get(), "/tab");
        b.setNode(two.get(), "/tab");
        model.setFileNodes({a, b});
        view.setModel(&model);
        delegate = new QZAQffDiffDelegate(&view);
        view.setItemDelegate(delegate);
        view.resize(600, 400);
        view.show();
    }
    RecordingSink sink;
    std::vector<Record> oneData, twoData;
    std::unique_ptr<NamedFile> one, two;
    QZAQffDiffModel model;
    QTableView view;
    QZAQffDiffDelegate *delegate;
};

}  // namespace

TEST(ValueEditing, Sizes)
{
    EXPECT_EQ(wrappedTextSize(QSize(250, 10), 100), QSize(100, 40));
    EXPECT_EQ(wrappedTextSize(QSize(99, 10), 100), QSize(100, 0));
    EXPECT_EQ(wrappedTextSize(QSize(250, 10), 0), QSize(250, 10));
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(textBlockSize(QStringLiteral("Text"), metrics),
              metrics.boundingRect(QStringLiteral("Text")).size());
}

TEST_F(DiffTable, ShortTextGetsLineEditWithValidator)
{
    const QModelIndex cell = model.index(1, 0);  // key 1, Name, file one
    QWidget *editor = openEditor(view, cell);
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(line, nullptr);
    QZAQffXNode node;
    model.nodeAt(node, cell);
    ASSERT_TRUE(node.isValue());
    EXPECT_EQ(line->validator(), node.value()->validator());
    EXPECT_EQ(line->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(line->text(), QStringLiteral("a"));
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("zz"));
    press(line, Qt::Key_Return);
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("zz"));
    EXPECT_EQ(one->changes, QStringList{"/tab#0/Name"});
}

TEST_F(DiffTable, NumberGetsRightAlignedLineEdit)
{
    // With file two's list (no key fields) first, the items pair by
    // position and the number field "Key" is editable.
    model.setFileNodes({QZAQffXNode(two->childNode("tab")), QZAQffXNode(one->childNode("tab"))});
    const QModelIndex cell = model.index(0, 0);  // item 0 Key of file two
    ASSERT_TRUE(model.flags(cell) & Qt::ItemIsEditable);
    auto *line = qobject_cast<QLineEdit *>(openEditor(view, cell));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->validator(), nullptr);
    EXPECT_EQ(static_cast<const QZAQValidator *>(line->validator())->type(), 13);
    EXPECT_EQ(line->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("42"));
    press(line, Qt::Key_Return);
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("42"));
}

TEST_F(DiffTable, LongTextGetsFramelessTextEditOfWrappedSize)
{
    const QModelIndex cell = model.index(4, 0);  // key 2, Name, file one
    const QStyleOptionViewItem option = optionOf(view);
    const int reference = referenceTextWidth(option);
    const QSize textSize = textBlockSize(longName(), QFontMetrics(option.font));
    ASSERT_GT(reference, 0);
    ASSERT_LT(reference, textSize.width());
    const QSize wrapped = wrappedTextSize(textSize, reference);
    EXPECT_EQ(delegate->sizeHint(option, cell), wrapped);
    EXPECT_EQ(delegate->sizeHint(option, model.index(1, 0)),
              textBlockSize(QStringLiteral("a"), QFontMetrics(option.font)));

    // The delegate makes the editor of the wrapped size (a view then fits
    // it into the cell).
    {
        QWidget parent;
        QWidget *made = delegate->createEditor(&parent, option, cell);
        auto *text = qobject_cast<QTextEdit *>(made);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->frameStyle(), int(QFrame::NoFrame));
        EXPECT_EQ(text->size(), wrapped);
    }

    auto *text = qobject_cast<QTextEdit *>(openEditor(view, cell));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), longName());
    // Without a model nothing is written.
    delegate->setModelData(text, nullptr, cell);
    text->setPlainText(QStringLiteral("short again"));
    // Return is a line end in a text edit: the view commits when the
    // delegate tells it to.
    press(text, Qt::Key_Return);
    EXPECT_EQ(model.data(cell).toString(), longName());
    emit delegate->commitData(text);
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("\nshort again"));
    EXPECT_EQ(one->changes, QStringList{"/tab#1/Name"});
}
