// List nodes and the edits by selection, over lists whose items live in a
// typed array; every array content is compared with a plain vector model.

#include <gtest/gtest.h>

#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <random>

#include "nodetree_test_util.h"

namespace {

// The test that sets this to true sets it back to false before it swaps the accessor again. It is
// a global because flakyInfo has no parameter through which a test could ask for the failure.
bool g_failStore = false;

// The numbers' accessor, failing to store a changed array when asked to.
SteArray *flakyInfo(void *record, uint64_t member, SteArray *view, int mode)
{
    // Only calls with bit 0 of the mode set are refused. Calls without that bit still reach
    // ste_int32_info, which is why copying works while removing and creating fail.
    if ((mode & 1) && g_failStore)
        return nullptr;
    return ste_int32_info(record, member, view, mode);
}

// The destructor body frees the numbers first, then the members go in reverse order. The list is
// created with the file as its parent and is not deleted here.
struct ListTree {
    explicit ListTree(const std::vector<int32_t> &values)
    {
        setValues(&numbers, values);
        list = new IntList(&numbers, &file, "List");
    }
    ~ListTree() { freeValues(&numbers); }
    std::vector<int32_t> values() const { return valuesOf(numbers); }

    // Declared before the file, so it exists before any node does and is still there while the
    // file is being destroyed.
    RecordingSink sink;
    TestFile file;
    SteMember numbers{0, nullptr};
    IntList *list;
};

// An outer list of two items whose numbers are {1, 2, 3} and {4, 5}.
struct NestedTree {
    NestedTree()
    {
        outerData.count = 2;
        // Zeroed memory makes both items start as empty arrays, count 0 and null data, before
        // setValues fills them.
        outerData.data = std::calloc(2, sizeof(SteMember));
        setValues(&item(0), {1, 2, 3});
        setValues(&item(1), {4, 5});
        outer = new OuterList(&outerData, &file, "Outer");
    }
    ~NestedTree() { freeOuter(&outerData); }
    // No range check: i has to be 0 or 1. The reference points into outerData.data and is good
    // only as long as that block stays in place.
    SteMember &item(int i) { return static_cast<SteMember *>(outerData.data)[i]; }

    RecordingSink sink;
    TestFile file;
    SteMember outerData{0, nullptr};
    OuterList *outer;
};

// A node that grows by adding a child of the selection's last name.
class Grower : public Holder {
public:
    Grower(QZAQffNode *parent, const char *name) : Holder(parent, name) {}
    bool canGrow(const QZAQffSelection &) override { return true; }
    // Takes the new child's name from the end of the path, so "/g/new" adds a child "new" to this
    // node.
    bool grow(const QZAQffSelection &selection) override
    {
        new Holder(this, QZAQff::fileName(selection.nodepath()));
        return true;
    }
    // Records the level and does nothing else, so a test can see which level growSelection hands
    // to the node that grew.
    void finishEdit(int level) override { levels.push_back(level); }
    std::vector<int> levels;
};

}  // namespace

TEST(List, ItemWindow)
{
    ListTree t({10, 11, 12});
    IntList &l = *t.list;
    EXPECT_EQ(l.itemCount(), 3u);
    // 0xFFFFFFFF stands for "no current item". In that state the path carries no "#index" part.
    EXPECT_EQ(l.currentItem(), 0xFFFFFFFFu);
    EXPECT_EQ(l.nodePath(), QByteArray("/List"));
    EXPECT_FALSE(l.selectItem(3));
    EXPECT_FALSE(l.isItemLoaded());
    ASSERT_TRUE(l.selectItem(1));
    EXPECT_EQ(l.loads, 1);
    EXPECT_TRUE(l.selectItem(1));  // already loaded: neither stored nor loaded again
    EXPECT_EQ(l.loads, 1);
    EXPECT_EQ(l.stores, 0);
    // Leaving item 1 writes it back although its field was not edited, so stores counts moves away
    // from a loaded item and not changes.
    EXPECT_TRUE(l.nextItem());
    EXPECT_EQ(l.stores, 1);
    // Stepping past the last item leaves no current item, and a further call returns false again
    // instead of starting over at item 0.
    EXPECT_FALSE(l.nextItem());  // behind the last
    EXPECT_EQ(l.currentItem(), 0xFFFFFFFFu);
    EXPECT_FALSE(l.nextItem());
    // An index behind the last item and an unknown field name both give an empty text and no
    // message.
    EXPECT_EQ(l.itemValueText(2, "Value"), "12");
    EXPECT_EQ(l.itemValueText(7, "Value"), "");
    EXPECT_EQ(l.itemValueText(0, "nothing"), "");
    EXPECT_EQ(l.keyNames(), std::vector<std::string>{"Value"});
    EXPECT_EQ(l.columnNames(), std::vector<std::string>{"Value"});

    // setItemCount drops the current item without writing it back.
    ASSERT_TRUE(l.selectItem(2));
    // The 99 exists only in the field; the array still holds 12 at this point.
    l.field->setInt(99);
    const int stores = l.stores;
    l.setItemCount(3);
    EXPECT_EQ(l.currentItem(), 0xFFFFFFFFu);
    EXPECT_EQ(l.nodePath(), QByteArray("/List"));
    // With no item loaded there is nothing to store, so the 99 is lost and the third number stays
    // 12.
    l.storeIfLoaded();
    EXPECT_EQ(l.stores, stores);
    EXPECT_EQ(t.values(), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_FALSE(l.clearCurrentItem());
    EXPECT_TRUE(t.sink.got.isEmpty());
}

TEST(List, WalkStoresOnlyOnItemChanges)
{
    std::vector<int32_t> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int32_t>(i);
    ListTree t(values);
    IntList &l = *t.list;
    int64_t sum = 0;
    unsigned seen = 0;
    // The last item is written back by the nextItem call that returns false and ends the loop.
    // That makes 1000 stores for 1000 items and leaves nothing loaded.
    for (bool ok = l.firstItem(); ok; ok = l.nextItem()) {
        // Summed before the value is doubled, so the total is that of 0 to 999, which is 499500.
        sum += l.field->toInt();
        l.field->setInt(l.field->toInt() * 2);
        ++seen;
    }
    EXPECT_EQ(seen, 1000u);
    EXPECT_EQ(sum, 999 * 1000 / 2);
    EXPECT_EQ(l.loads, 1000);
    EXPECT_EQ(l.stores, 1000);
    EXPECT_FALSE(l.isItemLoaded());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] *= 2;
    EXPECT_EQ(t.values(), values);
}

TEST(List, RemoveRangesFromTheLast)
{
    ListTree t({0, 1, 2, 3, 4, 5, 6, 7});
    QZAQffSelection s("/List");
    // Both ends of a range are included, so these two ranges cover four items: 0, 1, 5 and 6.
    s.range().addRange(0, 1);
    s.range().addRange(5, 6);
    t.list->selectItem(7);
    t.list->field->setInt(70);  // stored before the edit
    EXPECT_TRUE(t.list->canRemove(nullptr, s));
    EXPECT_TRUE(t.file.removeSelection(s, 1, true));
    // The higher range goes first so that the lower indices stay valid. Without 5 and 6 the list
    // is {0, 1, 2, 3, 4, 70}, and then 0 and 1 go. In the other order, 5 - 6 would no longer name
    // the same items.
    EXPECT_EQ(t.list->removed, (std::vector<std::pair<unsigned, unsigned>>{{5, 6}, {0, 1}}));
    // One removal reaches the list with two levels: 0 first, then the 1 that was passed to
    // removeSelection.
    EXPECT_EQ(t.list->finishLevels, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.values(), (std::vector<int32_t>{2, 3, 4, 70}));
    EXPECT_EQ(t.list->itemCount(), 4u);
    // Two ranges were removed, but the file gives a single notice for the whole edit.
    EXPECT_EQ(t.file.changes, QStringList{"/List"});
    // A selection that names the file, or that reaches no item, removes nothing.
    EXPECT_FALSE(t.file.removeSelection(QZAQffSelection("/"), 1, true));
    // Four items are left, with indices 0 to 3, so index 4 reaches none of them.
    EXPECT_FALSE(t.list->canRemove(nullptr, QZAQffSelection("/List", 4)));
    EXPECT_FALSE(t.list->canRemove(nullptr, QZAQffSelection("/List")));
}

TEST(List, CopyTakesTheFirstRangeUnderTheListsPath)
{
    NestedTree t;
    QZAQClipboard clip;
    QZAQffSelection s("/Outer#0/Inner");
    s.range().addRange(0, 1);
    // Index 3 does not touch 0 - 1 and so forms a second range, which the copy leaves out.
    s.range().addIndex(3);
    EXPECT_FALSE(t.file.copySelection(nullptr, s));
    EXPECT_TRUE(t.file.copySelection(&clip, s));
    ASSERT_EQ(clip.count(), 1);
    EXPECT_STREQ(clip.lastFormatName(), "/Outer#0/Inner");
    void *bytes = nullptr;
    unsigned size = 0;
    clip.lastData(&bytes, &size);
    // The block is 16 bytes: a 64-bit count followed by two 32-bit numbers.
    // PasteLevelsNoticesAndFailures builds such blocks by hand.
    EXPECT_EQ(size, 8u + 2 * 4u);  // a count and two numbers

    // Pasted into the same list below the other outer item (appended).
    EXPECT_TRUE(t.outer->inner->canPaste(&clip, QZAQffSelection("/x")));
    // The block is named "/Outer#0/Inner" and is still accepted below item 1, so the item index
    // does not take part in the match of the paths.
    EXPECT_TRUE(t.file.pasteSelection(&clip, QZAQffSelection("/Outer#1/Inner"), 1, true));
    EXPECT_EQ(valuesOf(t.item(1)), (std::vector<int32_t>{4, 5, 1, 2}));
    EXPECT_EQ(valuesOf(t.item(0)), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(t.file.changes, QStringList{"/Outer#1/Inner"});
    // Selected items are replaced by the pasted ones.
    EXPECT_TRUE(t.file.pasteSelection(&clip, QZAQffSelection("/Outer#0/Inner", 1, 2), 1, true));
    EXPECT_EQ(valuesOf(t.item(0)), (std::vector<int32_t>{1, 1, 2}));
    // Another list refuses the block.
    EXPECT_FALSE(t.outer->canPaste(&clip, QZAQffSelection("/Outer")));
    EXPECT_FALSE(t.file.pasteSelection(&clip, QZAQffSelection("/Outer"), 1, true));
    EXPECT_EQ(t.outer->itemCount(), 2u);

    // The same path in another file takes it too.
    NestedTree other;
    EXPECT_TRUE(other.file.pasteSelection(&clip, QZAQffSelection("/Outer#1/Inner"), 1, true));
    EXPECT_EQ(valuesOf(other.item(1)), (std::vector<int32_t>{4, 5, 1, 2}));
    EXPECT_TRUE(other.sink.got.isEmpty()) << qPrintable(other.sink.got.join('\n'));
}

TEST(List, PasteLevelsNoticesAndFailures)
{
    ListTree t({0, 1, 2, 3, 4, 5});
    QZAQClipboard clip;
    // The count is written as two 32-bit words with the low one first, so {2, 0} reads as the
    // 64-bit number 2 on a little-endian machine.
    const int32_t block[] = {2, 0, 77, 88};  // count 2 (64 bits), then 77, 88
    clip.setData(block, sizeof block, "/List", 0xFFFFFFFFu);
    // notify with level 0: no notice; no ranges: appended.
    EXPECT_TRUE(t.file.pasteSelection(&clip, QZAQffSelection("/List"), 0, true));
    EXPECT_EQ(t.values(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 77, 88}));
    EXPECT_TRUE(t.file.changes.isEmpty());

    // A paste that fails puts the removed ranges back exactly.
    QZAQClipboard bad;
    // Four bytes cannot even hold the 64-bit count. The block carries the name "/List", so it is
    // the content and not the format that makes the paste fail.
    const int32_t shortBlock[] = {5};
    bad.setData(shortBlock, sizeof shortBlock, "/List", 0xFFFFFFFFu);
    QZAQffSelection s("/List");
    // Taking out these three ranges would leave {0, 3, 5}. Putting them back therefore has to fill
    // gaps in the middle and at the end, each at its old index.
    s.range().addRange(1, 2);
    s.range().addRange(4, 4);
    s.range().addRange(6, 7);
    t.list->finishLevels.clear();
    // Makes an item current, so the failing paste also has to cope with a loaded item.
    t.list->selectItem(0);
    EXPECT_FALSE(t.file.pasteSelection(&bad, s, 1, true));
    EXPECT_EQ(t.values(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 77, 88}));
    EXPECT_EQ(t.list->itemCount(), 8u);
    EXPECT_TRUE(t.file.changes.isEmpty());
    EXPECT_EQ(t.sink.take(),
              QStringList{"[ERROR] Paste clipboard to node \"/List\" failed with error code 8."});
}

TEST(List, Grow)
{
    {
        // With no item to double, the list creates an initial one, whose value is 0.
        ListTree t({});
        EXPECT_TRUE(t.list->canGrow(QZAQffSelection("/List")));
        EXPECT_TRUE(t.file.growSelection(QZAQffSelection("/List"), 1, true));
        EXPECT_EQ(t.values(), std::vector<int32_t>{0});
        EXPECT_EQ(t.list->itemCount(), 1u);
        EXPECT_EQ(t.file.changes, QStringList{"/List"});
    }
    {
        ListTree t({5, 6, 7});
        // Without selected items the first item is doubled, here the 5. The last argument is
        // false, so no change is noticed.
        EXPECT_TRUE(t.file.growSelection(QZAQffSelection("/List"), 1, false));
        EXPECT_EQ(t.values(), (std::vector<int32_t>{5, 5, 6, 7}));
        EXPECT_TRUE(t.file.changes.isEmpty());
    }
    {
        ListTree t({5, 6, 7});
        t.list->selectItem(2);
        t.list->field->setInt(70);
        // Copies of items 1 - 2 go in right behind the range. The 70 is still only in the field
        // when the edit starts and has to be stored first, otherwise the copy would hold the old
        // 7.
        EXPECT_TRUE(t.file.growSelection(QZAQffSelection("/List", 1, 2), 1, true));
        EXPECT_EQ(t.values(), (std::vector<int32_t>{5, 6, 70, 6, 70}));
        EXPECT_EQ(t.list->itemCount(), 5u);
        // Read-only lists and other paths do not grow.
        t.list->setAccessRights(1);
        EXPECT_FALSE(t.list->canGrow(QZAQffSelection("/List")));
        // Makes the list writable again, so that the path alone is the reason for the next
        // refusal.
        t.list->setAccessRights(0);
        EXPECT_FALSE(t.list->canGrow(QZAQffSelection("/Other")));
    }
    {
        // A selection of a node that does not exist yet: its parent grows.
        ListTree t({});
        auto *g = new Grower(&t.file, "g");
        EXPECT_TRUE(t.file.growSelection(QZAQffSelection("/g/new"), 1, true));
        EXPECT_NE(g->childNode("new"), nullptr);
        EXPECT_EQ(g->levels, std::vector<int>{1});
        // The notice names the path that was asked for and not the parent that did the work.
        EXPECT_EQ(t.file.changes, QStringList{"/g/new"});
        // Here the parent is missing as well, so there is no node that could grow.
        EXPECT_FALSE(t.file.growSelection(QZAQffSelection("/nowhere/new"), 1, true));
    }
}

TEST(List, FixupLevels)
{
    const std::vector<int32_t> start = {3, 1, 3, 2};
    // Level 0 leaves everything alone, even the wrong count. Level 1 only corrects the count,
    // level 3 also sorts, and levels 4 and 5 sort and drop duplicates, which turns {3, 1, 3, 2}
    // into {1, 2, 3}.
    const struct {
        int level;
        std::vector<int32_t> values;
        unsigned count;
    } cases[] = {{0, {3, 1, 3, 2}, 99}, {1, {3, 1, 3, 2}, 4}, {3, {1, 2, 3, 3}, 4},
                 {4, {1, 2, 3}, 3},     {5, {1, 2, 3}, 3}};
    for (const auto &c : cases) {
        ListTree t(start);
        // A count that fits none of the results shows whether fixupTableItems sets it: only level
        // 0 leaves the 99.
        t.list->setItemCount(99);
        t.list->fixupTableItems(c.level, &t.numbers, 0, ste_int32_info, nullptr);
        EXPECT_EQ(t.values(), c.values) << c.level;
        EXPECT_EQ(t.list->itemCount(), c.count) << c.level;
    }
}

TEST(List, MessagesOfMissingAndFailingOperations)
{
    RecordingSink sink;
    TestFile file;
    // A plain list has none of IntList's item handling, so each of the three calls below ends in a
    // message and false.
    auto *plain = new QZAQffList(&file, "Plain", 0);
    EXPECT_FALSE(plain->removeRange(1, 2));
    EXPECT_FALSE(plain->copyRange(nullptr, 3, 4));
    EXPECT_FALSE(plain->createInitialItem());
    auto *h = new Holder(&file, "h");
    auto *leaf = new Holder(h, "leaf");
    QZAQClipboard clip;
    clip.setData("x", 1, "/Some#2/Where", 0xFFFFFFFFu);
    EXPECT_FALSE(leaf->copy(&clip));
    EXPECT_FALSE(leaf->paste(&clip, QZAQffSelection("/h/leaf")));
    // A null clipboard is refused like any other; the message then shows an empty format name.
    EXPECT_FALSE(leaf->paste(nullptr, QZAQffSelection("/h/leaf")));
    EXPECT_FALSE(leaf->grow(QZAQffSelection("/h/leaf")));
    EXPECT_FALSE(file.removeSelection(QZAQffSelection("/h/leaf"), 1, true));
    EXPECT_EQ(sink.take(),
              QStringList({"[ERROR] Don't know how to remove range 1 - 2 from node \"/Plain\".",
                           "[ERROR] Don't know how to copy range 3 - 4 of node \"/Plain\".",
                           "[ERROR] Don't know how to create \"/Plain\" list item from scratch.",
                           "[ERROR] Don't know how to copy node \"/h/leaf\".",
                           "[ERROR] Don't know how to paste \"/Some#2/Where\" to node \"/h/leaf\".",
                           "[ERROR] Don't know how to paste \"\" to node \"/h/leaf\".",
                           "[ERROR] Don't know how to grow node \"/h/leaf\".",
                           "[ERROR] Don't know how to remove child node \"/h/leaf\"."}));

    // The typed array refuses to store, or the member cannot be read: each
    // operation says so and the numbers stay as they were.
    NestedTree t;
    IntList *inner = t.outer->inner;
    // The inner list works on the outer list's current item. Selecting item 1 points it at {4, 5}
    // and puts "#1" into the paths of the messages.
    ASSERT_TRUE(t.outer->selectItem(1));
    inner->info = flakyInfo;
    g_failStore = true;
    // Range 10 - 10 lies behind both items, yet the call still gets as far as the store and fails
    // there with code 9.
    EXPECT_FALSE(inner->removeRange(10, 10));
    EXPECT_TRUE(inner->removeRange(1, 0));  // last below first: nothing, no message
    QZAQClipboard out;
    EXPECT_TRUE(inner->copyRange(&out, 0, 1));  // copying needs no store
    // A reversed range is a quiet failure here, while removeRange treats it as a quiet success.
    EXPECT_FALSE(inner->copyRange(&out, 1, 0));
    EXPECT_FALSE(inner->createInitialItem());
    g_failStore = false;
    // This accessor refuses every mode, so even reading fails, with code 5, and the clipboard
    // stays empty.
    inner->info = [](void *, uint64_t, SteArray *, int) -> SteArray * { return nullptr; };
    QZAQClipboard none;
    EXPECT_FALSE(inner->copyRange(&none, 0, 1));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(t.sink.take(),
              QStringList({"[ERROR] Remove range 10 - 10 from list node \"/Outer#1/Inner\" failed with error code 9.",
                           "[ERROR] Create initial item for list node \"/Outer#1/Inner\" failed with error code 9.",
                           "[ERROR] Copy range 0 - 1 from list node \"/Outer#1/Inner\" to clipboard failed with error code 5."}));
    EXPECT_EQ(valuesOf(t.item(1)), (std::vector<int32_t>{4, 5}));
}

TEST(List, DispatchersAndEditState)
{
    ListTree t({1, 2, 3});
    QZAQClipboard clip;
    QZAQffSelection s("/List", 0, 1);
    // Each flag starts as the opposite of the expected result, so a flag that editState failed to
    // write would show up.
    bool changed = true, removable = false, copyable = false, pastable = true, growable = false;
    t.list->editState(&clip, s, &changed, &removable, &copyable, &pastable, &growable);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(removable);
    EXPECT_TRUE(copyable);
    EXPECT_FALSE(pastable);
    EXPECT_TRUE(growable);
    // A read-only list may still be copied.
    t.list->setAccessRights(1);
    // A null pointer means that this flag is not wanted. The remaining ones are still filled in.
    t.list->editState(&clip, s, nullptr, &removable, &copyable, nullptr, nullptr);
    EXPECT_FALSE(removable);
    EXPECT_TRUE(copyable);
    t.list->setAccessRights(0);

    // With only the file flag asked, no test runs.
    struct Counting : Holder {
        using Holder::Holder;
        int asked = 0;
        // The comma expression counts the call and then returns true.
        bool canRemove(QZAQClipboard *, const QZAQffSelection &) override { return ++asked, true; }
        bool canGrow(const QZAQffSelection &) override { return ++asked, true; }
    } counting(&t.file, "c");
    // Sets the file's flag; the next line clears the node's own, so the two differ and the result
    // shows which one editState reads. The node is declared after the tree and is therefore
    // destroyed before its parent.
    t.file.markChanged("/c");
    counting.setChangedFlag(false);
    counting.editState(nullptr, s, &changed, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(changed);  // the file's flag, whatever the node's own
    EXPECT_EQ(counting.asked, 0);

    // Paths spelt another way reach the same node.
    EXPECT_TRUE(t.file.copySelection(&clip, QZAQffSelection("//List", 2)));
    EXPECT_TRUE(t.file.copySelection(&clip, QZAQffSelection("List/", 2)));
    EXPECT_EQ(clip.count(), 2);
    EXPECT_TRUE(t.file.commitSelection(QZAQffSelection("/./List"), 1, true));
    // The notice uses the tidy path "/List" and not the "/./List" that was passed in.
    EXPECT_EQ(t.file.changes, QStringList({"/c", "/List"}));
    t.file.changes.clear();
    // commit stores what a caller changed through the nodes.
    t.list->selectItem(0);
    t.list->field->setInt(100);
    // Level 0 still stores the edited field but gives no notice.
    EXPECT_TRUE(t.file.commitSelection(QZAQffSelection("/List"), 0, true));
    EXPECT_EQ(t.values(), (std::vector<int32_t>{100, 2, 3}));
    EXPECT_TRUE(t.file.changes.isEmpty());
}

// Random edits on a list and on a vector: the contents agree.
TEST(List, AgreesWithAVectorModel)
{
    // A fixed seed gives the same sequence of edits on each run, so a failing step number can be
    // reproduced.
    std::mt19937 rng(99);
    ListTree t({});
    std::vector<int32_t> model;
    QZAQClipboard clip;
    for (int step = 0; step < 400; ++step) {
        const unsigned n = static_cast<unsigned>(model.size());
        const int op = static_cast<int>(rng() % 6);
        // Returns 0 for an empty list to avoid a division by zero. The operations that need an
        // existing item test n themselves.
        auto pick = [&] { return n ? static_cast<unsigned>(rng() % n) : 0u; };
        if (op == 0 && n) {  // remove one or two ranges
            unsigned a = pick(), b = pick();
            QZAQffSelection s("/List", a, b);
            unsigned c = pick(), d = pick();
            s.range().addRange(c, d);
            // Marks instead of erasing range by range, so items covered by both ranges count once
            // and no index shifts. The ends may be picked in either order; the loop relies on the
            // selection holding them with the lower one first.
            std::vector<bool> gone(n, false);
            for (const auto &r : s.range().ranges())
                for (unsigned i = r.first; i <= r.second; ++i)
                    gone[i] = true;
            std::vector<int32_t> kept;
            for (unsigned i = 0; i < n; ++i)
                if (!gone[i])
                    kept.push_back(model[i]);
            model = kept;
            ASSERT_TRUE(t.file.removeSelection(s, 1, true));
        } else if (op == 1 && n) {  // copy a range and paste it behind the last item
            unsigned a = pick(), b = pick();
            if (a > b)
                std::swap(a, b);
            // Leaves the clipboard with just the block of this step, so the paste cannot pick up
            // an earlier one.
            clip.clear();
            ASSERT_TRUE(t.file.copySelection(&clip, QZAQffSelection("/List", a, b)));
            const std::vector<int32_t> part(model.begin() + a, model.begin() + b + 1);
            ASSERT_TRUE(t.file.pasteSelection(&clip, QZAQffSelection("/List"), 1, true));
            model.insert(model.end(), part.begin(), part.end());
        } else if (op == 2) {  // grow
            if (!n) {
                model.push_back(0);
                ASSERT_TRUE(t.file.growSelection(QZAQffSelection("/List"), 1, true));
            } else {
                unsigned a = pick(), b = pick();
                if (a > b)
                    std::swap(a, b);
                // The part is copied out first because a vector must not insert a range of its own
                // elements into itself.
                const std::vector<int32_t> part(model.begin() + a, model.begin() + b + 1);
                model.insert(model.begin() + b + 1, part.begin(), part.end());
                ASSERT_TRUE(t.file.growSelection(QZAQffSelection("/List", a, b), 1, true));
            }
        } else if (op == 3 && n) {  // edit a value through a path
            const unsigned i = pick();
            const int32_t v = static_cast<int32_t>(rng() % 1000);
            model[i] = v;
            ASSERT_TRUE(t.file.setIntValue(("/List#" + std::to_string(i) + "/Value").c_str(), v, true));
        } else if (op == 4) {  // sort, or sort and drop duplicates
            const int level = (rng() % 2) ? 3 : 5;
            std::sort(model.begin(), model.end());
            if (level == 5)
                model.erase(std::unique(model.begin(), model.end()), model.end());
            t.list->finishEdit(level);
        } else if (op == 5 && n) {  // replace the selected items by a pasted block
            unsigned a = pick(), b = pick();
            if (a > b)
                std::swap(a, b);
            const unsigned c = pick();
            clip.clear();
            ASSERT_TRUE(t.file.copySelection(&clip, QZAQffSelection("/List", c)));
            // Item c may lie inside the range to be replaced, so its value is taken before the
            // erase. The list's side is covered by the copy on the clipboard.
            const int32_t pasted = model[c];
            model.erase(model.begin() + a, model.begin() + b + 1);
            model.insert(model.begin() + a, pasted);
            ASSERT_TRUE(t.file.pasteSelection(&clip, QZAQffSelection("/List", a, b), 1, true));
        }
        // An edit through a path may still sit in the field of a loaded item, so it is written
        // back before the arrays are compared.
        t.file.storeIfLoaded();
        t.file.findNode("/List", 3);  // stores the current item and clears it
        ASSERT_EQ(t.values(), model) << "step " << step << " op " << op;
        ASSERT_EQ(t.list->itemCount(), model.size());
        // Keeps the lists small, as growing and pasting can double them. The numbers are replaced
        // behind the list's back, so it has to be given the table again to pick up the new count.
        if (model.size() > 40)
            model.resize(20), setValues(&t.numbers, model), t.list->setTableData(&t.numbers);
    }
    EXPECT_TRUE(t.sink.got.isEmpty()) << qPrintable(t.sink.got.join('\n'));
}
