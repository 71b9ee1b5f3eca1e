#pragma once
// GUI helper functions of the node framework: switching a signal connection
// on or off, checking a file name against the characters and extensions that
// the font tools accept, and converting between the two time origins (Unix
// time, seconds since 1970, and the seconds since 1904-01-01 00:00 UTC of
// font files, which differ by 2082844800 seconds).

#include <QString>
#include <cstdint>

class QObject;

namespace QZAQ {

// connect true: connects with Qt::UniqueConnection and returns whether a new
// connection was made; false: disconnects and returns whether one was removed.
bool connect(const QObject *sender, const char *signal, const QObject *receiver,
             const char *method, bool connect);

// Empty when the file name of the path is acceptable, else the message that
// says why not. extensions: comma-separated list, may be null.
QString checkFileName(const QString &path, const char *extensions);

// The byte width of an integer value type: 3 to 5 give 1, 6 to 11 give 2,
// 12 gives 3, 13 to 17 give 4; every other code -1.
int validatorTypeSize(int type);

// Seconds since 1904 of seconds since 1970. Only the low 32 bits of the
// argument count, read as unsigned; a time beyond 2040-02-06 06:28:15 UTC
// gives 4294967295.
uint32_t unixToMacTime(int64_t seconds);
// Seconds since 1970 of seconds since 1904; times before 1970 give 0.
uint32_t macToUnixTime(uint32_t seconds);

} // namespace QZAQ
