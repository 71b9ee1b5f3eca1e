#pragma once
// Small file services of the import and export engine: the format code of a
// web font path, a whole-file read with its message, and the counted message
// callbacks of the UFO import.

#include <QByteArray>
#include <QString>
#include <cstdint>

// 22 for the suffix "woff", 23 for "woff2" (any case), else 3.
int webFontFormat(const QString &path);

// The whole file into data and an empty text; when the file cannot be
// opened, data stays as it was and the text says so.
QString readWholeFile(const QString &path, QByteArray &data);

// Messages of the UFO import since it last set the count to 0.
extern uint64_t importMessageCount;
// Counts one message and passes it to the message sink.
void countedMessageLine(const char *text, bool endLine);
// The plain callback form: every message a line of its own, counted.
void countedLineCallback(int flag, const char *text);
