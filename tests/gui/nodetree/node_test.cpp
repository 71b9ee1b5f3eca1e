// The node base: children built lazily with the child update, their identity
// and order, lifetimes, access rights, changed flags and values by path.

#include <gtest/gtest.h>

#include <QPointer>
#include <string>
#include <vector>

#include "nodetree_test_util.h"

namespace {

// Builds one Holder child per name of its data, with the child update.
class Builder : public QZAQffNode {
public:
    Builder(QZAQffNode *parent, const char *name) : QZAQffNode(parent, name, 0) {}
    std::vector<std::string> names;
    void createChildNodes() override
    {
        // Between beginChildUpdate and endChildUpdate the order of keepChild calls and
        // constructions becomes the child order. A child that is neither kept nor built again is
        // deleted with its subtree by the time the update has ended.
        beginChildUpdate();
        for (const std::string &n : names) {
            // An existing child is looked up by name and kept, so pointers to it stay valid over a
            // rebuild; building a new one of the same name would delete it.
            if (QZAQffNode *child = childAs<Holder>(n.c_str()))
                keepChild(child);
            else
                new Holder(this, n.c_str());
        }
        endChildUpdate();
    }
};

std::vector<std::string> namesOf(const QList<QZAQffNode *> &nodes)
{
    std::vector<std::string> out;
    for (QZAQffNode *n : nodes)
        out.push_back(n->name());
    return out;
}

}  // namespace

TEST(Node, ConstructionAndTree)
{
    TestFile file;
    EXPECT_EQ(file.rootNode(), &file);
    EXPECT_EQ(file.parentNode(), nullptr);
    EXPECT_STREQ(file.name(), "");
    EXPECT_NE(file.entry(), nullptr);
    EXPECT_EQ(file.parent(), nullptr);  // never owned through QObject
    auto *a = new Holder(&file, "a");
    EXPECT_EQ(a->rootNode(), &file);
    EXPECT_STREQ(a->name(), "a");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->status(), 1u);
    EXPECT_EQ(a->reloadState(), 2u);
    EXPECT_EQ(file.childNode("a"), a);
    EXPECT_EQ(file.childNode("b"), nullptr);
    EXPECT_EQ(a->fileType(), 6);  // the root's
    // A node with a parent but no name has no entry and is found by nobody.
    Holder loose(&file, nullptr);
    EXPECT_EQ(loose.entry(), nullptr);
    EXPECT_STREQ(loose.name(), "");
    EXPECT_EQ(file.childNodes(4).size(), 1);
    // A plain root has no root pointer: absolute paths find nothing from it.
    Holder plain(nullptr, nullptr);
    EXPECT_EQ(plain.rootNode(), nullptr);
    EXPECT_EQ(plain.findNode("/", 3), nullptr);
    EXPECT_EQ(plain.fileType(), 0);
    EXPECT_EQ(plain.changeSelection(), nullptr);
}

TEST(Node, ChildListsAndLoading)
{
    TestFile file;
    auto *b = new Builder(&file, "b");
    b->names = {"x", "y"};
    // In an unloaded node 2 and 0 give an empty list and load nothing, while 4 lists the children
    // that exist whatever the loaded state.
    EXPECT_TRUE(b->childNodes(2).isEmpty());  // not loaded yet
    EXPECT_TRUE(b->childNodes(0).isEmpty());
    EXPECT_EQ(b->childCount(), 2);             // loads first
    EXPECT_TRUE(b->isLoaded());
    EXPECT_EQ(namesOf(b->childNodes(2)), (std::vector<std::string>{"x", "y"}));
    b->unloadChildNodes();
    EXPECT_TRUE(b->childNodes(2).isEmpty());
    // Unloading clears the loaded state but leaves the child objects, so 4 still finds both x and
    // y.
    EXPECT_EQ(b->childNodes(4).size(), 2);
    EXPECT_EQ(namesOf(b->childNodes(3)), (std::vector<std::string>{"x", "y"}));

    // The base update keeps nothing: every child goes.
    auto *h = new Holder(&file, "h");
    new Holder(h, "inner");
    // The qualified call bypasses Holder::createChildNodes, which would keep inner.
    h->QZAQffNode::createChildNodes();
    EXPECT_TRUE(h->isLoaded());
    EXPECT_EQ(h->childNodes(4).size(), 0);
    // deleteChildNodes deletes and unloads.
    b->deleteChildNodes();
    EXPECT_FALSE(b->isLoaded());
    EXPECT_EQ(b->childNodes(4).size(), 0);
}

TEST(Node, UpdateKeepsIdentityAndOrder)
{
    TestFile file;
    auto *b = new Builder(&file, "b");
    b->names = {"Z", "A"};
    b->loadChildNodes();
    // A QPointer turns null when its object is destroyed, so the test can see a deletion without
    // reading a dead pointer.
    QPointer<QZAQffNode> a = b->childNode("A");
    QPointer<QZAQffNode> z = b->childNode("Z");
    QPointer<QZAQffNode> deep = new Holder(z, "deep");
    b->names = {"A", "B"};
    // A is found and kept, Z is no longer among the names and goes together with deep, and B is
    // built new.
    b->createChildNodes();
    EXPECT_EQ(b->childNode("A"), a.data());
    EXPECT_TRUE(z.isNull());
    EXPECT_TRUE(deep.isNull());
    EXPECT_EQ(namesOf(b->childNodes(2)), (std::vector<std::string>{"A", "B"}));
    // A child made outside an update puts the children into name order.
    new Holder(b, "0");
    EXPECT_EQ(namesOf(b->childNodes(2)), (std::vector<std::string>{"0", "A", "B"}));
    b->names = {"B", "A", "0"};
    b->createChildNodes();
    EXPECT_EQ(namesOf(b->childNodes(2)), (std::vector<std::string>{"B", "A", "0"}));
}

TEST(Node, ReplacedLiveChildIsDeletedUnlessTakenOver)
{
    TestFile file;
    QPointer<QZAQffNode> first = new Holder(&file, "n");
    QPointer<QZAQffNode> grandchild = new Holder(first, "g");
    auto *second = new Holder(&file, "n");  // the same name: the first one goes
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(grandchild.isNull());
    EXPECT_EQ(file.childNode("n"), second);

    // Taken over through the parent entry: the old child lives on, unowned.
    file.entry()->removeChild("n");
    auto *third = new Holder(&file, "n");
    EXPECT_EQ(file.childNode("n"), third);
    EXPECT_STREQ(second->name(), "n");
    delete second;  // the caller's: it leaves the parent's children alone
    EXPECT_EQ(file.childNode("n"), third);
    EXPECT_EQ(file.childNodes(4).size(), 1);

    // Inside an update too.
    QPointer<QZAQffNode> kept = third;
    file.beginChildUpdate();
    file.keepChild(third);
    // third was already kept when fourth claims its name; the update must drop it, or n would be
    // listed twice.
    auto *fourth = new Holder(&file, "n");
    file.endChildUpdate();
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(namesOf(file.childNodes(2)), std::vector<std::string>{"n"});
    EXPECT_EQ(file.childNode("n"), fourth);
}

TEST(Node, DeletingChildrenDuringTheParentsUpdate)
{
    TestFile file;
    auto *a = new Holder(&file, "a");
    auto *b = new Holder(&file, "b");
    new Holder(b, "bb");
    auto *c = new Holder(&file, "c");
    file.beginChildUpdate();
    file.keepChild(a);
    file.keepChild(b);
    delete b;  // kept, then deleted: the update drops it
    delete c;  // not kept: its entry waits for the update
    auto *c2 = new Holder(&file, "c");  // takes the waiting entry's name
    file.endChildUpdate();
    // a was kept first and c2 was built last; b was kept between them but is gone, and the first c
    // was replaced by c2.
    EXPECT_EQ(namesOf(file.childNodes(2)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(file.childNode("c"), c2);
    EXPECT_EQ(file.childNode("b"), nullptr);
    EXPECT_EQ(file.childCount(), 2);
}

TEST(Node, ChildUpdateMisuseIsReportedAndIgnored)
{
    TestFile file;
    auto *a = new Holder(&file, "a");
    // An end without a beginning is reported at both of its steps, the request for the obsolete
    // list and the finish, with two messages for each.
    EXPECT_EQ(messagesOf([&] { a->endChildUpdate(); }),
              "[zaqnode error] a : update not prepared.\n"
              "[zaqnode error] a : obsolete value list request out of update.\n"
              "[zaqnode error] a : update not prepared.\n"
              "[zaqnode error] a : finish update request out of update.\n");
    // Only the second begin is reported. The first one stays open, which is why the single end
    // below is silent.
    EXPECT_EQ(messagesOf([&] {
                  a->beginChildUpdate();
                  a->beginChildUpdate();
              }),
              "[zaqnode error] a : update not finished.\n"
              "[zaqnode error] a : prepare update request within update.\n");
    EXPECT_EQ(messagesOf([&] { a->endChildUpdate(); }), "");
    EXPECT_EQ(messagesOf([&] { a->keepChild(nullptr); }), "");  // nothing to keep
}

TEST(Node, AccessRights)
{
    // An own value of 0 takes the parent's rights; any other is combined with them bit by bit, as
    // 3 and 1 give 1, and 1 and 2 give 0. A node is read-only when the result lacks the bit 2, so
    // 1 is read-only and 2 is not.
    const struct {
        unsigned parent, own, result;
        bool readOnly;
    } cases[] = {{3, 0, 3, false}, {3, 1, 1, true}, {1, 2, 0, true}, {3, 2, 2, false}};
    for (const auto &c : cases) {
        TestFile file("/tmp/x", c.parent);
        Holder child(&file, "c", c.own);
        EXPECT_EQ(child.accessRights(), c.result);
        EXPECT_EQ(child.isReadOnly(), c.readOnly);
        child.setAccessRights(0);
        EXPECT_EQ(child.accessRights(), c.parent);
    }
}

TEST(Node, ValuesByPath)
{
    RecordingSink sink;
    TestFile file;
    SteMember numbers{0, nullptr};
    setValues(&numbers, {10, 20});
    new IntList(&numbers, &file, "List");
    auto *head = new Holder(&file, "head");
    auto *f = new QZAQffValue(head, 18, 1.5, "f", 0);
    auto *n = new QZAQffValue(head, 10, 7, false, "n", 0);
    auto *t = new QZAQffValue(head, QStringLiteral("<&>"), "t", 0);

    bool ok = true;
    // A node that is found but holds no value gives noval, a path that finds nothing gives none. A
    // value could hold either text, so only ok tells a failure.
    EXPECT_EQ(file.valueText("List", &ok, 3), "noval");
    EXPECT_FALSE(ok);
    EXPECT_EQ(file.valueText("/nothing", &ok, 3), "none");
    EXPECT_FALSE(ok);
    EXPECT_EQ(file.valueText("/head/t", &ok, 3), "<&>");
    EXPECT_TRUE(ok);
    // The item index selects item 1, which loads 20 from the array into the child Value; a null ok
    // is accepted.
    EXPECT_EQ(file.valueText("/List#1/Value", nullptr, 3), "20");
    EXPECT_EQ(file.intValue("/head/n", &ok, 3), 7);
    EXPECT_TRUE(ok);
    // Numbers are not converted between types: reading a float as an int, or an int as a double,
    // gives 0 and a false ok.
    EXPECT_EQ(file.intValue("/head/f", &ok, 3), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(file.doubleValue("/head/f", &ok, 3), 1.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(file.doubleValue("/head/n", &ok, 3), 0.0);
    EXPECT_FALSE(ok);

    EXPECT_FALSE(file.setIntValue("/head/f", 3, true));  // a float is left alone
    EXPECT_EQ(f->toDouble(), 1.5);
    EXPECT_TRUE(file.setDoubleValue("/head/f", 2.5, false));
    EXPECT_EQ(f->toDouble(), 2.5);
    EXPECT_TRUE(f->isChanged());           // without notice: the value's own flag
    EXPECT_TRUE(file.changes.isEmpty());
    EXPECT_TRUE(file.setIntValue("/head/n", 8, true));
    EXPECT_EQ(file.changes, QStringList{"/head/n"});
    EXPECT_TRUE(head->isChanged());
    EXPECT_TRUE(file.setValueText("/head/t", "new", true));
    EXPECT_TRUE(file.setValueText("/head/t", "new", true));  // unchanged text: no notice
    EXPECT_EQ(file.changes, QStringList({"/head/n", "/head/t"}));
    EXPECT_FALSE(file.setValueText("/head", "x", true));
    EXPECT_TRUE(file.setValueText("/List#0/Value", "11", false));
    EXPECT_TRUE(file.setValueText("/List#1/Value", "21", false));  // stores item 0 first
    // Selecting item 1 wrote 11 to the array, while 21 is still only in the field, hence 20 in
    // second place.
    EXPECT_EQ(valuesOf(numbers), (std::vector<int32_t>{11, 20}));
    (void)n;
    (void)t;
    EXPECT_TRUE(sink.got.isEmpty());
    freeValues(&numbers);
}

TEST(Node, MarkChangedClimbsToTheFile)
{
    TestFile file;
    auto *a = new Holder(&file, "a");
    auto *b = new Holder(a, "b");
    auto *v = new QZAQffValue(b, 13, 1, false, "v", 0);
    v->markChanged(v->nodePath().constData());
    EXPECT_TRUE(v->isChanged());
    EXPECT_TRUE(b->isChanged());
    EXPECT_TRUE(a->isChanged());
    // The qualified call reads the base node's own flag, which the override in TestFile must set
    // as well as the file's.
    EXPECT_TRUE(file.QZAQffNode::isChanged());
    EXPECT_TRUE(file.isChanged());
    EXPECT_EQ(file.changes, QStringList{"/a/b/v"});
    ASSERT_NE(a->changeSelection(), nullptr);
    EXPECT_STREQ(v->changeSelection()->nodepath(), "/a/b/v");
    EXPECT_FALSE(a->importFile("x.cha", "cha"));
    EXPECT_FALSE(a->exportFile("x.cha", "cha"));
    a->loadForEdit();
    EXPECT_EQ(a->reloadState(), 1u);
}

TEST(Node, StoreWalksTheLoadedSubtree)
{
    TestFile file;
    SteMember numbers{0, nullptr};
    setValues(&numbers, {1, 2, 3});
    auto *holder = new Holder(&file, "h");
    auto *list = new IntList(&numbers, holder, "List");
    // The store passes only through loaded nodes, and file is not loaded yet, so it stops at once
    // and returns false.
    EXPECT_FALSE(file.storeIfLoaded());  // nothing loaded
    list->selectItem(2);
    list->field->setInt(30);
    // Both levels above the list must be loaded, or the walk would not reach it and 30 would stay
    // in the field instead of the array.
    file.loadChildNodes();
    holder->loadChildNodes();
    EXPECT_TRUE(file.storeIfLoaded());
    EXPECT_EQ(valuesOf(numbers), (std::vector<int32_t>{1, 2, 30}));
    freeValues(&numbers);
}

TEST(Node, EnsureTextValue)
{
    TestFile file;
    QZAQffValue *made = QZAQffNode::ensureTextValue(nullptr, &file, "t", "hello", 1);
    EXPECT_EQ(file.childNode("t"), made);
    EXPECT_EQ(made->text(), "hello");
    EXPECT_EQ(made->valueType(), 1);
    auto *number = new QZAQffValue(&file, 10, 1, false, "n", 3);
    // An existing value node is reused: it keeps its type 10 instead of taking 1, gets the new
    // text and falls from rights 3 to 1.
    EXPECT_EQ(QZAQffNode::ensureTextValue(number, &file, "other", "0x20", 1), number);
    EXPECT_EQ(number->toInt(), 32);  // read by its own type
    EXPECT_EQ(number->valueType(), 10);
    EXPECT_TRUE(number->isReadOnly());
    QPointer<QZAQffNode> holder = new Holder(&file, "h");
    // A Holder is no value, so a new node is built under the same name, and that deletes the old
    // one.
    QZAQffValue *replaced = QZAQffNode::ensureTextValue(holder, &file, "h", "x", 3);
    EXPECT_TRUE(holder.isNull());
    EXPECT_EQ(file.childNode("h"), replaced);
}
