#pragma once
// GUI helper functions of the node framework: switching a signal connection
// on or off, and checking a file name against the characters and extensions
// that the font tools accept.

#include <QString>

class QObject;

namespace QZAQ {

// connect true: connects with Qt::UniqueConnection and returns whether a new
// connection was made; false: disconnects and returns whether one was removed.
bool connect(const QObject *sender, const char *signal, const QObject *receiver,
             const char *method, bool connect);

// Empty when the file name of the path is acceptable, else the message that
// says why not. extensions: comma-separated list, may be null.
QString checkFileName(const QString &path, const char *extensions);

} // namespace QZAQ
