#pragma once
// Fonts and their code-table keys as the views show them, and the glyph that
// stands in for a code without glyph.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <QString>

class QZAQffNode;
class QZAQffFont;
class QZAQffFontInfo;

// The file's path (fullPath) or name, then "#<font index>" when the file can
// hold several fonts; empty for a node that is no font file.
QString fontFileLabel(QZAQffNode *node, int fontIndex, bool fullPath);
// fontFileLabel, then the named instance on a line of its own (multiLine)
// or after a blank; instance -1 adds nothing.
QString fontInstanceLabel(QZAQffNode *node, int fontIndex, int instance, bool fullPath,
                          bool multiLine);

// The label of a code key with the code table's file name replaced by
// "*.cha", so that one entry matches for every table.
QString codeKeyComboText(QZAQffFont *font, int fontIndex, int keyIndex);
// The first key whose label equals text (with "*.cha" standing for the
// table's file name); -1 when none does.
int codeKeyIndexOfText(QZAQffFont *font, int fontIndex, const QString &text);

// The glyph the proof shows for a code without glyph in a font: its notdef
// glyph, else the glyph that codes maps to "?" (63), else glyph index 0 of
// the font; none when there is none of them.
ZAQGid replacementGlyph(const QZAQffFontInfo &font, const ZAQCodeGidList &codes);
