#pragma once
// The shared helper functions of the object layer that need Qt Widgets: the
// tool tip of an action with its shortcuts, and the matrix of a graphics
// view. The others are in gui/nodetree/qzaqutil.h and qzaqmatrixutil.h.

#include <QTransform>

#include <cstdio>

class QAction;
class QGraphicsView;
class QWidget;

namespace QZAQ {

// Sets the action's tool tip to its text without accelerator marks ("&&"
// stays as one "&"), followed by ": " and its first shortcut in the native
// form and "; " and each further one in the portable form.
void setToolTipWithShortcut(QAction *action);

// The view's transform; the identity for a null view.
QTransform viewMatrix(const QGraphicsView *view);

} // namespace QZAQ

// Writes " <class> \"<object name>\" \"<window title>\"\n" for widget to
// out (standard output by default), the texts in Latin-1 ("?" for other
// characters); an empty name or title is written as "<no_object_name>" or
// "<no_window_title>". The shortcut table's dump of an action uses it.
void printObjectLine(QWidget *widget, std::FILE *out = stdout);
