// The table model of one list node: headers, cells, alignment, flags and
// the path lookup; its change watch (a cell or a reset); the two selection
// slots; a node that is no list. Qt's model tester watches every state.

#include <gtest/gtest.h>

#include <QItemSelection>
#include <QSignalSpy>
#include <memory>

#include "gui/nodetree/qzaqffnodemodel.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "table_fixtures.h"

namespace {

// "/a/tab" (three records), "/a/table" (a sibling whose name begins with
// the list's), "/a/head/version", and a model on "/a/tab".
struct NodeTable : ::testing::Test {
    NodeTable() : records({{1, "one", 10}, {2, "two", 20}, {3, "three", 30}}), other({{9, "x", 9}})
    {
        a = new Holder(&file, "a");
        tab = new RecordList(&records, a, "tab");
        table = new RecordList(&other, a, "table");
        head = new Holder(a, "head");
        version = new QZAQffValue(head, 10, 1, false, "version", 0);
        model = std::make_unique<QZAQffNodeModel>();
        checker = std::make_unique<ModelChecker>(model.get());
        QZAQffXNode list;
        list.setNode(&file, "/a/tab");
        model->setNode(list);
    }
    ~NodeTable() override
    {
        checker.reset();
        model.reset();
    }
    RecordingSink sink;
    std::vector<Record> records, other;
    TestFile file;
    Holder *a;
    RecordList *tab;
    RecordList *table;
    Holder *head;
    QZAQffValue *version;
    std::unique_ptr<QZAQffNodeModel> model;
    std::unique_ptr<ModelChecker> checker;
};

}  // namespace

TEST_F(NodeTable, HeadersCellsAndFlags)
{
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(model->columnCount(model->index(0, 0)), 0);
    EXPECT_FALSE(model->index(0, 0, model->index(0, 0)).isValid());
    EXPECT_FALSE(model->parent(model->index(1, 1)).isValid());
    const QStringList columns = {"Key", "Name", "Size"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), columns[c]);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toInt(), 4);  // beyond the names: a number
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model->headerData(r, Qt::Vertical).toInt(), r + 1);
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("two"));
    EXPECT_EQ(model->data(model->index(2, 0), Qt::EditRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_EQ(model->data(model->index(1, 2), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model->data(model->index(1, 1), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->data(model->index(3, 0)).isValid());
    EXPECT_FALSE(model->data(model->index(0, 3)).isValid());
    EXPECT_FALSE(model->data(QModelIndex()).isValid());

    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    EXPECT_EQ(model->flags(model->index(0, 1)), base | Qt::ItemIsEditable);
    EXPECT_EQ(model->flags(model->index(0, 2)), base);  // read-only size
    EXPECT_EQ(model->flags(model->index(3, 0)), base);  // no node there
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);

    QZAQffXNode cell;
    EXPECT_TRUE(model->cellNode(cell, model->index(2, 1)));
    EXPECT_EQ(cell.pathString(), QByteArray("/a/tab#2/Name"));
    QZAQffXNode none;
    EXPECT_FALSE(model->cellNode(none, model->index(0, 7)));
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(model->nodeHandle().pathString(), QByteArray("/a/tab"));

    // setData writes through the value's change with notice.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("uno")));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("uno"));
    EXPECT_EQ(file.changes, QStringList{"/a/tab#0/Name"});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(0, 1));
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("x"), Qt::DisplayRole));
    EXPECT_FALSE(model->setData(model->index(5, 1), QStringLiteral("x")));
}

TEST_F(NodeTable, PathLookup)
{
    EXPECT_EQ(model->indexOfPath("/a/tab#2/Name"), model->index(2, 1));
    EXPECT_EQ(model->indexOfPath("/a/tab#0/Size"), model->index(0, 2));
    EXPECT_FALSE(model->indexOfPath("/a/tab").isValid());
    EXPECT_FALSE(model->indexOfPath("/a/head/version").isValid());
    EXPECT_FALSE(model->indexOfPath("/a/tab#1/Other").isValid());
    EXPECT_FALSE(model->indexOfPath("/a/tab/Name").isValid());
    EXPECT_FALSE(model->indexOfPath("/a/tab#9/Name").isValid());  // beyond the rows
    EXPECT_FALSE(model->indexOfPath(nullptr).isValid());
    // A sibling whose name begins with the list's passes the prefix test
    // and is decided by its item and field.
    EXPECT_EQ(model->indexOfPath("/a/table#0/Key"), model->index(0, 0));
}

TEST_F(NodeTable, WatchedChanges)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy selections(model.get(), &QZAQffNodeModel::nodeSelectionChanged);
    model->setNodeSelection(QZAQffSelection("/a/tab", 1));
    ASSERT_EQ(selections.count(), 1);

    // A value of an item: its cell.
    QZAQffXNode(tab).childHandle(2, "Size").changeInt(31);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(2, 2));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model->index(2, 2));
    EXPECT_TRUE(changed.at(0).at(2).value<QVector<int>>().isEmpty());
    // A change elsewhere is not the model's.
    QZAQffXNode(version).changeText(QStringLiteral("2"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    // An item added, reported at the list: a reset with the new count and
    // the selection cleared without a signal.
    records.push_back({4, "four", 40});
    tab->recount();
    tab->markChanged("/a/tab");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_FALSE(model->nodeSelection().hasNodepath());
    EXPECT_EQ(selections.count(), 1);
    // A change above the list resets too.
    records.pop_back();
    tab->recount();
    a->markChanged("/a");
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model->rowCount(), 3);
    // The list goes: the table empties.
    delete tab;
    a->markChanged("/a");
    EXPECT_EQ(resets.count(), 3);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
}

TEST_F(NodeTable, ShrunkListShowsNothing)
{
    // The list loses an item before the model hears of it: the last row
    // resolves to nothing and nobody reads past the list.
    records.pop_back();
    tab->recount();
    EXPECT_FALSE(model->data(model->index(2, 0)).isValid());
    EXPECT_EQ(model->flags(model->index(2, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_FALSE(model->setData(model->index(2, 1), QStringLiteral("x")));
    EXPECT_TRUE(model->data(model->index(1, 0)).isValid());
}

TEST_F(NodeTable, SelectionSlots)
{
    QSignalSpy selections(model.get(), &QZAQffNodeModel::nodeSelectionChanged);
    const QZAQffSelection some("/a/tab", 0, 1);
    model->setNodeSelection(some);
    model->setNodeSelection(some);
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(selections.at(0).at(0).value<QZAQffSelection>(), some);

    // The item-selection form takes the rows whose column 0 is selected.
    QItemSelection items;
    items.select(model->index(0, 0), model->index(0, 2));
    items.select(model->index(1, 1), model->index(1, 2));  // not column 0
    items.select(model->index(2, 0), model->index(2, 0));
    model->setNodeSelection(items);
    ASSERT_EQ(selections.count(), 2);
    const QZAQffSelection chosen = model->nodeSelection();
    EXPECT_STREQ(chosen.nodepath(), "/a/tab");
    EXPECT_TRUE(chosen.contains("/a/tab", 0));
    EXPECT_FALSE(chosen.contains("/a/tab", 1));
    EXPECT_TRUE(chosen.contains("/a/tab", 2));
    model->setNodeSelection(items);
    EXPECT_EQ(selections.count(), 2);
    // No rows selected: the list itself.
    model->setNodeSelection(QItemSelection());
    EXPECT_EQ(selections.count(), 3);
    EXPECT_EQ(model->nodeSelection(), QZAQffSelection("/a/tab"));
}

TEST_F(NodeTable, NodesThatAreNoLists)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    model->setNodeSelection(QZAQffSelection("/a/tab", 1));
    QZAQffXNode same;
    same.setNode(&file, "/a/tab");
    model->setNode(same);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(model->nodeSelection().hasNodepath());

    model->setNode(QZAQffXNode(head));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    EXPECT_FALSE(model->nodeSelection().hasNodepath());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toInt(), 1);
    QZAQffXNode cell;
    EXPECT_FALSE(model->cellNode(cell, model->index(0, 0)));
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    EXPECT_EQ(model->flags(model->index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_FALSE(model->indexOfPath("/a/head/version").isValid());
    // Its changes are watched all the same: nothing to show.
    QZAQffXNode(version).changeText(QStringLiteral("5"));
    EXPECT_EQ(resets.count(), 1);
    // A null handle.
    model->setNode(QZAQffXNode());
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model->rowCount(), 0);
}
