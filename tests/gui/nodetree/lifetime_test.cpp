// Lifetimes under deletion: deep trees, handles on nodes that go during
// updates and deletions, and large lists. Run under AddressSanitizer, these
// tests show any access to freed nodes or entries, and any leak.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "gui/nodetree/qzaqffxnode.h"
#include "nodetree_test_util.h"

namespace {

// A node that rebuilds its children from a list of names and, on request,
// deletes a sibling while it updates.
class Rebuilder : public QZAQffNode {
    Q_OBJECT
public:
    Rebuilder(QZAQffNode *parent, const char *name) : QZAQffNode(parent, name, 0) {}
    std::vector<std::string> names;
    QZAQffNode *deleteDuringUpdate = nullptr;
    void createChildNodes() override
    {
        beginChildUpdate();
        if (deleteDuringUpdate) {
            delete deleteDuringUpdate;
            deleteDuringUpdate = nullptr;
        }
        for (const std::string &n : names) {
            if (QZAQffNode *c = childAs<Rebuilder>(n.c_str()))
                keepChild(c);
            else
                new Rebuilder(this, n.c_str());
        }
        endChildUpdate();
    }
};

}  // namespace

TEST(Lifetime, DeepTreeWithHandlesAtEveryLevel)
{
    auto *file = new TestFile;
    QZAQffNode *node = file;
    std::vector<std::unique_ptr<QZAQffXNode>> handles;
    for (int depth = 0; depth < 400; ++depth) {
        node = new Holder(node, "n");
        handles.emplace_back(new QZAQffXNode(node));
    }
    EXPECT_EQ(node->depth(), 400);
    EXPECT_EQ(handles.back()->node(), node);
    EXPECT_EQ(handles.back()->pathString().size(), 800);
    // A reload of the top keeps every node; the paths below are checked again.
    file->createChildNodes();
    EXPECT_EQ(handles.back()->node(), node);
    // Deleting a middle node takes its subtree; handles below see nothing.
    delete handles[200]->node();
    EXPECT_EQ(handles[199]->node()->childCount(), 0);
    for (size_t i = 200; i < handles.size(); ++i)
        EXPECT_EQ(handles[i]->node(), nullptr);
    delete file;
    for (const auto &h : handles)
        EXPECT_TRUE(h->isNull());
}

TEST(Lifetime, DeletionsDuringUpdates)
{
    TestFile file;
    auto *top = new Rebuilder(&file, "top");
    top->names = {"a", "b", "c"};
    top->loadChildNodes();
    auto *b = static_cast<Rebuilder *>(top->childNode("b"));
    b->names = {"x", "y"};
    b->loadChildNodes();
    QZAQffXNode onY(b->childNode("y"));
    QZAQffXNode onB(b);
    EXPECT_EQ(onY.node(), b->childNode("y"));

    // b goes during the update that still lists it: a new b takes its name.
    top->deleteDuringUpdate = b;
    top->createChildNodes();
    EXPECT_EQ(top->childCount(), 3);
    EXPECT_NE(top->childNode("b"), nullptr);
    EXPECT_EQ(onY.node(), nullptr);           // the new b has no children yet
    EXPECT_EQ(onB.node(), top->childNode("b"));

    // c goes during an update that drops it anyway.
    top->names = {"a"};
    top->deleteDuringUpdate = top->childNode("c");
    top->createChildNodes();
    EXPECT_EQ(top->childCount(), 1);
    EXPECT_EQ(onB.node(), nullptr);

    // The updating node itself dies in the middle of its own update.
    auto *doomed = new Rebuilder(&file, "doomed");
    doomed->names = {"p", "q"};
    doomed->loadChildNodes();
    doomed->beginChildUpdate();
    EXPECT_EQ(messagesOf([&] { delete doomed; }),
              "[zaqnode error] doomed : update not finished.\n"
              "[zaqnode error] doomed : destructor called within update.\n");
    EXPECT_EQ(file.childNode("doomed"), nullptr);
}

TEST(Lifetime, HandlesOnListItemsWhileTheListGoes)
{
    RecordingSink sink;
    auto *file = new TestFile;
    SteMember outerData{2, std::calloc(2, sizeof(SteMember))};
    setValues(&static_cast<SteMember *>(outerData.data)[0], {1, 2});
    setValues(&static_cast<SteMember *>(outerData.data)[1], {3});
    auto *outer = new OuterList(&outerData, file, "Outer");
    QZAQffXNode a, b, c;
    a.setNode(file, "/Outer#0/Inner#1/Value");
    b.setNode(file, "/Outer#1/Inner#0/Value");
    c.setNode(file, "/Outer#1/Size");
    EXPECT_EQ(a.valueText(), "2");
    EXPECT_EQ(b.valueText(), "3");
    EXPECT_EQ(c.valueText(), "1");
    // Both handles cache the same field node; each finds its own item.
    EXPECT_EQ(a.valueText(), "2");
    // A handle deleted while its node sends a signal.
    auto *d = new QZAQffXNode;
    d->setNode(file, "/Outer#1/Inner");
    ASSERT_EQ(d->node(), outer->inner);
    QObject::connect(outer->inner, &QZAQffNode::nodePathChanged, [&d] {
        delete d;
        d = nullptr;
    });
    outer->selectItem(0);
    EXPECT_EQ(d, nullptr);
    delete outer;
    EXPECT_EQ(a.valueText(), "none");
    EXPECT_EQ(b.node(), nullptr);
    delete file;
    EXPECT_TRUE(c.isNull());
    freeOuter(&outerData);
}

TEST(Lifetime, WalkOverALargeList)
{
    std::vector<int32_t> values(65536);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int32_t>(i);
    TestFile file;
    SteMember numbers{0, nullptr};
    setValues(&numbers, values);
    auto *list = new IntList(&numbers, &file, "List");
    QZAQffXNode field;
    field.setNode(&file, "/List#65535/Value");
    EXPECT_EQ(field.valueText(), "65535");
    int64_t sum = 0;
    for (bool ok = list->firstItem(); ok; ok = list->nextItem())
        sum += list->field->toInt();
    EXPECT_EQ(sum, int64_t(65535) * 65536 / 2);
    EXPECT_EQ(field.valueText(), "65535");  // found again after the walk
    QZAQffSelection all("/List", 0, 65535);
    EXPECT_EQ(all.range().count(), 65536u);
    EXPECT_TRUE(file.removeSelection(all, 1, true));
    EXPECT_EQ(list->itemCount(), 0u);
    EXPECT_EQ(field.valueText(), "none");
    freeValues(&numbers);
}

#include "lifetime_test.moc"
