#pragma once
// The item delegate of the difference table: value cells of a
// QZAQffDiffModel get the editor that fits the value (see
// qzaqffvalueediting.h); with any other model it is a plain QItemDelegate.

#include <QItemDelegate>

#include "gui/nodetree/qzaqff.h"

class QZAQffDiffDelegate : public QItemDelegate, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffDiffDelegate(QObject *parent = nullptr);
    ~QZAQffDiffDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};
