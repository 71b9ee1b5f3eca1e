// links: gui_nodetree
// The node tree's hot paths: an absolute path through two lists resolved from
// the root (loading and selecting items on the way), the path of a field
// after its list switched items, and a walk over all items of a 65536-item
// list.
#include "util/util.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffvalue.h"

namespace {

// Numbers in a bare member pair; one field "Value".
class Numbers : public QZAQffList {
public:
    Numbers(SteMember *data, QZAQffNode *parent, const char *name)
        : QZAQffList(parent, name, 0)
    {
        field = new QZAQffValue(this, 13, 0, false, "Value", 0);
        bind(data);
    }
    // Points the list at another number array while keeping the same field node; a null pointer
    // leaves a list of zero items. The array is borrowed, not owned.
    void bind(SteMember *d)
    {
        data = d;
        setItemCount(d ? static_cast<unsigned>(d->count) : 0);
    }
    bool loadItem(unsigned i) override
    {
        // The null test covers the time before the first bind, when data has no array behind it.
        if (!data || i >= data->count)
            return false;
        field->setInt(static_cast<int32_t *>(data->data)[i]);
        return true;
    }
    void storeCurrentItem() override
    {
        static_cast<int32_t *>(data->data)[currentItem()] = field->toInt();
    }
    SteMember *data = nullptr;
    QZAQffValue *field;
};

// Items that each hold numbers, shown through one inner list.
class Outer : public QZAQffList {
public:
    // Inner starts unbound and therefore empty; it gets its numbers when loadItem selects an outer
    // item.
    Outer(std::vector<SteMember> *items, QZAQffNode *parent, const char *name)
        : QZAQffList(parent, name, 0), items(items)
    {
        inner = new Numbers(nullptr, this, "Inner");
        setItemCount(static_cast<unsigned>(items->size()));
    }
    bool loadItem(unsigned i) override
    {
        if (i >= items->size())
            return false;
        // One inner list serves all outer items and is rebound here. It keeps the address of a
        // vector element, so the vector must not grow while the tree is in use.
        inner->bind(&(*items)[i]);
        return true;
    }
    // The inner list writes straight into the array of the bound item, so passing the store on to
    // it is all that is needed.
    void storeCurrentItem() override { inner->storeIfLoaded(); }
    std::vector<SteMember> *items;
    Numbers *inner;
};

// Entry i holds the value i. For n = 0 one element is still allocated, because calloc may return
// null for a size of zero. The caller frees data.
SteMember makeNumbers(size_t n)
{
    SteMember m{n, std::calloc(n ? n : 1, sizeof(int32_t))};
    for (size_t i = 0; i < n; ++i)
        static_cast<int32_t *>(m.data)[i] = static_cast<int32_t>(i);
    return m;
}

// Owns the number arrays and the tree /glyf/Outer/Inner/Value above them. The items are filled
// before Outer is made, since its constructor takes the item count and the vector must stay put
// afterwards.
struct Fixture {
    explicit Fixture(size_t outerItems, size_t innerItems)
    {
        for (size_t i = 0; i < outerItems; ++i)
            items.push_back(makeNumbers(innerItems));
        root = new Root;
        auto *table = new Root(root, "glyf");  // a plain holder below the root
        outer = new Outer(&items, table, "Outer");
    }
    ~Fixture()
    {
        // The tree goes first, because its lists still point into the arrays freed below.
        delete root;
        for (SteMember &m : items)
            std::free(m.data);
    }
    std::vector<SteMember> items;
    QZAQffNode *root;
    Outer *outer;

private:
    // A holder constructor for the table node.
    struct Root : QZAQffNode {
        Root() : QZAQffNode(nullptr, nullptr, 3) { setRootToSelf(); }
        Root(QZAQffNode *parent, const char *name) : QZAQffNode(parent, name, 0) {}
        void createChildNodes() override
        {
            // The children were attached by their constructors, so an update has nothing to
            // create: it takes the present list and keeps each node in it.
            const QList<QZAQffNode *> children = childNodes(4);
            beginChildUpdate();
            for (QZAQffNode *c : children)
                keepChild(c);
            endChildUpdate();
        }
    };
};

void BM_FindNodeThroughTwoLists(benchmark::State &state)
{
    Fixture f(64, 64);
    const bool switching = state.range(0) != 0;
    std::vector<std::string> paths;
    // With switching, k = 1 gives /glyf/Outer#7/Inner#13/Value and k = 10 wraps to Outer#6 and
    // Inner#2, so successive lookups change both items. Without it, all 16 paths are the same.
    for (int k = 0; k < 16; ++k)
        paths.push_back("/glyf/Outer#" + std::to_string(switching ? (k * 7) % 64 : 5) + "/Inner#" +
                        std::to_string(switching ? (k * 13) % 64 : 9) + "/Value");
    size_t k = 0;
    for (auto _ : state) {
        QZAQffNode *n = f.root->findNode(paths[k++ % paths.size()].c_str(), 3);
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(switching ? "items switch each time" : "the same items");
}
BENCHMARK(BM_FindNodeThroughTwoLists)->Arg(0)->Arg(1);

void BM_FieldPathAfterItemSwitch(benchmark::State &state)
{
    Fixture f(1, 1024);
    // Binds the inner list to its 1024 numbers; before this it has no items to select.
    f.outer->selectItem(0);
    Numbers *list = f.outer->inner;
    unsigned i = 0;
    for (auto _ : state) {
        // The item changes before the path is asked for, so a path kept from the previous item
        // cannot serve.
        list->selectItem(i++ % 1024);
        benchmark::DoNotOptimize(list->field->nodePath().constData());
    }
}
BENCHMARK(BM_FieldPathAfterItemSwitch);

void BM_WalkAllItems(benchmark::State &state)
{
    Fixture f(1, 65536);
    f.outer->selectItem(0);
    Numbers *list = f.outer->inner;
    for (auto _ : state) {
        int64_t sum = 0;
        // The values 0 to 65535 add up to 2147450880, close to the limit of a 32-bit integer; the
        // sum is kept in 64 bits.
        for (bool ok = list->firstItem(); ok; ok = list->nextItem())
            sum += list->field->toInt();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_WalkAllItems)->Unit(benchmark::kMillisecond);

}  // namespace
