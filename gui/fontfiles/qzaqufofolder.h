#pragma once
// Static helpers for UFO packages and for the encoding (layout, ".cha") files
// that are attached to open fonts. The class has no state and no instances.
//
// Of these helpers only the import of an encoding file into an open font's
// node exists yet; the package helpers (finding, cleaning and writing a UFO
// folder) come with the UFO font file.

#include <QCoreApplication>
#include <QString>

class QZAQffNode;

class QZAQUfoFolder {
    Q_DECLARE_TR_FUNCTIONS(QZAQUfoFolder)
public:
    QZAQUfoFolder() = delete;

    // Attaches the encoding file to the font whose node is given, through
    // the node's import with the format "cha". Posts a note before the
    // attempt and an error when the node is null or refuses the file.
    // Returns true when the node accepted the file.
    static bool importEncodingFile(const QString &file, QZAQffNode *node);
};
