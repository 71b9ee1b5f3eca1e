// Typed child accessors: the three families with test classes of each shape.

#include <gtest/gtest.h>

#include <QPointer>

#include "nodetree_test_util.h"

namespace {

struct Record {
    int width = 0;
};

// A list whose name comes from its constructor, bound through setTableData.
class NamedList : public QZAQffList {
    Q_OBJECT
public:
    NamedList(Record *data, QZAQffNode *parent, unsigned rights)
        : QZAQffList(parent, "Widths", rights)
    {
        setTableData(data);
    }
    void setTableData(Record *data)
    {
        bound = data;
        ++binds;
        setItemCount(data ? 1 : 0);
    }
    Record *bound = nullptr;
    int binds = 0;
};

// A struct whose name is given, bound through setTableData.
class GivenStruct : public QZAQffStruct {
    Q_OBJECT
public:
    GivenStruct(Record *data, QZAQffNode *parent, const char *name, unsigned rights)
        : QZAQffStruct(parent, name, rights), bound(data)
    {
    }
    void setTableData(Record *data) { bound = data; }
    Record *bound;
};

// A node of another family with a setter of its own.
struct PlistItem {
    int kind;
};
class PlistNode : public QZAQffNode {
    Q_OBJECT
public:
    PlistNode(PlistItem *item, QZAQffNode *parent, const char *name, unsigned rights)
        : QZAQffNode(parent, name, rights), item(item)
    {
    }
    void setPlistItem(PlistItem *i) { item = i; }
    PlistItem *item;
};

}  // namespace

// The property-list family supplies its own binding.
void bindNodeData(PlistNode *node, PlistItem *item)
{
    node->setPlistItem(item);
}

TEST(Accessors, ChildAs)
{
    TestFile file;
    SteMember none{0, nullptr};
    auto *list = new IntList(&none, &file, "List");
    EXPECT_EQ(file.childAs<QZAQffValue>("List"), nullptr);
    EXPECT_EQ(file.childAs<QZAQffList>("List"), list);
    EXPECT_EQ(file.childAs<IntList>("List"), list);
    EXPECT_EQ(file.childAs<QZAQffList>("none"), nullptr);
    EXPECT_FALSE(file.isLoaded());  // looking up loads nothing
}

TEST(Accessors, EnsureChildFamilies)
{
    TestFile file;
    Record r1, r2;
    // Name from the constructor.
    NamedList *a = QZAQffNode::ensureChild<NamedList>(nullptr, &file);
    EXPECT_STREQ(a->name(), "Widths");
    EXPECT_EQ(a->bound, nullptr);
    EXPECT_EQ(QZAQffNode::ensureChild<NamedList>(a, &file), a);
    NamedList *b = QZAQffNode::ensureChildWithData<NamedList>(a, &file, &r1);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->bound, &r1);
    EXPECT_EQ(b->binds, 2);
    // Given name; another class held is replaced.
    QPointer<QZAQffNode> holder = new Holder(&file, "S");
    GivenStruct *s = QZAQffNode::ensureChildWithData<GivenStruct>(holder, &file, "S", &r2);
    EXPECT_TRUE(holder.isNull());
    EXPECT_EQ(file.childNode("S"), s);
    EXPECT_EQ(s->bound, &r2);
    EXPECT_EQ(QZAQffNode::ensureChild<GivenStruct>(s, &file, "S"), s);
    // The family's own setter.
    PlistItem item{3};
    PlistNode *p = QZAQffNode::ensureChildWithData<PlistNode>(nullptr, &file, "P", &item);
    EXPECT_EQ(p->item, &item);

    // During the parent's update a replacement takes the old child's name;
    // what is not kept goes.
    QPointer<QZAQffNode> widths = a;
    file.beginChildUpdate();
    QZAQffNode *replacement = QZAQffNode::ensureChild<PlistNode>(s, &file, "S");
    file.keepChild(p);
    file.endChildUpdate();
    EXPECT_TRUE(widths.isNull());
    EXPECT_EQ(file.childNode("S"), replacement);
    QStringList names;
    for (QZAQffNode *c : file.childNodes(2))
        names << c->name();
    EXPECT_EQ(names, QStringList({"S", "P"}));
}

TEST(Accessors, ValueAccessors)
{
    RecordingSink sink;
    TestFile file;
    auto *head = new Holder(&file, "head");
    QZAQffValue *t = head->setChildText("name", "abc", 1);
    EXPECT_EQ(t->valueType(), 1);
    EXPECT_TRUE(t->isReadOnly());
    QZAQffValue *n = head->setChildInt("n", 10, 300, true, 3);
    EXPECT_EQ(n->text(), "0x012c");
    // An existing child takes the new type before its value.
    EXPECT_EQ(head->setChildInt("n", 3, 100, false, 1), n);
    EXPECT_EQ(n->valueType(), 3);
    EXPECT_EQ(n->text(), "100");
    EXPECT_TRUE(n->isReadOnly());
    // Text on an integer child is read by its type; type and rights stay.
    EXPECT_EQ(head->setChildText("n", "0x10", 3), n);
    EXPECT_EQ(n->toInt(), 16);
    EXPECT_EQ(n->valueType(), 3);
    EXPECT_TRUE(n->isReadOnly());
    QZAQffValue *d = head->setChildDouble("d", 19, 2.5, 3);
    EXPECT_EQ(d->text(), "2.5");
    EXPECT_EQ(head->setChildDouble("d", 18, 0.25, 3), d);
    EXPECT_EQ(d->valueType(), 18);
    QZAQffValue *tag = head->setChildFixedString("tag", 4, "head", 3);
    EXPECT_EQ(tag->valueType(), 2);
    EXPECT_EQ(tag->maxLength(), 4);
    EXPECT_EQ(tag->text(), "'head'");
    EXPECT_EQ(head->setChildFixedString("tag", 2, "xy", 3), tag);
    EXPECT_EQ(tag->text(), "'xy'");
    // A child of another class under the name: a value is made beside it.
    new Holder(head, "h");
    QZAQffValue *v = head->setChildInt("h", 10, 1, false, 3);
    EXPECT_EQ(head->childNode("h"), v);
    EXPECT_TRUE(sink.got.isEmpty());
}

// A struct that fills one value accessor per field, leaving out a field its
// record version lacks.
TEST(Accessors, StructDropsAFieldItsDataLacks)
{
    struct Header : Holder {
        using Holder::Holder;
        bool hasOptional = true;
        void createChildNodes() override
        {
            beginChildUpdate();
            setChildInt("version", 10, 1, true, 2);
            if (hasOptional)
                setChildInt("optional", 13, 5, false, 2);
            setChildInt("flags", 10, 3, true, 2);
            endChildUpdate();
        }
    };
    TestFile file;
    Header h(&file, "h");
    EXPECT_EQ(h.childCount(), 3);
    QPointer<QZAQffNode> version = h.childNode("version");
    QPointer<QZAQffNode> optional = h.childNode("optional");
    h.hasOptional = false;
    h.createChildNodes();
    EXPECT_TRUE(optional.isNull());
    EXPECT_EQ(h.childNode("version"), version.data());
    QStringList names;
    for (QZAQffNode *c : h.childNodes(2))
        names << c->name();
    EXPECT_EQ(names, QStringList({"version", "flags"}));
}

#include "accessor_test.moc"
