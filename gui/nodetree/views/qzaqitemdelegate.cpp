/*
 * Leaves the making of the editor to QStyledItemDelegate and then adjusts the result if it is a
 * line edit.
 */
#include "gui/nodetree/views/qzaqitemdelegate.h"

#include <QAbstractItemModel>
#include <QLineEdit>

QZAQItemDelegate::QZAQItemDelegate(QWidget *parent) : QStyledItemDelegate(parent) {}

QZAQItemDelegate::QZAQItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *QZAQItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    // A model without an alignment for the cell returns an invalid variant, which toInt turns into
    // 0, an empty alignment.
    if (line && index.model())
        line->setAlignment(
            Qt::Alignment(index.model()->data(index, Qt::TextAlignmentRole).toInt()));
    return editor;
}
