// Node paths: the path texts, their invalidation and the lookup by path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "nodetree_test_util.h"

namespace {

// /a/b/c, /a/List (numbers 10..16), /a/val, /Outer (items with lists)
struct PathTree {
    PathTree()
    {
        // The array must be filled before the list is built, since IntList takes the item count in
        // its constructor.
        setValues(&numbers, {10, 11, 12, 13, 14, 15, 16});
        a = new Holder(&file, "a");
        b = new Holder(a, "b");
        c = new Holder(a, "c");
        list = new IntList(&numbers, a, "List");
        val = new QZAQffValue(a, 13, 1, false, "val", 0);
        // Two outer items holding three and two numbers.
        outerData.count = 2;
        // calloc matters: setValues first frees what the item holds, and zeroed items make that a
        // free of null.
        outerData.data = std::calloc(2, sizeof(SteMember));
        auto *items = static_cast<SteMember *>(outerData.data);
        setValues(&items[0], {1, 2, 3});
        setValues(&items[1], {4, 5});
        outer = new OuterList(&outerData, &file, "Outer");
    }
    ~PathTree()
    {
        // Only the arrays need freeing here, as the lists point to them without owning them; the
        // nodes go with file after this body.
        freeValues(&numbers);
        freeOuter(&outerData);
    }

    RecordingSink sink;
    TestFile file;
    SteMember numbers{0, nullptr};
    SteMember outerData{0, nullptr};
    Holder *a, *b, *c;
    IntList *list;
    QZAQffValue *val;
    OuterList *outer;
};

}  // namespace

TEST(NodePath, Texts)
{
    PathTree t;
    EXPECT_EQ(t.file.nodePath(), QByteArray("/"));
    EXPECT_EQ(t.a->nodePath(), QByteArray("/a"));
    EXPECT_EQ(t.b->nodePath(), QByteArray("/a/b"));
    EXPECT_EQ(t.list->nodePath(), QByteArray("/a/List"));  // no current item
    t.list->selectItem(3);
    EXPECT_EQ(t.list->nodePath(), QByteArray("/a/List#3"));
    // nodePathString of a list leaves its current item out, nodePath includes it; below the list
    // both carry the item.
    EXPECT_STREQ(t.list->nodePathString().c_str(), "/a/List");
    EXPECT_EQ(t.list->field->nodePath(), QByteArray("/a/List#3/Value"));
    EXPECT_STREQ(t.list->field->nodePathString().c_str(), "/a/List#3/Value");
    // The depth matches the number of slashes in the path, so the root and its direct child both
    // have 1.
    EXPECT_EQ(t.file.depth(), 1);
    EXPECT_EQ(t.a->depth(), 1);
    EXPECT_EQ(t.list->field->depth(), 3);
    ASSERT_TRUE(t.outer->selectItem(1));
    // Item 1 of the outer list hands its numbers 4 and 5 to inner, so the outer item must be
    // selected before the inner one.
    ASSERT_TRUE(t.outer->inner->selectItem(1));
    EXPECT_EQ(t.outer->inner->field->nodePath(), QByteArray("/Outer#1/Inner#1/Value"));
    EXPECT_EQ(t.outer->inner->depth(), 2);
}

TEST(NodePath, InvalidationReachesChildrenFirst)
{
    PathTree t;
    t.list->selectItem(2);
    // Reading the path before the selection changes lets the last check catch a text left over
    // from item 2.
    EXPECT_EQ(t.list->field->nodePath(), QByteArray("/a/List#2/Value"));
    QStringList order;
    QObject::connect(t.list->field, &QZAQffNode::nodePathChanged, [&] { order << "field"; });
    QObject::connect(t.list, &QZAQffNode::nodePathChanged, [&] { order << "list"; });
    t.list->selectItem(5);
    EXPECT_EQ(order, QStringList({"field", "list"}));
    EXPECT_EQ(t.list->field->nodePath(), QByteArray("/a/List#5/Value"));
}

TEST(NodePath, LookupCases)
{
    PathTree t;
    EXPECT_EQ(t.b->findNode(nullptr, 3), t.b);
    EXPECT_EQ(t.b->findNode("", 3), t.b);
    EXPECT_EQ(t.b->findNode("/", 3), &t.file);
    EXPECT_EQ(t.b->findNode("//", 3), &t.file);
    EXPECT_EQ(t.b->findNode("../c", 3), t.c);
    EXPECT_EQ(t.file.findNode("..", 3), nullptr);
    EXPECT_EQ(t.file.findNode("a/", 3), t.a);
    EXPECT_EQ(t.file.findNode("a//", 3), t.a);
    EXPECT_EQ(t.file.findNode("a/./b", 3), t.b);
    // Only a whole part of . or .. is special; .b and ..b are ordinary names, and here no node has
    // them.
    EXPECT_EQ(t.file.findNode("/a/.b", 3), nullptr);
    EXPECT_EQ(t.file.findNode("/a/..b", 3), nullptr);
    EXPECT_EQ(t.file.findNode("/zz/b", 3), nullptr);
    EXPECT_TRUE(t.sink.got.isEmpty());

    // Items of a list.
    EXPECT_EQ(t.list->findNode("#3", 3), t.list);
    EXPECT_EQ(t.list->currentItem(), 3u);
    // Item 1 is selected anew for each text, so an unchanged current item shows that the text was
    // refused before any selection. 2147483648 is one more than a 32-bit int can hold.
    for (const char *bad : {"#-1", "#abc", "#", "#99999999999", "#2147483648"}) {
        t.list->selectItem(1);
        EXPECT_EQ(t.list->findNode(bad, 3), nullptr) << bad;
        EXPECT_EQ(t.list->currentItem(), 1u) << bad;  // no item was asked for
    }
    // The list has seven items, 0 to 6. Unlike the texts above, #7 is a readable index: the
    // selection is tried and fails, which leaves no item loaded.
    EXPECT_EQ(t.list->findNode("#7", 3), nullptr);  // one behind the last
    EXPECT_FALSE(t.list->isItemLoaded());
    EXPECT_EQ(t.list->findNode("# 4", 3), t.list);  // read as "%d" reads it
    EXPECT_EQ(t.list->currentItem(), 4u);
    EXPECT_EQ(t.file.findNode("/a/List#6/Value", 3), t.list->field);
    EXPECT_EQ(t.list->field->toInt(), 16);
    EXPECT_EQ(t.file.findNode("/a/List", 3), t.list);  // the list itself: no item
    EXPECT_FALSE(t.list->isItemLoaded());
    EXPECT_EQ(t.file.findNode("/a/List/..", 3), t.a);  // no warning
    EXPECT_EQ(t.file.findNode("/Outer#1/Inner#0/Value", 3)->nodePath(),
              QByteArray("/Outer#1/Inner#0/Value"));
    EXPECT_EQ(t.outer->inner->field->toInt(), 4);
    EXPECT_TRUE(t.sink.got.isEmpty());

    // Warnings.
    EXPECT_EQ(t.file.findNode("/a/val#2", 3), nullptr);
    // The list lost its item when /a/List was looked up, so going further down needs an index;
    // going up by .. did not.
    EXPECT_EQ(t.file.findNode("/a/List/Value", 3), nullptr);
    EXPECT_EQ(t.file.findNode("/a/List//", 3), nullptr);
    EXPECT_EQ(t.a->findNode("#1", 3), nullptr);  // no name: no warning
    EXPECT_EQ(t.sink.take(),
              QStringList({"[WARNING] Element index given for none list node \"val\".",
                           "[WARNING] No index given for unloaded intermediate list node \"List\".",
                           "[WARNING] No index given for unloaded intermediate list node \"List\"."}));
    // With an item loaded the list is passed through.
    t.list->selectItem(2);
    EXPECT_EQ(t.file.findNode("/a/List/Value", 3), t.list->field);
}

TEST(NodePath, LengthLimit)
{
    PathTree t;
    std::string name(1019, 'x');
    new Holder(t.c, name.c_str());
    const std::string ok = "c/" + name + "/.";  // 1023 characters
    ASSERT_EQ(ok.size(), 1023u);
    EXPECT_NE(t.a->findNode(ok.c_str(), 3), nullptr);
    // A leading slash is not counted: a/ and the 1021 characters of c/ plus name make 1023, just
    // within the limit. Three more slashes in front change nothing below.
    EXPECT_NE(t.a->findNode(("/a/" + ok.substr(0, 1021)).c_str(), 3), nullptr);
    EXPECT_NE(t.file.findNode(("/" + std::string("a/") + ok.substr(0, 1021)).c_str(), 3), nullptr);
    EXPECT_NE(t.file.findNode(("////a/" + ok.substr(0, 1021)).c_str(), 3), nullptr);
    EXPECT_TRUE(t.sink.got.isEmpty());
    const std::string tooLong = ok + "/";  // 1024 characters
    EXPECT_EQ(t.a->findNode(tooLong.c_str(), 3), nullptr);
    EXPECT_EQ(t.sink.take(),
              QStringList{"[ERROR] Node path overflow with \"" + QString::fromStdString(tooLong) + "\"."});
    const std::string absolute = "/" + std::string(1024, 'y');
    EXPECT_EQ(t.file.findNode(absolute.c_str(), 3), nullptr);
    EXPECT_EQ(t.sink.take().size(), 1);
}

TEST(NodePath, FlagsChooseLoading)
{
    PathTree t;
    auto *h = new Holder(t.c, "h");
    new Holder(h, "leaf");
    EXPECT_EQ(h->created, 0);
    // Here 2 finds children that exist without loading them, and 3 loads on the way; created
    // counts the runs of createChildNodes, which building leaf by hand does not start.
    EXPECT_NE(t.file.findNode("/a/c/h/leaf", 2), nullptr);  // nothing loaded on the way
    EXPECT_EQ(h->created, 0);
    EXPECT_NE(t.file.findNode("/a/c/h/leaf", 3), nullptr);
    EXPECT_EQ(h->created, 1);
}

TEST(PathValue, Joins)
{
    EXPECT_STREQ((QZAQffPath("a") + "b").c_str(), "a/b");
    EXPECT_STREQ((QZAQffPath("a") + "").c_str(), "a");
    EXPECT_STREQ((QZAQffPath("a") + static_cast<const char *>(nullptr)).c_str(), "a");
    EXPECT_STREQ((QZAQffPath("/a/List") + 5).c_str(), "/a/List#5");
    // The last part of a path has one item index at most, so the new one replaces #3 and is not
    // appended to it.
    EXPECT_STREQ((QZAQffPath("/a/List#3") + 5).c_str(), "/a/List#5");
    // Joining puts in one slash and does not look for one already there; an empty or null right
    // side adds none.
    EXPECT_STREQ((QZAQffPath("a/") + "b").c_str(), "a//b");
    EXPECT_STREQ((QZAQffPath("a") + QZAQffPath("c/d")).c_str(), "a/c/d");
    QZAQffPath p(static_cast<const char *>(nullptr));
    EXPECT_TRUE(p.empty());
    p = "x";
    EXPECT_STREQ(p.c_str(), "x");
    p = static_cast<const char *>(nullptr);
    EXPECT_TRUE(p.empty());
}
