#include "gui/nodetree/views/qzaqwindowwatcher.h"

#include <QApplication>
#include <QEvent>

QZAQWindowWatcher::QZAQWindowWatcher(QWidget *watchedWindow)
    : m_watchedWindow(watchedWindow), m_lastWindow(QApplication::activeWindow())
{
}

bool QZAQWindowWatcher::watchEvent(QObject *object, QEvent *event)
{
    if (!event || event->type() != QEvent::ActivationChange || !m_watchedWindow)
        return false;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->isActiveWindow())
        return false;
    if (widget == m_watchedWindow)
        windowActivated();
    else if (!m_suspended)
        m_lastWindow = widget;
    return false;
}
