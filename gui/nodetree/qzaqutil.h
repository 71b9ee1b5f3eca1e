#pragma once
// The small helper functions that the whole object layer shares: switching a
// signal connection on or off, recognising glyph names that carry a number
// ("uni" codes, "CID" and "GID" names) and checking glyph names, reading a
// text token by token with escapes, converting between the two time origins
// (Unix time, seconds since 1970, and the seconds since 1904-01-01 00:00 UTC
// of font files, which differ by 2082844800 seconds), checking a file name
// against the characters and extensions that the font tools accept, decoding
// the drag payload of item views, and mapping between integer byte widths and
// the integer value types of QZAQValidator.
//
// None of them keeps state. The ones that need Qt Widgets (tool tips of
// actions, the matrix of a graphics view) are in gui/nodetree/views.

#include <QString>
#include <cstdint>
#include <vector>

class QMimeData;
class QObject;
class UclCodeSet;

namespace QZAQ {

// ---- Signal connections ----

// connect true: connects with Qt::UniqueConnection and returns whether a new
// connection was made; false: disconnects and returns whether one was removed.
// The signatures are those of Qt's SIGNAL and SLOT macros.
bool connect(const QObject *sender, const char *signal, const QObject *receiver,
             const char *method, bool connect);

// ---- Glyph names ----

// The code of a name "uni" followed by hexadecimal digits (either case, after
// optional white space, a plus sign and a "0x" prefix); anything after the
// digits, such as ".sc", is ignored. 0 with *ok false when no number follows
// the prefix or it does not fit 32 bits (a minus sign that makes the number
// negative included).
uint32_t codeFromUniName(const QString &name, bool *ok = nullptr);
// The number of a name that is exactly "CID" and decimal digits; 0 with *ok
// false for any other name or a number above 4294967295.
uint32_t cidFromCidName(const QString &name, bool *ok = nullptr);
// The glyph index of a name "GID" followed by a signed decimal number (after
// optional white space); anything after the digits is ignored. 0 with *ok
// false when no number follows or it does not fit a signed 32-bit integer.
int gidFromGidName(const QString &name, bool *ok = nullptr);
// A name of the letters, digits, period and underscore that begins with
// neither a digit nor a period; ".notdef" is valid too.
bool isValidGlyphName(const QString &name);

// ---- Texts ----

// Reads the token at *position and moves the position behind it. Mode 0
// reads plain characters; mode 1 also reads "\(name)" as the glyph-name
// escape "name"; mode 2 also reads "\" and four hexadecimal digits as the
// code escape of those digits. In modes 1 and 2 a backslash before any other
// character stands for that character (and one at the very end for itself).
// Result: 0 a plain character, 1 an escape, 2 the end of the text (the token
// is null and the position the length).
int nextTextToken(const QString &text, int *position, QString *token, int mode);
// Appends a line feed when the text is not empty, then the line.
QString &appendLine(QString &text, const QString &line);
// The text of a code set: its glyph names in set order joined by ", " when
// it holds any (its numbers are then left out), else its numbers as index
// ranges ("a - b" or a single number, joined by ", "), decimal or, with
// hexadecimal, "0x" and at least four digits. Numbers with a variation
// selector, name codes without a name and empty codes are not shown.
QString codeSetText(const UclCodeSet &codes, bool hexadecimal);

// ---- Times ----

// Seconds since 1904 of seconds since 1970. Only the low 32 bits of the
// argument count, read as unsigned; a time beyond 2040-02-06 06:28:15 UTC
// gives 4294967295.
uint32_t unixToMacTime(int64_t seconds);
// Seconds since 1970 of seconds since 1904; times before 1970 give 0.
uint32_t macToUnixTime(uint32_t seconds);
// The present moment in seconds since 1904.
uint32_t currentMacTime();

// ---- File names ----

// Empty when the file name of the path is acceptable, else the message that
// says why not. extensions: comma-separated list, may be null.
QString checkFileName(const QString &path, const char *extensions);

// ---- Drag payloads of item views ----

// The rows and columns of the items in a payload of the MIME type
// "application/x-qabstractitemmodeldatalist", in payload order; items with a
// negative row or column are skipped. True when at least one item was read.
// A payload may come from any program: the items' role data are stepped
// over, not made, and decoding ends, keeping the items read before, where
// the payload is cut short or malformed or an item holds role data of a
// type that item models do not give (images, icons, fonts, polygons,
// gradient and texture brushes, other programs' own types).
bool decodeModelDataList(const QMimeData *data, std::vector<int> *rows,
                         std::vector<int> *columns);
// The first item of such a payload; -1 and -1 with false when there is none.
bool decodeFirstModelIndex(const QMimeData *data, int *row, int *column);

// ---- Validator types ----

// The integer value type of a byte width: 1 byte 3 (signed) or 5, 2 bytes 6
// or 10, 3 bytes 12 (unsigned only), 4 bytes 13 or 17; 0 for any other.
int validatorTypeForSize(int bytes, bool isSigned);
// The byte width of an integer value type: 3 to 5 give 1, 6 to 11 give 2,
// 12 gives 3, 13 to 17 give 4; every other code -1.
int validatorTypeSize(int type);

} // namespace QZAQ
