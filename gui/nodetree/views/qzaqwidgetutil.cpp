#include "gui/nodetree/views/qzaqwidgetutil.h"

#include <QAction>
#include <QGraphicsView>
#include <QKeySequence>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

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

void printObjectLine(QWidget *widget, std::FILE *out)
{
    if (!widget || !out)
        return;
    const QString name = widget->objectName();
    const QString title = widget->windowTitle();
    // toLatin1 writes "?" for every character outside Latin-1.
    std::fprintf(out, " %s \"%s\" \"%s\"\n", widget->metaObject()->className(),
                 name.isEmpty() ? "<no_object_name>" : name.toLatin1().constData(),
                 title.isEmpty() ? "<no_window_title>" : title.toLatin1().constData());
}
