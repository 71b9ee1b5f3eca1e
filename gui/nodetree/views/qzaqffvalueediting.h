#pragma once
// The sizes and editor steps that the item delegates of the node models
// share. A text value wider than the reference text "a suitable size for a
// text entry of type TypeAnyString" is edited in a frameless multi-line
// editor about as wide as that text; every other value in the delegate's
// line edit, which takes the value's validator and alignment.

#include <QSize>

class QAbstractItemModel;
class QFontMetrics;
class QItemDelegate;
class QModelIndex;
class QString;
class QStyleOptionViewItem;
class QWidget;
class QZAQffXNode;

// The size of the text's bounding rectangle in the metrics, without margin.
QSize textBlockSize(const QString &text, const QFontMetrics &metrics);
// A size of the given width whose height is 2 x the height x (the size's
// width div width); the size unchanged for a width of 0 or less.
QSize wrappedTextSize(const QSize &size, int width);
// The width of the reference text in the option's font.
int referenceTextWidth(const QStyleOptionViewItem &option);

// The delegate steps, given the node of the cell (a null handle where the
// cell has none); base is the delegate, whose QItemDelegate steps are taken
// for everything that is no long text.
QWidget *createValueEditor(const QItemDelegate *base, QZAQffXNode &node, QWidget *parent,
                           const QStyleOptionViewItem &option, const QModelIndex &index);
QSize valueSizeHint(const QItemDelegate *base, QZAQffXNode &node,
                    const QStyleOptionViewItem &option, const QModelIndex &index);
void setValueEditorData(const QItemDelegate *base, QWidget *editor, const QModelIndex &index);
void setValueModelData(const QItemDelegate *base, QWidget *editor, QAbstractItemModel *model,
                       const QModelIndex &index);
