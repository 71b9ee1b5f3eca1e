// The child entry container: child order across updates, deletion, and the
// exact error lines of a misused update protocol.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/nodetree/zaqnode.h"
#include "nodetree_test_util.h"

namespace {

std::vector<std::string> namesOf(const zaqnode &e)
{
    std::vector<std::string> out;
    for (zaqnode *child : e)
        out.push_back(child->name());
    return out;
}

}  // namespace

TEST(ZaqNode, NewEntryIsEmpty)
{
    zaqnode e;
    EXPECT_EQ(e.childCount(), 0);
    EXPECT_TRUE(e.begin() == e.end());
    EXPECT_EQ(e.findChild("a"), nullptr);
    EXPECT_EQ(e.findEntry("a"), nullptr);
    EXPECT_FALSE(e.inUpdate());
    EXPECT_EQ(e.name(), "");
}

TEST(ZaqNode, UpdateOrderThenNameOrderAfterAdd)
{
    zaqnode root;
    root.addChild("b", new zaqnode);
    root.prepareUpdate();
    root.keepChild("b");
    zaqnode *a = new zaqnode;
    root.updateChild("a", a);
    root.finishUpdate(true);
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(a->parent(), &root);
    EXPECT_EQ(a->name(), "a");
    EXPECT_TRUE(root.hasUpdateOrder());

    root.addChild("c", new zaqnode);
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(root.hasUpdateOrder());
}

TEST(ZaqNode, RemoveChildKeepsOrderAndTheEntry)
{
    zaqnode root;
    zaqnode *a = new zaqnode;
    root.prepareUpdate();
    root.updateChild("b", new zaqnode);
    root.updateChild("a", a);
    root.updateChild("c", new zaqnode);
    root.finishUpdate(true);
    root.removeChild("a");
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(root.findEntry("a"), nullptr);
    // The entry lives on, no longer linked to its old parent.
    EXPECT_EQ(a->name(), "a");
    EXPECT_EQ(a->parent(), nullptr);
    delete a;
    EXPECT_EQ(root.childCount(), 2);
    // A name that is not held changes nothing.
    root.removeChild("zz");
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"b", "c"}));
}

TEST(ZaqNode, FinishUpdateDropsUnkeptWithOrWithoutDeleting)
{
    zaqnode root;
    zaqnode *x = new zaqnode;
    root.addChild("x", x);
    root.addChild("y", new zaqnode);
    root.prepareUpdate();
    root.keepChild("y");
    EXPECT_EQ(root.obsoleteChildren(), std::vector<zaqnode *>{x});
    root.finishUpdate(false);
    EXPECT_EQ(namesOf(root), std::vector<std::string>{"y"});
    EXPECT_EQ(x->name(), "x");  // still alive: not deleted
    delete x;                   // its parent does not hold it any more

    zaqnode *z = new zaqnode;
    z->addChild("deep", new zaqnode);  // deleted with z
    root.addChild("z", z);
    root.prepareUpdate();
    root.finishUpdate(true);
    EXPECT_EQ(root.childCount(), 0);
}

TEST(ZaqNode, KeepingTwiceListsTheChildOnce)
{
    zaqnode root;
    root.addChild("a", new zaqnode);
    root.addChild("b", new zaqnode);
    root.prepareUpdate();
    root.keepChild("b");
    root.keepChild("a");
    root.keepChild("b");
    root.updateChild("a", root.findEntry("a"));  // the entry already held: nothing is deleted
    root.finishUpdate(true);
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(root.childCount(), 2);

    // A new entry under a name kept before takes its place in the order.
    root.prepareUpdate();
    root.keepChild("a");
    root.keepChild("b");
    zaqnode *a2 = new zaqnode;
    root.updateChild("a", a2);
    root.finishUpdate(true);
    EXPECT_EQ(namesOf(root), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*root.begin(), a2);
}

TEST(ZaqNode, AddUnderHeldNameDeletesTheOldSubtree)
{
    zaqnode root;
    zaqnode *old = new zaqnode;
    old->addChild("inner", new zaqnode);
    root.addChild("n", old);
    zaqnode *fresh = new zaqnode;
    root.addChild("n", fresh);  // old and its child go (ASan would see a leak otherwise)
    EXPECT_EQ(root.findEntry("n"), fresh);
    EXPECT_EQ(root.childCount(), 1);
}

TEST(ZaqNode, DeletingAChildDuringTheParentsUpdateLeavesTheMap)
{
    zaqnode root;
    zaqnode *a = new zaqnode;
    root.addChild("a", a);
    root.addChild("b", new zaqnode);
    root.prepareUpdate();
    root.keepChild("b");
    delete a;  // the parent is updating: its map still names the entry
    EXPECT_EQ(root.findEntry("a"), a);
    root.finishUpdate(false);  // drops the name without touching the entry
    EXPECT_EQ(namesOf(root), std::vector<std::string>{"b"});
}

TEST(ZaqNode, ErrorLinesOfAMisusedProtocol)
{
    zaqnode root;
    zaqnode *child = new zaqnode;
    root.addChild("kid", child);

    EXPECT_EQ(messagesOf([&] {
                  root.prepareUpdate();
                  root.prepareUpdate();
              }),
              "[zaqnode error]  : update not finished.\n"
              "[zaqnode error]  : prepare update request within update.\n");
    EXPECT_TRUE(root.inUpdate());  // the first update goes on
    EXPECT_EQ(messagesOf([&] {
                  root.addChild("x", nullptr);
                  root.removeChild("kid");
                  root.clearChildren();
              }),
              "[zaqnode error]  : update not finished.\n"
              "[zaqnode error]  : add child request within update.\n"
              "[zaqnode error]  : update not finished.\n"
              "[zaqnode error]  : remove child \"kid\" request within update.\n"
              "[zaqnode error]  : update not finished.\n");
    root.keepChild("kid");
    root.finishUpdate(true);
    EXPECT_EQ(root.findEntry("kid"), child);

    EXPECT_EQ(messagesOf([&] {
                  child->updateChild("y", nullptr);
                  EXPECT_TRUE(child->obsoleteChildren().empty());
                  child->finishUpdate(true);
                  child->keepChild("absent");  // not held: nothing at all
              }),
              "[zaqnode error] kid : update not prepared.\n"
              "[zaqnode error] kid : update child request out of update.\n"
              "[zaqnode error] kid : update not prepared.\n"
              "[zaqnode error] kid : obsolete value list request out of update.\n"
              "[zaqnode error] kid : update not prepared.\n"
              "[zaqnode error] kid : finish update request out of update.\n");

    EXPECT_EQ(messagesOf([&] {
                  child->addChild("g", new zaqnode);
                  child->prepareUpdate();
                  root.removeChild("kid");  // root is idle: it lets go of the child
                  delete child;             // within its own update: it finishes it
              }),
              "[zaqnode error] kid : destructor called within update.\n");
    EXPECT_EQ(root.childCount(), 0);
}
