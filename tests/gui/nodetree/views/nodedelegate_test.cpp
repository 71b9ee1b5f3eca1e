// The item delegate of the node model through a real table view, and both
// delegates on a model of another kind.

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include "gui/nodetree/qzaqffnodemodel.h"
#include "gui/nodetree/qzaqvalidator.h"
#include "gui/nodetree/views/qzaqffdiffdelegate.h"
#include "gui/nodetree/views/qzaqffnodedelegate.h"
#include "nodetree/table_fixtures.h"
#include "views_test_util.h"

// Both tests open real editors in a table view and compare what the delegates create. On the node
// model a short cell gets a validated line edit and a long text a frameless text edit, and commits
// reach the node and are recorded by the file. On a foreign model, or for an index outside the
// table, the delegates must behave like a plain QItemDelegate.
TEST(NodeDelegate, EditorsOfTheNodeModel)
{
    RecordingSink sink;
    std::vector<Record> data = {{1, "a", 10}, {2, longName(), 20}};
    TestFile file;
    new RecordList(&data, &file, "tab");
    QZAQffNodeModel model;
    QZAQffXNode list;
    list.setNode(&file, "/tab");
    model.setNode(list);
    QTableView view;
    view.setModel(&model);
    auto *delegate = new QZAQffNodeDelegate(&view);
    view.setItemDelegate(delegate);
    view.resize(600, 400);
    view.show();

    auto *key = qobject_cast<QLineEdit *>(openEditor(view, model.index(0, 0)));
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->validator(), nullptr);
    EXPECT_EQ(static_cast<const QZAQValidator *>(key->validator())->type(), 13);
    EXPECT_EQ(key->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Selecting everything makes the typed keys replace the old key 1 and not extend it.
    key->selectAll();
    QTest::keyClicks(key, QStringLiteral("-5"));
    press(key, Qt::Key_Return);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("-5"));

    auto *text = qobject_cast<QTextEdit *>(openEditor(view, model.index(1, 1)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->frameStyle(), int(QFrame::NoFrame));
    text->setPlainText(QStringLiteral("b"));
    // The commit is raised by hand, because Return only adds a line in a text edit.
    emit delegate->commitData(text);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("b"));
    // One path per commit, in the order of the edits: the item index follows the row and the field
    // name the column.
    EXPECT_EQ(file.changes, (QStringList{"/tab#0/Key", "/tab#1/Name"}));

    // The read-only size opens no editor; a cell outside the table falls
    // back to the plain delegate.
    EXPECT_EQ(openEditor(view, model.index(0, 2)), nullptr);
    const QStyleOptionViewItem option = optionOf(view);
    // The qualified call skips virtual dispatch and gives the base class's own answer to compare
    // with. Row 5 lies beyond the two records.
    EXPECT_EQ(delegate->sizeHint(option, model.index(5, 0)),
              static_cast<QItemDelegate *>(delegate)->QItemDelegate::sizeHint(option,
                                                                             model.index(5, 0)));
}

TEST(NodeDelegate, OtherModelsGetThePlainDelegate)
{
    QStandardItemModel model(1, 1);
    // The long text would get a text edit on the program's own models, so a line edit here proves
    // the fallback.
    model.setData(model.index(0, 0), longName());
    for (int which = 0; which < 2; ++which) {
        // Each pass has its own view, which owns its delegate as a child; the shared model
        // outlives both.
        QTableView view;
        view.setModel(&model);
        QItemDelegate *delegate = which == 0 ? static_cast<QItemDelegate *>(new QZAQffNodeDelegate(&view))
                                             : new QZAQffDiffDelegate(&view);
        view.setItemDelegate(delegate);
        view.show();
        auto *line = qobject_cast<QLineEdit *>(openEditor(view, model.index(0, 0)));
        ASSERT_NE(line, nullptr) << which;
        EXPECT_EQ(line->validator(), nullptr);
        const QStyleOptionViewItem option = optionOf(view);
        EXPECT_EQ(delegate->sizeHint(option, model.index(0, 0)),
                  delegate->QItemDelegate::sizeHint(option, model.index(0, 0)));
    }
}
