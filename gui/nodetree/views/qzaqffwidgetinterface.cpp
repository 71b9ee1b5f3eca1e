/*
 * Finds the frame interface behind a QObject and builds the fonts and measures shared by the node
 * widgets.
 */
#include "gui/nodetree/views/qzaqffwidgetinterface.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QObject>
#include <memory>

QZAQffWidgetInterface::~QZAQffWidgetInterface() = default;

QZAQffWidgetInterface *QZAQffWidgetInterface::of(QObject *widget)
{
    return dynamic_cast<QZAQffWidgetInterface *>(widget);
}

const QZAQffWidgetInterface::Metrics &QZAQffWidgetInterface::metrics(QPaintDevice *device)
{
    // Later calls return the same object, so their device is ignored and a later change of the
    // application font is not picked up. The pointer keeps QFont from being constructed before the
    // first call.
    static std::unique_ptr<Metrics> shared;
    if (!shared) {
        shared.reset(new Metrics);
        shared->labelFont = QGuiApplication::font();
        shared->valueFont = shared->labelFont;
        shared->valueFont.setFixedPitch(true);
        shared->valueFont.setFamily(QStringLiteral("Andale Mono"));
        shared->commentFont = shared->labelFont;
        shared->commentFont.setItalic(true);
        shared->labelHeight = device ? QFontMetrics(shared->labelFont, device).height()
                                     : QFontMetrics(shared->labelFont).height();
    }
    return *shared;
}
