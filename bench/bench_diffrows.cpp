// links: gui_nodetree
// Pairing the items of two keyed lists of 65536 items each (the difference
// tool's rows): the same keys in another order in the second list, plus
// the same with half of the keys missing from the second list.
#include "util/util.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/nodetree/qzaqffdiffrows.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"

namespace {

// Numbers in a vector, keyed by their one field "Value".
class KeyedNumbers : public QZAQffList {
public:
    KeyedNumbers(std::vector<int32_t> *data, QZAQffNode *parent, const char *name)
        : QZAQffList(parent, name, 0), data(data)
    {
        addColumnName("Value");
        field = new QZAQffValue(this, 13, 0, false, "Value", 0);
        setItemCount(static_cast<unsigned>(data->size()));
    }
    std::vector<std::string> keyNames() const override { return {"Value"}; }
    bool loadItem(unsigned i) override
    {
        if (i >= data->size())
            return false;
        field->setInt((*data)[i]);
        return true;
    }
    void storeCurrentItem() override { (*data)[currentItem()] = field->toInt(); }
    std::vector<int32_t> *data;
    QZAQffValue *field;
};

// The root of a tree of one list.
struct Root : QZAQffNode {
    Root() : QZAQffNode(nullptr, nullptr, 3) { setRootToSelf(); }
    void createChildNodes() override
    {
        const QList<QZAQffNode *> children = childNodes(4);
        beginChildUpdate();
        for (QZAQffNode *c : children)
            keepChild(c);
        endChildUpdate();
    }
};

void BM_DiffRowsBuild(benchmark::State &state)
{
    const int n = 65536;
    const int step = static_cast<int>(state.range(0));
    std::vector<int32_t> a(n), b;
    for (int i = 0; i < n; ++i)
        a[static_cast<size_t>(i)] = i;
    // The second list: the keys in another order (every step-th key).
    for (int i = 0; i < n; i += step)
        b.push_back(static_cast<int32_t>((static_cast<int64_t>(i) * 40503) % n));
    Root rootA, rootB;
    new KeyedNumbers(&a, &rootA, "tab");
    new KeyedNumbers(&b, &rootB, "tab");
    QZAQffXNode ha, hb;
    ha.setNode(&rootA, "/tab");
    hb.setNode(&rootB, "/tab");
    const std::vector<QZAQffXNode> nodes = {ha, hb};
    QZAQffDiffRows rows;
    for (auto _ : state) {
        rows.build(nodes);
        benchmark::DoNotOptimize(rows.rowCount());
    }
    state.SetLabel(step == 1 ? "all keys in both" : "half of the keys in the second");
}
BENCHMARK(BM_DiffRowsBuild)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
