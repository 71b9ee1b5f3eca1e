/*
 * Routes both directions of the settings traffic through the virtual readWriteSettings: activate
 * reads before it shows, and losing activation writes, so a subclass overrides one method.
 */
#include "gui/displays/qzaqdisplay.h"

#include <QEvent>

QZAQDisplay::QZAQDisplay(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

QZAQDisplay::~QZAQDisplay() = default;

void QZAQDisplay::activate()
{
    readSettings();
    show();
    raise();
}

void QZAQDisplay::prepareWidget(QWidget *) {}

void QZAQDisplay::showAndRaise(QWidget *widget)
{
    if (!widget)
        return;
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->activateWindow();
    widget->raise();
    widget->show();
}

void QZAQDisplay::readSettings()
{
    readWriteSettings(false);
}

void QZAQDisplay::writeSettings()
{
    readWriteSettings(true);
}

void QZAQDisplay::readWriteSettings(bool) {}

void QZAQDisplay::changeEvent(QEvent *event)
{
    // Displays embedded in another window are skipped by isWindow().
    if (event->type() == QEvent::ActivationChange && isWindow() && !isActiveWindow())
        writeSettings();
    QWidget::changeEvent(event);
}
