#include "gui/nodetree/qzaqtimereventeater.h"

#include <QEvent>

bool QZAQTimerEventEater::eventFilter(QObject *, QEvent *event)
{
    return event && event->type() == QEvent::Timer;
}

void QZAQTimerEventEater::install(QObject *object)
{
    remove(object);
    if (!object)
        return;
    object->installEventFilter(new QZAQTimerEventEater(object));
}

void QZAQTimerEventEater::remove(QObject *object)
{
    if (!object)
        return;
    // Every eater goes, not only the first: an eater left behind by an
    // earlier install would otherwise keep eating.
    for (QZAQTimerEventEater *eater : object->findChildren<QZAQTimerEventEater *>())
        object->removeEventFilter(eater);
}
