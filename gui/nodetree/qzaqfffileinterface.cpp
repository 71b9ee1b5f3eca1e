#include "gui/nodetree/qzaqfffileinterface.h"

QZAQffFileInterface::~QZAQffFileInterface() = default;

QZAQffFileInterface *QZAQffFileInterface::of(QObject *root)
{
    return root ? qobject_cast<QZAQffFileInterface *>(root) : nullptr;
}

const QZAQffFileInterface *QZAQffFileInterface::of(const QObject *root)
{
    return root ? qobject_cast<QZAQffFileInterface *>(root) : nullptr;
}
