#pragma once
// Glyph identifiers and codes as the views show them.

#include <QString>

class ZAQGid;
class UclCode;
class QZAQValidator;

// A number in decimal, a name in double quotation marks, ".nogid." for none,
// "<invalid type N>" for any other kind.
QString glyphIdText(const ZAQGid &id);
// A number code through a validator of a number type, a name code with a
// validator of the text type (1); else the fallback.
QString codeText(const UclCode &code, const QZAQValidator *validator, const QString &fallback);
