#pragma once
// Small file and message services: the format code of a web font path, a
// whole-file read with its message, the counted message callbacks of the UFO
// import, and the message line that the glyph generator fills.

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

// Appends text to line; a line then longer than 80 characters is posted as a
// message and emptied (true).
bool appendMessageLine(QString &line, const QString &text);
