/*
 * Lets the cells of a node table be sized and edited according to the node behind them. sizeHint
 * and createEditor look the node up and hand it, with the delegate itself, to the shared value
 * editing functions. setEditorData and setModelData need no node, because they go by the kind of
 * editor that was created.
 */
#include "gui/nodetree/views/qzaqffnodedelegate.h"

#include "gui/nodetree/qzaqffnodemodel.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/views/qzaqffvalueediting.h"

namespace {

// The node of the cell; a null handle where the lookup fails or the cell
// belongs to another model.
void nodeOfCell(QZAQffXNode &out, const QModelIndex &index)
{
    // The cast gives null for an index of another model or without a model, and out then stays as
    // the caller constructed it. A failed lookup resets it explicitly, so nothing that cellNode
    // may have set remains.
    auto *model = qobject_cast<const QZAQffNodeModel *>(index.model());
    if (model && !model->cellNode(out, index))
        out.setNodePath(nullptr, nullptr);
}

}  // namespace

QZAQffNodeDelegate::QZAQffNodeDelegate(QObject *parent) : QItemDelegate(parent) {}

QZAQffNodeDelegate::~QZAQffNodeDelegate() = default;

QSize QZAQffNodeDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QZAQffXNode node;
    nodeOfCell(node, index);
    return valueSizeHint(this, node, option, index);
}

QWidget *QZAQffNodeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QZAQffXNode node;
    nodeOfCell(node, index);
    return createValueEditor(this, node, parent, option, index);
}

void QZAQffNodeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    setValueEditorData(this, editor, index);
}

void QZAQffNodeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    setValueModelData(this, editor, model, index);
}
