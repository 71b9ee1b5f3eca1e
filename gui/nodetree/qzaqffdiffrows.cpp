#include "gui/nodetree/qzaqffdiffrows.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/qzaqvaluekey.h"

void QZAQffDiffRows::clear()
{
    m_rows.clear();
}

void QZAQffDiffRows::build(const std::vector<QZAQffXNode> &nodes)
{
    m_rows.clear();
    m_keyNames.clear();
    if (nodes.empty())
        return;
    // Resolving a handle only fills its cache; the walk works on copies.
    QZAQffXNode first(nodes.front());
    for (const std::string &name : first.keyNames())
        m_keyNames.emplace_back(name);
    if (m_keyNames.empty())
        return;

    // Every item of every list with its key tuple, in walk order: the keys
    // of entry e are keys[e.key .. e.key + width).
    struct Entry {
        size_t key;
        int node;
        int item;
    };
    const size_t width = m_keyNames.size();
    const size_t columns = nodes.size();
    std::vector<QZAQValueKey> keys;
    std::vector<Entry> entries;
    std::vector<QString> listNames(columns);
    bool anyKey = false;
    for (size_t f = 0; f < columns; ++f) {
        QZAQffXNode handle(nodes[f]);
        QZAQffList *list = handle.list();
        if (!list)
            continue;
        listNames[f] = handle.fileName() + QString::fromUtf8(handle.pathString());
        keys.reserve(keys.size() + list->itemCount() * width);
        entries.reserve(entries.size() + list->itemCount());
        for (unsigned n = 0; list->selectItem(n); ++n) {
            entries.push_back({keys.size(), static_cast<int>(f), static_cast<int>(n)});
            for (size_t k = 0; k < width; ++k) {
                QZAQffNode *field = list->findNode(m_keyNames[k].c_str(), 3);
                keys.emplace_back(qobject_cast<QZAQffValue *>(field));
                if (keys.back().kind() != 0)
                    anyKey = true;
            }
        }
        list->clearCurrentItem();
    }

    // Equal tuples side by side, each run in walk order.
    auto less = [&keys, width](const Entry &a, const Entry &b) {
        for (size_t k = 0; k < width; ++k) {
            const QZAQValueKey &x = keys[a.key + k], &y = keys[b.key + k];
            if (x < y)
                return true;
            if (y < x)
                return false;
        }
        return false;
    };
    std::stable_sort(entries.begin(), entries.end(), less);

    // One row per tuple; the first item of a list with the tuple keeps it,
    // a later one is a duplicate.
    struct Duplicate {
        int node;
        int item;
        int kept;
    };
    std::vector<Duplicate> duplicates;
    for (size_t e = 0; e < entries.size();) {
        std::vector<int> row(columns, -1);
        size_t end = e;
        for (; end < entries.size() && !less(entries[e], entries[end]); ++end) {
            const Entry &entry = entries[end];
            int &slot = row[static_cast<size_t>(entry.node)];
            if (slot == -1)
                slot = entry.item;
            else
                duplicates.push_back({entry.node, entry.item, slot});
        }
        m_rows.push_back(std::move(row));
        e = end;
    }

    // The warnings in walk order.
    std::sort(duplicates.begin(), duplicates.end(), [](const Duplicate &a, const Duplicate &b) {
        return a.node != b.node ? a.node < b.node : a.item < b.item;
    });
    for (const Duplicate &d : duplicates)
        QZAQMessageSink::message(
            QCoreApplication::translate(
                "QZAQffDiffRows",
                "[WARNING] Multiple entries in list node \"%1\", #%2 same as #%3, using #%4.")
                .arg(listNames[static_cast<size_t>(d.node)], QString::number(d.item),
                     QString::number(d.kept), QString::number(d.kept)),
            true);
    if (!anyKey)
        m_rows.clear();
}

int QZAQffDiffRows::itemAt(int row, int node) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return -1;
    const std::vector<int> &entries = m_rows[static_cast<size_t>(row)];
    if (node < 0 || static_cast<size_t>(node) >= entries.size())
        return -1;
    return entries[static_cast<size_t>(node)];
}

int QZAQffDiffRows::rowOf(int item, int node) const
{
    if (node < 0)
        return -1;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const std::vector<int> &entries = m_rows[r];
        if (static_cast<size_t>(node) < entries.size() && entries[static_cast<size_t>(node)] == item)
            return static_cast<int>(r);
    }
    return -1;
}

int QZAQffDiffRows::keyColumn(const char *name) const
{
    const size_t count = m_keyNames.size();
    if (!name)
        return static_cast<int>(count);
    for (size_t k = 0; k < count; ++k)
        if (std::strcmp(m_keyNames[k].c_str(), name) == 0)
            return static_cast<int>(k);
    return static_cast<int>(count);
}

bool QZAQffDiffRows::isKeyName(const char *name) const
{
    return keyColumn(name) < static_cast<int>(m_keyNames.size());
}
