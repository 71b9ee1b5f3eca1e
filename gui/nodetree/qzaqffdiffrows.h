#pragma once
// The pairing of list items across the compared nodes of the difference
// tool. The first compared node names the key fields (its keyNames); the
// items of every compared list are paired by the tuple of their key values,
// so that one row holds, per compared node, the index of its item with that
// key, or -1 where the node has none. Rows stand in ascending key order.
// Without key fields, or when no item of any list has a key value, the table
// is empty and views pair the items by position.

#include <string>
#include <vector>

#include "gui/nodetree/qzaqffpath.h"

class QZAQffXNode;

class QZAQffDiffRows {
public:
    QZAQffDiffRows() = default;
    ~QZAQffDiffRows() = default;

    // Rebuilds the table from the compared nodes. The walk over each list
    // leaves it without a current item. An item whose key another item of
    // the same list already has is reported and left out.
    void build(const std::vector<QZAQffXNode> &nodes);
    void clear();

    bool isEmpty() const { return m_rows.empty(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The item index of a compared node in a row; -1 where the node has no
    // item, and for a row or node outside the table.
    int itemAt(int row, int node) const;
    // The first row whose entry for the node is the item; -1 when none.
    int rowOf(int item, int node) const;
    // The position of a key field name; the number of key names when the
    // name is none of them.
    int keyColumn(const char *name) const;
    bool isKeyName(const char *name) const;
    const std::vector<QZAQffPath> &keyNames() const { return m_keyNames; }

private:
    std::vector<std::vector<int>> m_rows;
    std::vector<QZAQffPath> m_keyNames;
};
