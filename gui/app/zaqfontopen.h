#pragma once
// Opening a font file of the maker's outline format, with the question about
// auto-saved data that the font-file classes left beside it.

#include <QString>

class QZAQffFile;
class QZAQffNode;

// A new font-file node for the path: a cubic (".be") or digitised (".vdx")
// font of the maker's format; null, with an "[ERROR] " message, otherwise.
QZAQffNode *createZaqFont(const QString &path);
// Whether a file named the node's path followed by "_AUTOSAVE" exists.
bool hasAutosaveData(QZAQffNode *node);
// Replaces the file by its auto-saved copy and opens it anew; null when that
// fails. The file node is deleted.
QZAQffFile *restoreAutosaveData(QZAQffFile *file);
// The whole opening; null when no usable node results. The caller owns it.
QZAQffNode *openZaqFontWithAutosave(const QString &path);

// The answer to the question about auto-saved data: QMessageBox::Yes, No or
// Cancel. Tests replace it.
using AutosaveQuestion = int (*)(const QString &path);
extern AutosaveQuestion autosaveQuestion;
