#include "gui/nodetree/views/qzaqfftwitem.h"

#include <QTreeWidget>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffstruct.h"

QZAQffTWItem::QZAQffTWItem(QTreeWidget *view, QZAQffNode *node) : QTreeWidgetItem(view, Type)
{
    setNode(node);
    setExpanded(true);
}

QZAQffTWItem::QZAQffTWItem(QZAQffTWItem *parent, QZAQffNode *node) : QTreeWidgetItem(parent, Type)
{
    setNode(node);
    setExpanded(true);
}

QZAQffTWItem::~QZAQffTWItem() = default;

QList<QTreeWidgetItem *> QZAQffTWItem::childItems() const
{
    QList<QTreeWidgetItem *> items;
    items.reserve(childCount());
    for (int i = 0; i < childCount(); ++i)
        items << child(i);
    return items;
}

QZAQffTWItem *QZAQffTWItem::findChildItem(const char *path) const
{
    if (!path)
        return nullptr;
    for (int i = 0; i < childCount(); ++i) {
        auto *item = dynamic_cast<QZAQffTWItem *>(child(i));
        if (item && item->m_nodePath == path)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *QZAQffTWItem::firstSelectedItem() const
{
    QTreeWidget *view = treeWidget();
    if (!view)
        return nullptr;
    const QList<QTreeWidgetItem *> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void QZAQffTWItem::selectOnly(QTreeWidgetItem *item)
{
    QTreeWidget *view = treeWidget();
    if (!view)
        return;
    view->clearSelection();
    if (item)
        item->setSelected(true);
}

void QZAQffTWItem::removeItems(const QList<QTreeWidgetItem *> &items, QTreeWidgetItem *&selected)
{
    for (QTreeWidgetItem *item : items) {
        // The selected item, or an item above it, goes: its parent is the
        // nearest item that stays.
        for (QTreeWidgetItem *a = selected; a; a = a->parent()) {
            if (a == item) {
                selected = item->parent();
                break;
            }
        }
        delete item;
    }
}

QTreeWidgetItem *QZAQffTWItem::deleteItems(const QList<QTreeWidgetItem *> &items,
                                           QTreeWidgetItem *selected)
{
    removeItems(items, selected);
    if (selected)
        selectOnly(selected);
    return selected;
}

void QZAQffTWItem::setNode(QZAQffNode *node)
{
    QTreeWidget *view = treeWidget();
    QTreeWidgetItem *previous = firstSelectedItem();
    bool wasBlocked = false;
    if (previous) {
        wasBlocked = view->blockSignals(true);
        view->clearSelection();
    }
    QTreeWidgetItem *selected = previous;
    updateLevel(node, selected);
    if (!previous)
        return;
    // The item selected before the update, or its nearest surviving
    // ancestor: the view reports a change only when that is another item.
    view->clearSelection();
    if (selected == previous && selected)
        selected->setSelected(true);
    view->blockSignals(wasBlocked);
    if (selected != previous)
        selectOnly(selected);
}

namespace {

// The expansion of an item and of every item below it.
void noteExpansion(QTreeWidgetItem *item, QList<QPair<QTreeWidgetItem *, bool>> &states)
{
    states.append({item, item->isExpanded()});
    for (int i = 0; i < item->childCount(); ++i)
        noteExpansion(item->child(i), states);
}

}  // namespace

void QZAQffTWItem::moveChild(QTreeWidgetItem *item, int position)
{
    // Taking an item out of the view forgets the expansion of its subtree
    // and its selection: the expansion is put back, the selection is
    // restored at the end of the update.
    QList<QPair<QTreeWidgetItem *, bool>> states;
    noteExpansion(item, states);
    takeChild(indexOfChild(item));
    if (QTreeWidget *view = treeWidget())
        view->clearSelection();
    insertChild(position, item);
    for (const auto &state : states)
        state.first->setExpanded(state.second);
}

void QZAQffTWItem::updateLevel(QZAQffNode *node, QTreeWidgetItem *&selected)
{
    if (auto *list = qobject_cast<QZAQffList *>(node))
        list->clearCurrentItem();
    m_nodePath = node ? node->nodePath() : QByteArray();
    setText(0, nodeName(node));

    // The items of the child nodes come first, in node order; what is left
    // behind them goes.
    int position = 0;
    if (node && !qobject_cast<QZAQffList *>(node) && !qobject_cast<QZAQffStruct *>(node)) {
        for (QZAQffNode *child : node->childNodes(3)) {
            if (auto *list = qobject_cast<QZAQffList *>(child))
                list->clearCurrentItem();
            const char *name = child->name();
            if (!name || !*name)
                continue;
            QZAQffTWItem *item = findChildItem(child->nodePath().constData());
            if (item) {
                if (indexOfChild(item) != position)
                    moveChild(item, position);
                item->updateLevel(child, selected);
            } else {
                item = new QZAQffTWItem(this, child);
                if (indexOfChild(item) != position)
                    moveChild(item, position);
            }
            ++position;
        }
    }
    QList<QTreeWidgetItem *> leftover;
    for (int i = position; i < childCount(); ++i)
        leftover << child(i);
    removeItems(leftover, selected);
}
