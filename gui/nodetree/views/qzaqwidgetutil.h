#pragma once
// The shared helper functions of the object layer that need Qt Widgets: the
// tool tip of an action with its shortcuts, and the matrix of a graphics
// view. The others are in gui/nodetree/qzaqutil.h and qzaqmatrixutil.h.

#include <QTransform>

class QAction;
class QGraphicsView;

namespace QZAQ {

// Sets the action's tool tip to its text without accelerator marks ("&&"
// stays as one "&"), followed by ": " and its first shortcut in the native
// form and "; " and each further one in the portable form.
void setToolTipWithShortcut(QAction *action);

// The view's transform; the identity for a null view.
QTransform viewMatrix(const QGraphicsView *view);

} // namespace QZAQ
