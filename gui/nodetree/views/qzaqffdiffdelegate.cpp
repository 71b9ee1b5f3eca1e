#include "gui/nodetree/views/qzaqffdiffdelegate.h"

#include "gui/nodetree/qzaqffdiffmodel.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/views/qzaqffvalueediting.h"

namespace {

// The node of the cell; a null handle for a cell of another model.
void nodeOfCell(QZAQffXNode &out, const QModelIndex &index)
{
    if (auto *model = qobject_cast<const QZAQffDiffModel *>(index.model()))
        model->nodeAt(out, index);
}

}  // namespace

QZAQffDiffDelegate::QZAQffDiffDelegate(QObject *parent) : QItemDelegate(parent) {}

QZAQffDiffDelegate::~QZAQffDiffDelegate() = default;

QSize QZAQffDiffDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QZAQffXNode node;
    nodeOfCell(node, index);
    return valueSizeHint(this, node, option, index);
}

QWidget *QZAQffDiffDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QZAQffXNode node;
    nodeOfCell(node, index);
    return createValueEditor(this, node, parent, option, index);
}

void QZAQffDiffDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    setValueEditorData(this, editor, index);
}

void QZAQffDiffDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    setValueModelData(this, editor, model, index);
}
