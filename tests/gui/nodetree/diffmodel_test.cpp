// The difference model on two and three test files: keyed and unkeyed lists
// and inner nodes, the headers, cells, backgrounds and flags, the change
// reports of the files, edit batches and files that go away. Qt's model
// tester watches every model through every state.

#include <gtest/gtest.h>

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <memory>

#include "gui/nodetree/qzaqffdiffmodel.h"
#include "gui/nodetree/qzaqffnodedictionary.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "table_fixtures.h"

namespace {

const QColor kGreen(160, 255, 160);
const QColor kYellow(255, 255, 160);
const QColor kRed(255, 160, 160);

// A file with the keyed list "/tab" and an inner node "/head".
struct DiffFile {
    DiffFile(const QString &name, std::vector<Record> records, int fontIndex = -1)
        : data(std::move(records)), file(new NamedFile(name, fontIndex))
    {
        list = new RecordList(&data, file.get(), "tab");
        head = new Holder(file.get(), "head");
    }
    QZAQffXNode tab() const { return QZAQffXNode(list); }

    std::vector<Record> data;
    std::unique_ptr<NamedFile> file;
    RecordList *list;
    Holder *head;
};

// The dictionary's describePath answers with the path: the description
// column then shows the path of file 0's cell.
struct WithDictionary {
    WithDictionary() { QZAQff::nodeDictionary = &dictionary; }
    ~WithDictionary() { QZAQff::nodeDictionary = nullptr; }
    QZAQffNodeDictionary dictionary;
};

}  // namespace

// Readable brushes in failure output.
inline void PrintTo(const QBrush &brush, std::ostream *out)
{
    *out << "brush " << brush.color().name().toStdString() << " style " << int(brush.style());
}

namespace {

QBrush background(const QZAQffDiffModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::BackgroundRole).value<QBrush>();
}

bool isHatched(const QBrush &brush)
{
    return brush.style() == Qt::BDiagPattern && brush.color() == QColor(Qt::black);
}

QString text(const QZAQffDiffModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

QString rowTitle(const QZAQffDiffModel &model, int row)
{
    return model.headerData(row, Qt::Vertical).toString();
}

// Three files: keys 1, 2, 3 in one; 3, 1, 4 in two; 2 in three.
struct ThreeFiles : ::testing::Test {
    ThreeFiles()
        : one("one.font", {{1, "a", 10}, {2, "b", 20}, {3, "c", 30}}),
          two("two.font", {{3, "c", 30}, {1, "a", 11}, {4, "d", 40}}),
          three("three.font", {{2, "bb", 20}})
    {
        model = std::make_unique<QZAQffDiffModel>();
        checker = std::make_unique<ModelChecker>(model.get());
        model->setFileNodes({one.tab(), two.tab(), three.tab()});
    }
    ~ThreeFiles() override
    {
        checker.reset();
        model.reset();
    }
    RecordingSink sink;
    WithDictionary dictionary;
    DiffFile one, two, three;
    std::unique_ptr<QZAQffDiffModel> model;
    std::unique_ptr<ModelChecker> checker;
};

}  // namespace

TEST(DiffModel, NoComparedNodes)
{
    QZAQffDiffModel model;
    ModelChecker checker(&model);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Description"));
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.firstFileColumn(), 0);
    QZAQffXNode out;
    model.firstFileNode(out);
    EXPECT_TRUE(out.isNull());
    model.cellNode(out, 0, 0, 0);
    EXPECT_TRUE(out.isNull());
    // Handles without owner are left out: still nothing to compare.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFileNodes({QZAQffXNode()});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.columnCount(), 1);
}

TEST_F(ThreeFiles, KeyedRowsHeadersAndCells)
{
    ASSERT_EQ(model->columnCount(), 4);
    ASSERT_EQ(model->rowCount(), 12);  // keys 1 to 4, three fields each
    EXPECT_TRUE(sink.got.isEmpty());
    const QStringList columns = {"one.font", "two.font", "three.font", "Description"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), columns[c]);
    EXPECT_EQ(rowTitle(*model, 0), QStringLiteral("0: Key"));
    EXPECT_EQ(rowTitle(*model, 4), QStringLiteral("1: Name"));
    EXPECT_EQ(rowTitle(*model, 11), QStringLiteral("3: Size"));
    EXPECT_FALSE(model->headerData(12, Qt::Vertical).isValid());
    EXPECT_FALSE(model->headerData(-1, Qt::Vertical).isValid());

    // Row of key 1: items 0, 1 and none.
    EXPECT_EQ(text(*model, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(text(*model, 0, 1), QStringLiteral("1"));
    EXPECT_FALSE(model->data(model->index(0, 2)).isValid());
    EXPECT_EQ(text(*model, 1, 1), QStringLiteral("a"));
    EXPECT_EQ(text(*model, 2, 1), QStringLiteral("11"));
    EXPECT_EQ(text(*model, 2, 3), QStringLiteral("/tab#0/Size"));
    // Key 2 is in files one and three; key 4 only in two.
    EXPECT_EQ(text(*model, 4, 2), QStringLiteral("bb"));
    EXPECT_EQ(text(*model, 9, 1), QStringLiteral("4"));
    EXPECT_FALSE(model->data(model->index(9, 0)).isValid());
    // The description of a row that file 0 lacks names the item past its end.
    EXPECT_EQ(text(*model, 9, 3), QStringLiteral("/tab#3/Key"));

    // Alignment: text values left and top, others right and centred; none
    // where there is no node and in the description column.
    EXPECT_EQ(model->data(model->index(1, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model->data(model->index(0, 2), Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, 3), Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ToolTipRole).isValid());
    // Outside the table.
    EXPECT_FALSE(model->data(model->index(12, 0)).isValid());
    EXPECT_FALSE(model->data(model->index(0, 4)).isValid());
    EXPECT_FALSE(model->data(QModelIndex()).isValid());
}

TEST_F(ThreeFiles, Backgrounds)
{
    const QPalette palette = QGuiApplication::palette();
    // Key rows keep the parity brush: item 0 even, item 1 odd.
    EXPECT_EQ(background(*model, 0, 0), palette.base());
    EXPECT_EQ(background(*model, 0, 1), palette.base());
    EXPECT_EQ(background(*model, 3, 0), palette.alternateBase());
    EXPECT_EQ(background(*model, 3, 2), palette.alternateBase());
    // A file without an item for the key: hatched, key row or not.
    EXPECT_TRUE(isHatched(background(*model, 0, 2)));
    EXPECT_TRUE(isHatched(background(*model, 1, 2)));
    // File 0 green; equal names green, different sizes red.
    EXPECT_EQ(background(*model, 1, 0), QBrush(kGreen));
    EXPECT_EQ(background(*model, 1, 1), QBrush(kGreen));
    EXPECT_EQ(background(*model, 2, 0), QBrush(kGreen));
    EXPECT_EQ(background(*model, 2, 1), QBrush(kRed));
    EXPECT_EQ(background(*model, 4, 2), QBrush(kRed));   // "b" and "bb"
    EXPECT_EQ(background(*model, 5, 2), QBrush(kGreen));  // 20 and 20
    // Key 4: file 0 hatched, file 1 beside a missing reference.
    EXPECT_TRUE(isHatched(background(*model, 10, 0)));
    EXPECT_EQ(background(*model, 10, 1), palette.window());
    // The description column keeps the parity brush.
    EXPECT_EQ(background(*model, 1, 3), palette.base());
    EXPECT_EQ(background(*model, 4, 3), palette.alternateBase());
}

TEST_F(ThreeFiles, Flags)
{
    const Qt::ItemFlags editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    EXPECT_EQ(model->flags(model->index(0, 0)), Qt::NoItemFlags);  // key field
    EXPECT_EQ(model->flags(model->index(1, 0)), editable);          // name
    EXPECT_EQ(model->flags(model->index(2, 1)), Qt::NoItemFlags);  // read-only size
    EXPECT_EQ(model->flags(model->index(1, 2)), Qt::NoItemFlags);  // no node
    EXPECT_EQ(model->flags(model->index(1, 3)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_EQ(model->flags(model->index(12, 0)), Qt::NoItemFlags);
    EXPECT_EQ(model->flags(model->index(0, 4)), Qt::NoItemFlags);
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);
    // setData does not consult the key rule, only the flags keep key
    // fields from being edited in a view.
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("7")));
    EXPECT_EQ(text(*model, 0, 1), QStringLiteral("7"));
    // Read-only values and cells without a node take nothing.
    EXPECT_FALSE(model->setData(model->index(2, 1), QStringLiteral("5")));
    EXPECT_FALSE(model->setData(model->index(1, 2), QStringLiteral("x")));
    EXPECT_FALSE(model->setData(model->index(1, 3), QStringLiteral("x")));
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("x"), Qt::DisplayRole));
    EXPECT_FALSE(model->setData(model->index(1, 0), QVariant()));
}

TEST_F(ThreeFiles, ValueChangesAndStructureChanges)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    // A value of file two changes: one dataChanged at its cell.
    EXPECT_FALSE(model->setData(model->index(4, 1), QStringLiteral("x")))
        << "key 2 has no item in file two";
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("z")));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model->index(1, 1));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model->index(1, 1));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(two.file->changes, QStringList{"/tab#1/Name"});
    EXPECT_EQ(text(*model, 1, 1), QStringLiteral("z"));

    // An item added to file three: the model resets and pairs again.
    three.data.push_back({4, "d", 40});
    three.list->recount();
    three.list->markChanged("/tab");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(text(*model, 9, 2), QStringLiteral("4"));
    // A change somewhere else in a compared file is not the model's.
    Holder *other = new Holder(one.file.get(), "other");
    other->markChanged("/other");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ThreeFiles, DeletedFileDropsItsColumn)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    two.file.reset();
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("three.font"));
    // Keys 1, 2, 3 remain.
    EXPECT_EQ(model->rowCount(), 9);
    EXPECT_EQ(text(*model, 4, 1), QStringLiteral("bb"));
    QZAQffXNode out;
    model->fileNode(out, 2);
    EXPECT_TRUE(out.isNull());
    model->fileNode(out, 1);
    EXPECT_EQ(out.owner(), three.file.get());
    // The first file goes: the second becomes the reference.
    one.file.reset();
    EXPECT_EQ(model->columnCount(), 2);
    model->firstFileNode(out);
    EXPECT_EQ(out.owner(), three.file.get());
    EXPECT_EQ(text(*model, 1, 0), QStringLiteral("bb"));
    EXPECT_EQ(background(*model, 1, 0), QBrush(kGreen));
}

TEST_F(ThreeFiles, EditBatchCommitsEachFileOnce)
{
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    model->beginEditBatch();
    // The unchanged text: true, nothing written, no file marked.
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("a")));
    // Two cells of file two, one of file three.
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("A")));
    EXPECT_TRUE(model->setData(model->index(7, 1), QStringLiteral("C")));
    EXPECT_TRUE(model->setData(model->index(4, 2), QStringLiteral("B")));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(two.file->changes.isEmpty());
    EXPECT_TRUE(three.file->changes.isEmpty());
    EXPECT_TRUE(one.file->changes.isEmpty());
    model->endEditBatch();
    EXPECT_EQ(two.file->changes, QStringList{"/tab"});
    EXPECT_EQ(three.file->changes, QStringList{"/tab"});
    EXPECT_TRUE(one.file->changes.isEmpty());
    EXPECT_EQ(two.list->finishLevels, std::vector<int>{5});
    EXPECT_EQ(three.list->finishLevels, std::vector<int>{5});
    EXPECT_TRUE(one.list->finishLevels.empty());
    EXPECT_EQ(two.data[1].name, QStringLiteral("A"));
    EXPECT_EQ(two.data[0].name, QStringLiteral("C"));
    EXPECT_EQ(three.data[0].name, QStringLiteral("B"));
    // Each commit reported its file's list: the model reset on each.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(changed.count(), 0);
    // After the batch, a write notifies at once.
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("q")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(two.file->changes.size(), 2);
}

TEST(DiffModel, SettingNodesResetsOnlyOnChange)
{
    RecordingSink sink;
    DiffFile one("one.font", {{1, "a", 1}}), two("two.font", {{1, "a", 1}});
    QZAQffDiffModel model;
    ModelChecker checker(&model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setFileNodes({one.tab(), QZAQffXNode(), two.tab()});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.columnCount(), 3);
    model.setFileNodes({one.tab(), two.tab()});
    EXPECT_EQ(resets.count(), 1);
    model.setFileNodes({two.tab(), one.tab()});
    EXPECT_EQ(resets.count(), 2);
    // Out of range, a file index falls back to file 0; a field beyond the
    // names gives a null handle.
    QZAQffXNode out;
    model.cellNode(out, 7, 0, 1);
    EXPECT_EQ(out.owner(), two.file.get());
    EXPECT_EQ(out.pathString(), QByteArray("/tab#0/Name"));
    model.cellNode(out, -1, 0, 1);
    EXPECT_EQ(out.owner(), two.file.get());
    model.cellNode(out, 0, 0, 3);
    EXPECT_TRUE(out.isNull());
    // nodeAt: file cells only.
    model.nodeAt(out, model.index(1, 1));
    EXPECT_EQ(out.owner(), one.file.get());
    EXPECT_EQ(out.pathString(), QByteArray("/tab#0/Name"));
    model.nodeAt(out, model.index(1, 2));
    EXPECT_TRUE(out.isNull());
    model.nodeAt(out, model.index(3, 0));
    EXPECT_TRUE(out.isNull());
}

TEST(DiffModel, UnkeyedListsOfDifferentLengths)
{
    RecordingSink sink;
    std::vector<Record> longer = {{5, "p", 1}, {6, "q", 2}, {7, "r", 3}};
    std::vector<Record> shorter = {{5, "p", 1}};
    NamedFile a("a.font"), b("b.font");
    new RecordList(&longer, &a, "tab", {});
    new RecordList(&shorter, &b, "tab", {});
    QZAQffXNode ha, hb;
    ha.setNode(&a, "/tab");
    hb.setNode(&b, "/tab");
    QZAQffDiffModel model;
    ModelChecker checker(&model);
    model.setFileNodes({hb, ha});
    EXPECT_TRUE(model.diffRows().isEmpty());
    ASSERT_EQ(model.rowCount(), 9);
    EXPECT_EQ(rowTitle(model, 0), QStringLiteral("#0/Key"));
    EXPECT_EQ(rowTitle(model, 7), QStringLiteral("#2/Name"));
    EXPECT_EQ(text(model, 6, 1), QStringLiteral("7"));
    // Beyond the shorter list's end: no node, hatched, no flags.
    EXPECT_FALSE(model.data(model.index(6, 0)).isValid());
    EXPECT_TRUE(isHatched(background(model, 6, 0)));
    EXPECT_EQ(model.flags(model.index(6, 0)), Qt::NoItemFlags);
    // Without keys, the key field is an ordinary editable value.
    EXPECT_EQ(model.flags(model.index(0, 0)),
              Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    EXPECT_EQ(background(model, 0, 1), QBrush(kGreen));
    // A value change in the longer list reaches its cell by position.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(model.setData(model.index(7, 1), QStringLiteral("s")));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(7, 1));
    // The list shrinks before the model hears of it: its cells resolve to
    // nothing and nobody reads past the list.
    longer.resize(1);
    ha.list()->setItemCount(1);
    EXPECT_FALSE(model.data(model.index(7, 1)).isValid());
    EXPECT_TRUE(isHatched(background(model, 7, 1)));
    EXPECT_EQ(model.flags(model.index(7, 1)), Qt::NoItemFlags);
    EXPECT_FALSE(model.setData(model.index(7, 1), QStringLiteral("t")));
}

TEST(DiffModel, InnerNodesCompareBySizeAndValue)
{
    RecordingSink sink;
    std::vector<Record> five = {{1, "a", 1}, {2, "b", 2}, {3, "c", 3}, {4, "d", 4}, {5, "e", 5}};
    std::vector<Record> fiveOther = {{9, "z", 9}, {8, "y", 8}, {7, "x", 7}, {6, "w", 6}, {5, "v", 5}};
    std::vector<Record> none, none2;
    NamedFile a("a.font"), b("b.font", 1);
    auto *ha = new Holder(&a, "head");
    auto *hb = new Holder(&b, "head");
    new QZAQffValue(ha, 10, 1, false, "version", 0);
    new QZAQffValue(hb, QStringLiteral("1"), "version", 0);  // the digit one as text
    new QZAQffValue(ha, QStringLiteral("same"), "name", 0);
    new QZAQffValue(hb, QStringLiteral("same"), "name", 0);
    new RecordList(&five, ha, "recs");
    new RecordList(&fiveOther, hb, "recs");
    new RecordList(&none, ha, "empty");
    new RecordList(&none2, hb, "empty");
    new QZAQffValue(ha, 13, 3, false, "mixed", 0);
    new RecordList(&none, hb, "mixed");
    auto *inner = new Holder(ha, "inner");
    new QZAQffValue(inner, 13, 1, false, "x", 0);
    auto *innerB = new Holder(hb, "inner");
    new QZAQffValue(innerB, 13, 2, false, "y", 0);
    new QZAQffValue(hb, 13, 5, false, "extra", 1);

    QZAQffDiffModel model;
    ModelChecker checker(&model);
    model.setFileNodes({QZAQffXNode(ha), QZAQffXNode(hb)});
    // One item whose rows are the union of the children (a node keeps its
    // children in name order), the first node's first.
    const QStringList fields = {"empty", "inner", "mixed", "name", "recs", "version", "extra"};
    ASSERT_EQ(model.rowCount(), fields.size());
    for (int r = 0; r < fields.size(); ++r)
        EXPECT_EQ(rowTitle(model, r), fields[r]);
    // The second file is the second font of a collection.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("b.font#1"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("a.font"));

    EXPECT_EQ(background(model, 0, 1), QBrush(kGreen));   // two empty lists
    EXPECT_EQ(background(model, 1, 1), QBrush(kYellow));  // one child each
    EXPECT_EQ(background(model, 2, 1), QBrush(kRed));     // a value and a list
    EXPECT_EQ(background(model, 3, 1), QBrush(kGreen));   // equal texts
    EXPECT_EQ(background(model, 4, 1), QBrush(kYellow));  // two lists of 5 items
    EXPECT_EQ(background(model, 5, 1), QBrush(kRed));     // text "1" and number 1
    EXPECT_TRUE(isHatched(background(model, 6, 0)));
    EXPECT_EQ(background(model, 6, 1), QGuiApplication::palette().window());

    EXPECT_EQ(text(model, 4, 0), QStringLiteral("5 list entries"));
    EXPECT_EQ(text(model, 1, 1), QStringLiteral("1 child nodes"));
    EXPECT_EQ(model.data(model.index(4, 0), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Nodes that are no values are enabled but not selectable; a read-only
    // value has no flags.
    EXPECT_EQ(model.flags(model.index(4, 0)), Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(model.index(6, 1)), Qt::NoItemFlags);
    EXPECT_FALSE(model.setData(model.index(4, 0), QStringLiteral("1")));

    EXPECT_EQ(QZAQffDiffModel::compareNodes(QZAQffXNode(), QZAQffXNode(ha)), 3);
    EXPECT_EQ(QZAQffDiffModel::compareNodes(QZAQffXNode(ha), QZAQffXNode(hb)), 2);
    EXPECT_EQ(QZAQffDiffModel::compareNodes(QZAQffXNode(inner), QZAQffXNode(innerB)), 1);

    // A value change of a compared inner node: the cell of that field.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(model.setData(model.index(3, 1), QStringLiteral("other")));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(3, 1));
    // A change below a field (a grandchild) is no cell of the table.
    QZAQffXNode(inner).child("x").changeText(QStringLiteral("4"));
    EXPECT_EQ(resets.count(), 1);
}
