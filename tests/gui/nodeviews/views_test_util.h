#pragma once
// Helpers of the node-view tests. The program has one application object,
// built when the tests start.

#include <QApplication>
#include <QString>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

class QModelIndex;
class QTableView;
class QWidget;

// A text value wider than the delegates' reference text.
QString longName();
// Opens the editor of a cell in the view and returns it; null when none
// opens.
QWidget *openEditor(QTableView &view, const QModelIndex &index);
// A key on an editor, then the queued commit of the view.
void press(QWidget *editor, Qt::Key key);
// The style option of a view's cells (its font).
QStyleOptionViewItem optionOf(const QTableView &view);
