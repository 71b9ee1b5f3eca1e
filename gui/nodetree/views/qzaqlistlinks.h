#pragma once
// The links between an outline selection and the selected rows of a list
// view of its points, and the enabling of tool actions.

class QAbstractItemView;
class QAction;
class QZAQOutlineSelection;

// The selection becomes the selected rows of column 0 of the view.
void selectionFromListRows(const QAbstractItemView *view, QZAQOutlineSelection &selection);
// Selects the rows of every range of the selection (all columns) without
// signals, and scrolls to its last row, its first row and its anchor.
void selectListRows(QAbstractItemView *view, const QZAQOutlineSelection &selection);
// Enables or disables a tool action; a group's default action stays enabled,
// and a disabled action is unchecked.
void setToolActionEnabled(QAction *action, bool enabled);
