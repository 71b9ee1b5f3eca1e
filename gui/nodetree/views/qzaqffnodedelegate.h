#pragma once
// The item delegate of the node table model: value cells of a
// QZAQffNodeModel get the editor that fits the value (see
// qzaqffvalueediting.h); with any other model it is a plain QItemDelegate.

#include <QItemDelegate>

#include "gui/nodetree/qzaqff.h"

class QZAQffNodeDelegate : public QItemDelegate, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffNodeDelegate(QObject *parent = nullptr);
    ~QZAQffNodeDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};
