// Tree-widget items over a node tree in an offscreen tree widget: node
// order, kept expansion, new and lost children, lists and structs as
// leaves, and the selection when the selected node or one below it goes.

#include <QSignalSpy>
#include <QTreeWidget>
#include <memory>

#include "gui/nodetree/qzaqffstruct.h"
#include "gui/nodetree/views/qzaqfftwitem.h"
#include "nodetree/table_fixtures.h"
#include "views_test_util.h"

namespace {

// /a/{a1/deep/leaf, a2}, /b/b1, /list (two numbers), /rec (a struct).
struct ItemTree : ::testing::Test {
    ItemTree()
    {
        numbers.count = 0;
        numbers.data = nullptr;
        setValues(&numbers, {5, 6});
        a = new Holder(&file, "a");
        a1 = new Holder(a, "a1");
        deep = new Holder(a1, "deep");
        new QZAQffValue(deep, 13, 1, false, "leaf", 0);
        a2 = new QZAQffValue(a, 13, 2, false, "a2", 0);
        b = new Holder(&file, "b");
        new Holder(b, "b1");
        list = new IntList(&numbers, &file, "list");
        new QZAQffStruct(&file, "rec", 0);
        top = new QZAQffTWItem(&view, &file);
    }
    ~ItemTree() override
    {
        view.clear();
        freeValues(&numbers);
    }
    // The item of a node path below the top item; null when none.
    QZAQffTWItem *item(const char *path)
    {
        QList<QTreeWidgetItem *> open = {top};
        while (!open.isEmpty()) {
            auto *i = dynamic_cast<QZAQffTWItem *>(open.takeFirst());
            if (i && i->nodePath() == path)
                return i;
            for (int k = 0; i && k < i->childCount(); ++k)
                open << i->child(k);
        }
        return nullptr;
    }
    QStringList childTexts(QTreeWidgetItem *parent)
    {
        QStringList texts;
        for (QTreeWidgetItem *c : static_cast<QZAQffTWItem *>(parent)->childItems())
            texts << static_cast<QZAQffTWItem *>(c)->nodePath();
        return texts;
    }

    RecordingSink sink;
    SteMember numbers;
    TestFile file;
    Holder *a, *a1, *deep, *b;
    QZAQffValue *a2;
    IntList *list;
    QTreeWidget view;
    QZAQffTWItem *top;
};

}  // namespace

TEST_F(ItemTree, BuildsTheNodeStructure)
{
    EXPECT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(top->nodePath(), QByteArray("/"));
    EXPECT_EQ(top->text(0), QStringLiteral("/"));  // without a dictionary, the path
    EXPECT_EQ(childTexts(top), (QStringList{"/a", "/b", "/list", "/rec"}));
    EXPECT_EQ(childTexts(item("/a")), (QStringList{"/a/a1", "/a/a2"}));
    ASSERT_NE(item("/a/a1/deep/leaf"), nullptr);
    // Lists and structs are leaves; a list keeps no current item.
    EXPECT_EQ(item("/list")->childCount(), 0);
    EXPECT_EQ(item("/rec")->childCount(), 0);
    EXPECT_EQ(list->currentItem(), 0xFFFFFFFFu);
    for (const char *p : {"/", "/a", "/a/a1", "/a/a1/deep", "/b"})
        EXPECT_TRUE(item(p)->isExpanded()) << p;
    EXPECT_EQ(top->findChildItem("/b"), item("/b"));
    EXPECT_EQ(top->findChildItem("/a/a1"), nullptr);
    EXPECT_EQ(top->findChildItem(nullptr), nullptr);
    EXPECT_EQ(top->firstSelectedItem(), nullptr);
}

TEST_F(ItemTree, UpdateKeepsItemsAndExpansion)
{
    QZAQffTWItem *itemA1 = item("/a/a1");
    QZAQffTWItem *itemB = item("/b");
    QZAQffTWItem *itemDeep = item("/a/a1/deep");
    itemB->setExpanded(false);
    itemDeep->setExpanded(false);
    ASSERT_TRUE(list->selectItem(1));
    delete a2;
    top->setNode(&file);
    EXPECT_EQ(childTexts(item("/a")), QStringList{"/a/a1"});
    EXPECT_EQ(item("/a/a1"), itemA1);
    EXPECT_EQ(item("/b"), itemB);
    EXPECT_EQ(item("/a/a1/deep"), itemDeep);
    EXPECT_FALSE(itemB->isExpanded());
    EXPECT_FALSE(itemDeep->isExpanded());
    EXPECT_TRUE(item("/a")->isExpanded());
    EXPECT_TRUE(itemA1->isExpanded());
    EXPECT_EQ(list->currentItem(), 0xFFFFFFFFu);

    // A new node gets a new, expanded item in its node position.
    auto *a0 = new Holder(a, "a0");
    new Holder(a0, "inner");
    item("/a")->setNode(a);
    EXPECT_EQ(childTexts(item("/a")), (QStringList{"/a/a0", "/a/a1"}));
    EXPECT_TRUE(item("/a/a0")->isExpanded());
    EXPECT_NE(item("/a/a0/inner"), nullptr);
    EXPECT_EQ(item("/a/a1"), itemA1);
    EXPECT_FALSE(itemDeep->isExpanded());

    // The item of a0 goes from before a1: a1 moves up with the expansion
    // of its whole subtree.
    item("/a/a1/deep/leaf")->setExpanded(true);
    delete a0;
    top->setNode(&file);
    EXPECT_EQ(childTexts(item("/a")), QStringList{"/a/a1"});
    EXPECT_EQ(item("/a/a1"), itemA1);
    EXPECT_TRUE(itemA1->isExpanded());
    EXPECT_FALSE(itemDeep->isExpanded());
    EXPECT_TRUE(item("/a/a1/deep/leaf")->isExpanded());
    EXPECT_FALSE(itemB->isExpanded());
}

TEST_F(ItemTree, SelectedNodeGoesItsParentIsSelected)
{
    QSignalSpy selection(&view, &QTreeWidget::itemSelectionChanged);
    top->selectOnly(item("/a/a1"));
    ASSERT_EQ(selection.count(), 1);
    // The selected item is below the first level of the update.
    delete a1;
    top->setNode(&file);
    EXPECT_EQ(item("/a/a1"), nullptr);
    EXPECT_EQ(top->firstSelectedItem(), item("/a"));
    EXPECT_EQ(view.selectedItems().size(), 1);
    EXPECT_EQ(selection.count(), 2);

    // Two levels deep: the deleted item's parent, not the selected item's.
    auto *x = new Holder(b, "x");
    new Holder(x, "y");
    top->setNode(&file);
    top->selectOnly(item("/b/x/y"));
    const int before = selection.count();
    delete x;
    top->setNode(&file);
    EXPECT_EQ(top->firstSelectedItem(), item("/b"));
    EXPECT_EQ(selection.count(), before + 1);
}

TEST_F(ItemTree, NodeBelowTheSelectionGoesSilently)
{
    QSignalSpy selection(&view, &QTreeWidget::itemSelectionChanged);
    QZAQffTWItem *itemA = item("/a");
    top->selectOnly(itemA);
    ASSERT_EQ(selection.count(), 1);
    delete deep;
    delete a2;
    top->setNode(&file);
    EXPECT_EQ(item("/a/a1/deep"), nullptr);
    EXPECT_EQ(top->firstSelectedItem(), itemA);
    EXPECT_EQ(view.selectedItems().size(), 1);
    EXPECT_EQ(selection.count(), 1);
    // An update that changes nothing says nothing either.
    top->setNode(&file);
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(ItemTree, NullNodeAndDeleteItems)
{
    QSignalSpy selection(&view, &QTreeWidget::itemSelectionChanged);
    top->selectOnly(item("/a/a1/deep"));
    // deleteItems selects the parent of the deleted item that held the
    // selection.
    QTreeWidgetItem *selected = top->deleteItems({item("/a/a1")}, item("/a/a1/deep"));
    EXPECT_EQ(selected, item("/a"));
    EXPECT_EQ(top->firstSelectedItem(), item("/a"));
    // And the selected item again when it stays.
    selected = top->deleteItems({item("/b")}, item("/a"));
    EXPECT_EQ(selected, item("/a"));
    EXPECT_EQ(top->firstSelectedItem(), item("/a"));

    const int before = selection.count();
    top->setNode(nullptr);
    EXPECT_EQ(top->nodePath(), QByteArray());
    EXPECT_EQ(top->text(0), QStringLiteral("void"));
    EXPECT_EQ(top->childCount(), 0);
    EXPECT_EQ(top->firstSelectedItem(), top);
    EXPECT_EQ(selection.count(), before + 1);
    // Filled again from the file.
    top->setNode(&file);
    EXPECT_EQ(childTexts(top), (QStringList{"/a", "/b", "/list", "/rec"}));
}
