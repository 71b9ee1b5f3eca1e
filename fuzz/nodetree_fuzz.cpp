// Fuzz target of the node tree's text and array readers: index-range
// selections from text and from a flat array, the value validator's readers
// for every type, value nodes set from text, the path helpers, and node
// lookups by path on a small tree with lists.
#include "util/util.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffpath.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/qzaqvalidator.h"
#include "gui/nodetree/zaqselection.h"

namespace {

// Drops the messages: bad input is expected here.
class QuietSink : public QZAQMessageSink {
public:
    void dispatchMessage(const QString &, bool) override {}
    void setMessageLevel(int) override {}
};

class Keeper : public QZAQffNode {
public:
    Keeper(QZAQffNode *parent, const char *name) : QZAQffNode(parent, name, 0)
    {
        if (!parent)
            setRootToSelf();
    }
    void createChildNodes() override
    {
        const QList<QZAQffNode *> children = childNodes(4);
        beginChildUpdate();
        for (QZAQffNode *c : children)
            keepChild(c);
        endChildUpdate();
    }
};

// A list of the numbers of a bare member pair, one field "v".
class Numbers : public QZAQffList {
public:
    Numbers(SteMember *data, QZAQffNode *parent, const char *name)
        : QZAQffList(parent, name, 0), m_data(data)
    {
        m_field = new QZAQffValue(this, 13, 0, false, "v", 0);
        new Keeper(this, "sub");
        setItemCount(static_cast<unsigned>(data->count));
    }
    bool loadItem(unsigned index) override
    {
        if (index >= m_data->count)
            return false;
        m_field->setInt(static_cast<int32_t *>(m_data->data)[index]);
        return true;
    }
    void storeCurrentItem() override
    {
        static_cast<int32_t *>(m_data->data)[currentItem()] = m_field->toInt();
    }

private:
    SteMember *m_data;
    QZAQffValue *m_field;
};

struct Tree {
    Tree()
    {
        numbers.count = 5;
        numbers.data = std::calloc(5, sizeof(int32_t));
        QZAQMessageSink::install(&sink);
        root = new Keeper(nullptr, nullptr);
        auto *a = new Keeper(root, "a");
        new Keeper(a, "b");
        list = new Numbers(&numbers, a, "L");
        value = new QZAQffValue(root, 13, 0, false, "val", 0);
    }
    QuietSink sink;
    SteMember numbers{0, nullptr};
    Keeper *root;
    Numbers *list;
    QZAQffValue *value;
};

Tree &tree()
{
    static Tree *t = new Tree;  // lives for the whole run
    return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    Tree &t = tree();
    const std::string text(reinterpret_cast<const char *>(bytes), size);
    const char *ctext = text.c_str();  // up to the first zero byte
    const QString qtext = QString::fromLatin1(text.data(), static_cast<int>(size));

    // Selections.
    ZAQIndexSelection s;
    s.fromString(ctext);
    s.toString(-1);
    s.toString(2);
    s.indexAt(s.count() / 2);
    ZAQIndexSelection a;
    a.fromArray(bytes, size);
    (void)(a | s).count();
    (void)(a & s).count();
    a.select(size ? bytes[0] * 1000u : 0u, size > 1 ? bytes[1] % 5 : 0);
    size_t need = 0;
    a.toArray(nullptr, &need);

    // The validator's readers for every type, two display modes.
    for (int type = 1; type <= 19; ++type) {
        for (int mode : {1, 2 | 0x10}) {
            QZAQValidator v(nullptr, type, mode, size % 8);
            bool ok = false;
            const int n = v.toInt(qtext, &ok);
            v.toDouble(qtext, &ok);
            v.isNumber(qtext);
            v.intToString(n);
            v.charsToString(ctext);
            QString copy = qtext;
            int pos = 0;
            v.validate(copy, pos);
        }
    }

    // A value node of the type of the first byte, set from the text.
    t.value->setValueType(size ? bytes[0] % 21 : 13);
    t.value->setText(qtext);
    t.value->text();

    // The path helpers and a lookup by path.
    std::string name;
    unsigned index = 0;
    for (const char *p = ctext; p;)
        p = QZAQff::nextPathComponent(p, name, index);
    QZAQff::pathIndex(ctext, size ? static_cast<int8_t>(bytes[0]) % 4 : 0);
    QZAQff::pathsMatch(ctext, "/a/L#1/v");
    QZAQff::samePathBase(ctext, "/a/L#1");
    QZAQff::parentPath(ctext, true);
    QZAQff::strippedPath(ctext, true);
    (void)(QZAQffPath(ctext) + 3);
    t.root->findNode(ctext, 3);
    t.root->valueText(ctext, nullptr, 3);
    t.list->clearCurrentItem();
    return 0;
}
