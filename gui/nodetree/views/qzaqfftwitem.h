#pragma once
// An item of a tree widget that shows one node of a font-file tree and,
// below it, items for the node's named children, down to lists and structs
// (their items and fields are for the table editors). An item knows its node
// by path, never by pointer. setNode brings the item subtree into line with
// the node subtree: items of surviving nodes are kept, with the expansion of
// their subtrees and the selection, and put into node order; new nodes get
// new, expanded items; the items of nodes that are gone are deleted. When the selected
// item goes, its nearest surviving ancestor is selected and the view reports
// it; otherwise the update reports no selection change.

#include <QByteArray>
#include <QList>
#include <QTreeWidgetItem>

#include "gui/nodetree/qzaqff.h"

class QTreeWidget;
class QZAQffNode;

class QZAQffTWItem : public QTreeWidgetItem, public QZAQff {
public:
    // A top-level item of the view, filled from the node and expanded.
    QZAQffTWItem(QTreeWidget *view, QZAQffNode *node);
    // A child item appended to parent, filled from the node and expanded.
    QZAQffTWItem(QZAQffTWItem *parent, QZAQffNode *node);
    ~QZAQffTWItem() override;

    const QByteArray &nodePath() const { return m_nodePath; }

    void setNode(QZAQffNode *node);
    QList<QTreeWidgetItem *> childItems() const;
    QZAQffTWItem *findChildItem(const char *path) const;
    // Deletes the items; then selects the parent of the deleted item that
    // held the selected item, or else the selected item again. Returns the
    // item selected.
    QTreeWidgetItem *deleteItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *selected);
    void selectOnly(QTreeWidgetItem *item);
    QTreeWidgetItem *firstSelectedItem() const;

private:
    // One level of setNode; selected is the item to select at the end,
    // shared by all levels.
    void updateLevel(QZAQffNode *node, QTreeWidgetItem *&selected);
    // Moves a child item to the position, keeping the expansion of its
    // subtree.
    void moveChild(QTreeWidgetItem *item, int position);
    // Deletes the items; selected moves up to the nearest survivor.
    static void removeItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *&selected);

    QByteArray m_nodePath;
};
