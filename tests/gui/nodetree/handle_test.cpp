// Node handles: resolution, following item switches, deletions and reloads,
// the owner's signals and its death, the edits they forward, and cursors.

#include <gtest/gtest.h>

#include <QPointer>
#include <cstdlib>
#include <memory>

#include "gui/nodetree/qzaqffxnode.h"
#include "nodetree_test_util.h"

namespace {

// Counts the emissions of a signal (the tests link Qt Core and Gui only).
struct Spy {
    // Works for a signal of any sender, whatever its arguments, because the lambda takes none.
    template <class Sender, class Signal>
    Spy(Sender *sender, Signal signal)
    {
        // The lambda holds this and the connection has no context object, so a Spy must stay in
        // place for as long as its sender may emit.
        QObject::connect(sender, signal, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

// /glyf (an outer list of two items: {1, 2, 3} and {4, 5}), /head/version,
// /head/scale (a double).
struct HandleTree {
    // The records are filled before the list nodes are built over them. The tree only points at
    // this memory; HandleTree owns it.
    HandleTree()
    {
        outerData.count = 2;
        outerData.data = std::calloc(2, sizeof(SteMember));
        setValues(&item(0), {1, 2, 3});
        setValues(&item(1), {4, 5});
        file = new TestFile;
        glyf = new OuterList(&outerData, file, "glyf");
        head = new Holder(file, "head");
        version = new QZAQffValue(head, 10, 1, false, "version", 0);
        scale = new QZAQffValue(head, 19, 0.5, "scale", 0);
    }
    // The nodes go first, since the lists refer to the records that freeOuter releases. Deleting
    // the root takes its children along.
    ~HandleTree()
    {
        delete file;
        freeOuter(&outerData);
    }
    // No range check: i must be 0 or 1, the two records allocated above.
    SteMember &item(int i) { return static_cast<SteMember *>(outerData.data)[i]; }

    // Declared first, so it is constructed before the tree and destroyed after it, and it also
    // hears messages sent while the nodes are deleted.
    RecordingSink sink;
    SteMember outerData{0, nullptr};
    TestFile *file;
    OuterList *glyf;
    Holder *head;
    QZAQffValue *version;
    QZAQffValue *scale;
};

}  // namespace

TEST(Handle, RootAndOwnerDeath)
{
    // On the heap so that it can die in mid-test while both handles still live.
    auto *file = new TestFile;
    QZAQffXNode root;
    root.setNode(file, "/");
    EXPECT_EQ(root.node(), file);
    EXPECT_EQ(root.parentNode(), nullptr);
    EXPECT_EQ(root.owner(), file);
    Spy dropped(&root, &QZAQffXNode::droppedOwner);
    QZAQffXNode child(new Holder(file, "h"));
    EXPECT_EQ(child.pathString(), QByteArray("/h"));
    Spy childDropped(&child, &QZAQffXNode::droppedOwner);
    // Each handle learns of the death by itself, emits droppedOwner once and turns null. Later
    // calls then give neutral results instead of reaching the freed nodes.
    delete file;
    EXPECT_EQ(dropped.count(), 1);
    EXPECT_EQ(childDropped.count(), 1);
    EXPECT_TRUE(root.isNull());
    EXPECT_EQ(root.owner(), nullptr);
    EXPECT_EQ(root.node(), nullptr);
    EXPECT_EQ(child.node(), nullptr);
    EXPECT_EQ(child.valueText(), "none");
}

TEST(Handle, ResolvesFollowsAndGivesNeutralResults)
{
    HandleTree t;
    QZAQffXNode none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.node(), nullptr);
    // Starts as true, so the false below proves that the failing call wrote to it.
    bool ok = true;
    EXPECT_EQ(none.valueText(&ok), "none");
    EXPECT_FALSE(ok);
    EXPECT_EQ(none.childCount(), 0);
    EXPECT_TRUE(none.isReadOnly());
    EXPECT_EQ(none.fileType(), 0);
    EXPECT_EQ(none.itemCount(), 0u);
    EXPECT_EQ(none.ownerState(), 1u);
    EXPECT_EQ(none.fileCPath(), nullptr);
    EXPECT_TRUE(none.fileName().isEmpty());
    EXPECT_FALSE(none.storeOwner(true));
    EXPECT_FALSE(none.changeText("x"));

    QZAQffXNode list(t.glyf);
    // "noval" means that the node exists but carries no value; "none" means that no node was
    // found.
    EXPECT_EQ(list.valueText(&ok), "noval");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(list.isList());
    EXPECT_EQ(list.itemCount(), 2u);
    EXPECT_EQ(list.fileType(), 6);
    EXPECT_EQ(list.filePath(), "/tmp/test.font");
    EXPECT_STREQ(list.fileCPath(), "/tmp/test.font");
    // Item 1 is {4, 5}, so its Size is 2. Index 5 is outside 0 to 1 and gives "none" with ok
    // false.
    EXPECT_EQ(list.itemValueText(1, "Size", &ok), "2");
    EXPECT_TRUE(ok);
    EXPECT_EQ(list.itemValueText(5, "Size", &ok), "none");
    EXPECT_FALSE(ok);
    EXPECT_EQ(list.itemIntValue(0, "Size", &ok), 3);
    EXPECT_EQ(list.itemNode(0, "Inner"), t.glyf->inner);
    EXPECT_EQ(list.listItem(9), nullptr);

    // A handle on a value of item 1 of the inner list of outer item 0.
    QZAQffXNode value;
    value.setNodePath(t.file, "/glyf#0/Inner#1/Value#4");  // a trailing index is dropped
    EXPECT_EQ(value.pathString(), QByteArray("/glyf#0/Inner#1/Value"));
    EXPECT_EQ(value.valueText(), "2");
    EXPECT_EQ(value.toInt(&ok), 2);
    EXPECT_TRUE(ok);
    // Number kinds are not converted into each other: an integer read as a double gives 0.0 and ok
    // false, and the double scale read as an integer fails likewise.
    EXPECT_EQ(value.toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(value.valueType(), 13);
    // Remembered to show that a list has one set of child nodes, bound anew to each item it
    // selects, not one set per item.
    QZAQffNode *field = value.node();
    // Another item of the inner list: the handle finds its own item again.
    t.glyf->inner->selectItem(2);
    EXPECT_EQ(t.glyf->inner->field->toInt(), 3);
    // Reading through the handle has a side effect: it selects item 1 again, so the list's current
    // item moves from 2 back to 1.
    EXPECT_EQ(value.valueText(), "2");
    EXPECT_EQ(value.node(), field);
    EXPECT_EQ(t.glyf->inner->currentItem(), 1u);
    // Another outer item: the same field node, re-bound.
    t.glyf->selectItem(1);
    // The same happens one level up: the path names glyf#0, so the read switches the outer list
    // back from item 1 to item 0.
    EXPECT_EQ(value.valueText(), "2");
    EXPECT_EQ(t.glyf->currentItem(), 0u);

    QZAQffXNode scale(t.scale);
    EXPECT_EQ(scale.toDouble(&ok), 0.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(scale.toInt(&ok), 0);
    EXPECT_FALSE(ok);
    // An empty path means the handle's own node.
    EXPECT_TRUE(scale.setDoubleAt("", 1.5, true));
    EXPECT_EQ(t.scale->toDouble(), 1.5);
    QZAQffXNode head(t.head);
    EXPECT_EQ(head.childValueText("version"), "1");
    EXPECT_EQ(head.intValueAt("version", &ok), 1);
    EXPECT_TRUE(head.setTextAt("version", "7", true));
    EXPECT_TRUE(head.setIntAt("version", 8, false));
    EXPECT_EQ(t.version->toInt(), 8);
    // An integer does not fit the double, so the call fails and adds no entry to the changes.
    EXPECT_FALSE(head.setIntAt("scale", 8, false));
    QZAQffXNode v(t.version);
    EXPECT_TRUE(v.changeInt(9));
    EXPECT_TRUE(v.changeText("10"));
    // Edits with true as the last argument are announced and so are changeInt and changeText.
    // Setting 8 with false changed the value but left no entry, which makes three for version, not
    // four.
    EXPECT_EQ(t.file->changes, QStringList({"/head/scale", "/head/version", "/head/version",
                                             "/head/version"}));
    EXPECT_TRUE(list.setItemInt(1, "Inner#0/Value", 40, false));
    EXPECT_TRUE(list.setItemText(1, "Inner#1/Value", "50", false));
    // The next check reads the records behind the lists, not the nodes, so loaded items are stored
    // and let go first.
    t.file->storeIfLoaded();
    t.glyf->clearCurrentItem();
    EXPECT_EQ(valuesOf(t.item(1)), (std::vector<int32_t>{40, 50}));
    // Failed lookups and refused edits report through their results alone; no message was sent.
    EXPECT_TRUE(t.sink.got.isEmpty()) << qPrintable(t.sink.got.join('\n'));
}

TEST(Handle, FollowsDeletionAndReload)
{
    HandleTree t;
    QZAQffXNode h(t.version);
    EXPECT_EQ(h.node(), t.version);
    // From here t.version dangles and must not be used. The handle has dropped its cached pointer
    // and looks the path up again on each call.
    delete t.version;
    EXPECT_EQ(h.node(), nullptr);  // the path names nothing now
    EXPECT_FALSE(h.isValid());
    auto *again = new QZAQffValue(t.head, 10, 3, false, "version", 0);
    EXPECT_EQ(h.node(), again);  // a new node at the path is found

    // A handle on a path that does not resolve yet.
    QZAQffXNode later;
    // A path that names nothing is kept, not refused, so the handle finds the node as soon as one
    // is created there.
    later.setNode(t.file, "/head/later");
    EXPECT_EQ(later.node(), nullptr);
    auto *made = new Holder(t.head, "later");
    EXPECT_EQ(later.node(), made);

    // A reload of the parent keeps nodes by name.
    t.head->createChildNodes();
    EXPECT_EQ(h.node(), again);
    // Deleting a parent with live handles on its items.
    QZAQffXNode field;
    // Resolving this selects item 1 in both lists, so the handle has a cached node when the whole
    // subtree goes.
    field.setNode(t.file, "/glyf#1/Inner#1/Value");
    EXPECT_NE(field.node(), nullptr);
    delete t.glyf;
    EXPECT_EQ(field.node(), nullptr);
    EXPECT_EQ(field.valueText(), "none");
}

TEST(Handle, OwnerSignalsReachIt)
{
    HandleTree t;
    QZAQffXNode h(t.version);
    // formatChanged exists with and without a path argument, so QOverload has to pick one. An edit
    // emits both.
    Spy plain(&h, QOverload<>::of(&QZAQffXNode::formatChanged));
    Spy flag(&h, &QZAQffXNode::changedFlagChanged);
    Spy revised(&h, &QZAQffXNode::formatRevised);
    Spy attach(&h, &QZAQffXNode::attachmentChanged);
    Spy attributes(&h, &QZAQffXNode::attributesChanged);
    QStringList paths;
    QObject::connect(&h, QOverload<const char *>::of(&QZAQffXNode::formatChanged),
                     [&](const char *p) { paths << p; });
    h.changeInt(5);
    h.changeInt(6);
    // Signals are public functions in Qt 5, so the test can emit them in the owner's name and
    // check just the forwarding.
    emit t.file->formatRevised();
    emit t.file->attachmentChanged("CHA");
    emit t.file->attributesChanged();
    EXPECT_EQ(paths, QStringList({"/head/version", "/head/version"}));
    EXPECT_EQ(plain.count(), 2);
    // Two edits but one emission: the second finds the file already marked as changed.
    EXPECT_EQ(flag.count(), 1);
    EXPECT_EQ(revised.count(), 1);
    EXPECT_EQ(attach.count(), 1);
    EXPECT_EQ(attributes.count(), 1);
    EXPECT_TRUE(h.isFileChanged());
    ASSERT_NE(h.changeSelection(), nullptr);
    EXPECT_STREQ(h.changeSelection()->nodepath(), "/head/version");
    // A copy watches the owner on its own.
    QZAQffXNode copy(h);
    Spy copied(&copy, QOverload<>::of(&QZAQffXNode::formatChanged));
    // Clearing ends the watching of this handle alone. The edit that follows reaches the copy,
    // while the count for h stays at 2.
    h.clear();
    t.version->changeInt(7);
    EXPECT_EQ(copied.count(), 1);
    EXPECT_EQ(plain.count(), 2);
    // A root of another class is watched only for its death.
    Holder plainRoot(nullptr, nullptr);
    QZAQffXNode other;
    other.setNode(&plainRoot, "/x");
    EXPECT_EQ(other.owner(), &plainRoot);
}

TEST(Handle, PathsAndEquality)
{
    HandleTree t;
    QZAQffXNode h;
    h.setNode(t.file, "/");
    // Index -1 adds no index. Any other index goes on the last part before the name is appended:
    // "/glyf" with 3 and "name" becomes "/glyf#3/name", whether or not such a node exists.
    h.descendItem(-1, "glyf");
    EXPECT_EQ(h.pathString(), QByteArray("/glyf"));
    h.descendItem(3, "name");
    EXPECT_EQ(h.pathString(), QByteArray("/glyf#3/name"));
    EXPECT_EQ(h.baseName(), QByteArray("name"));
    h.setPath("/a");
    // A trailing index in the name is dropped, as in setNodePath.
    h.descendItem(-1, "x#5");
    EXPECT_EQ(h.pathString(), QByteArray("/a/x"));
    // A name with a leading slash replaces the whole path. Together with an index it makes no
    // sense, since there is no last part to put it on, and the handle becomes null.
    h.descendItem(-1, "/head");
    EXPECT_EQ(h.pathString(), QByteArray("/head"));
    h.descendItem(4, "/head");
    EXPECT_EQ(h.pathString(), QByteArray());
    EXPECT_TRUE(h.isNull());
    const QZAQffXNode headHandle = QZAQffXNode(t.head);
    EXPECT_EQ((headHandle / "version").node(), t.version);
    // The root is not a list, so the index 1 is ignored; on the list glyf it becomes "#1".
    EXPECT_EQ(QZAQffXNode(t.file).childHandle(1, "glyf").pathString(), QByteArray("/glyf"));
    EXPECT_EQ(QZAQffXNode(t.glyf).childHandle(1, "Size").pathString(), QByteArray("/glyf#1/Size"));

    // Equal handles compare equal whatever they cached; assigning an equal
    // handle keeps the cache and its watching.
    QZAQffXNode a(t.version), b;
    b.setNode(t.file, "/head/version");
    // Gives a cached node to a but not to b, so the comparison that follows has a difference to
    // overlook.
    EXPECT_EQ(a.node(), t.version);
    EXPECT_TRUE(a == b);
    a = b;
    EXPECT_EQ(a.node(), t.version);
    a.assign(QZAQffXNode(t.scale));
    EXPECT_EQ(a.node(), t.scale);
    EXPECT_TRUE(a != b);
    a = static_cast<QZAQffNode *>(nullptr);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(a.owner(), nullptr);
}

TEST(Handle, StructureAndCursors)
{
    HandleTree t;
    QZAQffXNode list(t.glyf), head(t.head), none;
    // Names come sorted, not in order of creation: version was created first but has index 1.
    EXPECT_EQ(head.childNames(), (std::vector<QZAQffPath>{"scale", "version"}));
    EXPECT_EQ(head.childIndex("version"), 1);
    EXPECT_EQ(head.childIndex("nothing"), -1);
    EXPECT_EQ(list.childNames(), (std::vector<QZAQffPath>{"Inner", "Size"}));
    // The key names are not simply the child names: glyf has two children and no key, while its
    // Inner list reports Value.
    EXPECT_EQ(list.keyNames(), std::vector<std::string>{});
    QZAQffXNode inner;
    inner.setNode(t.file, "/glyf#0/Inner");
    EXPECT_EQ(inner.keyNames(), std::vector<std::string>{"Value"});

    QStringList names;
    for (auto it = head.nameBegin(); it != head.nameEnd(); ++it)
        names << QString::fromUtf8(*it);
    EXPECT_EQ(names, QStringList({"scale", "version"}));
    QZAQffXNodeNameIter columns = list.nameBegin();
    EXPECT_EQ(columns.count(), 2u);
    EXPECT_EQ(columns.position(), 0u);
    QStringList children;
    // The child cursor yields handles, in the same order as the names, so scale's 0.5 comes before
    // version's 1.
    for (auto it = head.childBegin(); it != head.childEnd(); ++it)
        children << it->valueText();
    EXPECT_EQ(children, QStringList({"0.5", "1"}));
    EXPECT_EQ(list.childBegin().count(), 2u);
    EXPECT_EQ(none.nameBegin().count(), 0u);
    // On a null handle the cursor starts at the end position, 0xFFFFFFFF, so a loop from begin to
    // end does not run.
    EXPECT_EQ(none.nameBegin().position(), 0xFFFFFFFFu);
    // A cursor points back to the handle it came from, so that handle has to outlive it. The end
    // of the children carries none.
    EXPECT_EQ(none.nameBegin().handle(), &none);
    EXPECT_TRUE(none.nameBegin() == none.nameEnd());
    EXPECT_TRUE(none.childBegin() == none.childEnd());
    EXPECT_EQ(none.childEnd().handle(), nullptr);
}

TEST(Handle, EditsAndCopyBetweenFiles)
{
    // Two files with the same paths but separate data, so a mix-up of source and target would show
    // in the values.
    HandleTree source, target;
    QZAQffXNode from(source.file), to;
    to.setNode(target.file, "/glyf#0/Inner");
    QZAQClipboard clip;
    QZAQffSelection items("/glyf#1/Inner", 0, 1);
    EXPECT_TRUE(from.canCopy(&clip, items));
    EXPECT_TRUE(from.canCut(&clip, items));
    // The can calls merely ask: after canCopy and canCut the clipboard is still empty, so there is
    // nothing to paste.
    EXPECT_FALSE(from.canPaste(&clip, items));
    EXPECT_TRUE(from.canGrow(items));
    EXPECT_FALSE(from.canCopy(&clip, QZAQffSelection()));
    EXPECT_FALSE(QZAQffXNode().canCopy(&clip, items));

    // From the source list's items into the target's list with the same path.
    QZAQffXNode sourceList;
    sourceList.setNode(source.file, "/glyf#1");
    // The selection's path is relative to the source handle, so it means /glyf#1/Inner with items
    // 0 to 1. Their values 4 and 5 go after the target's 1, 2, 3.
    to.copyBetween(sourceList, QZAQffSelection("Inner", 0, 1), 1, true);
    EXPECT_EQ(valuesOf(target.item(0)), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(target.file->changes, QStringList{"/glyf#0/Inner"});
    // A selection that copies nothing pastes nothing.
    to.copyBetween(sourceList, QZAQffSelection("Size"), 1, true);
    EXPECT_EQ(target.file->changes.size(), 1);

    // The forwarding edits.
    QZAQffXNode owner(target.file);
    // Both ends of a range are included: 0 to 2 removes three items and leaves {4, 5}.
    EXPECT_TRUE(owner.removeSelection(QZAQffSelection("/glyf#0/Inner", 0, 2), 1, true));
    EXPECT_EQ(valuesOf(target.item(0)), (std::vector<int32_t>{4, 5}));
    // Growing at item 1 adds a copy of it, so {4, 5} becomes {4, 5, 5}.
    EXPECT_TRUE(owner.growSelection(QZAQffSelection("/glyf#1/Inner", 1), 1, true));
    EXPECT_EQ(valuesOf(target.item(1)), (std::vector<int32_t>{4, 5, 5}));
    EXPECT_TRUE(owner.copySelection(&clip, QZAQffSelection("/glyf#1/Inner", 0)));
    // Without a range, the paste appends: the copied 4 lands behind {4, 5}.
    EXPECT_TRUE(owner.pasteSelection(&clip, QZAQffSelection("/glyf#0/Inner"), 1, true));
    EXPECT_EQ(valuesOf(target.item(0)), (std::vector<int32_t>{4, 5, 4}));
    EXPECT_TRUE(owner.commitSelection(QZAQffSelection("/head"), 1, true));
    EXPECT_FALSE(QZAQffXNode().removeSelection(items, 1, true));

    // Storing the owner: only when changed or forced.
    EXPECT_FALSE(QZAQffXNode(source.file).storeOwner(false));
    // The target was edited above and is stored without force; the untouched source returned
    // false.
    EXPECT_TRUE(owner.storeOwner(false));
    source.file->setStatusWord(3);
    EXPECT_EQ(QZAQffXNode(source.file).ownerState(), 3u);
    EXPECT_TRUE(target.sink.got.isEmpty()) << qPrintable(target.sink.got.join('\n'));
}
