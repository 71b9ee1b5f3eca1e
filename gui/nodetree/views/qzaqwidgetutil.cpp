#include "gui/nodetree/views/qzaqwidgetutil.h"

#include <QAction>
#include <QGraphicsView>
#include <QKeySequence>
#include <QList>
#include <QRegularExpression>
#include <QString>

void QZAQ::setToolTipWithShortcut(QAction *action)
{
    if (!action)
        return;
    static const QRegularExpression accelerator(QStringLiteral("&([^&])"));
    QString tip = action->text();
    tip.replace(accelerator, QStringLiteral("\\1"));
    const QList<QKeySequence> keys = action->shortcuts();
    for (int i = 0; i < keys.size(); ++i) {
        tip += i == 0 ? QStringLiteral(": ") : QStringLiteral("; ");
        tip += keys.at(i).toString(i == 0 ? QKeySequence::NativeText : QKeySequence::PortableText);
    }
    action->setToolTip(tip);
}

QTransform QZAQ::viewMatrix(const QGraphicsView *view)
{
    return view ? view->transform() : QTransform();
}
