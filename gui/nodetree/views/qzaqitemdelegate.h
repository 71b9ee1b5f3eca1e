#pragma once
// The item delegate of the program's own table views: the line edit it opens
// on a cell takes the text alignment that the model gives for the cell, so a
// right-aligned number is also edited right-aligned.

#include <QStyledItemDelegate>

class QZAQItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit QZAQItemDelegate(QWidget *parent);
    explicit QZAQItemDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
