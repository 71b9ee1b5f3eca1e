#pragma once
// Font export drivers of the import and export engine. A least form: the
// export to further formats (OpenType, UFO, the maker's other formats) is not
// built yet and says so.

#include <QString>

class QZAQffNode;

class QZAQFontExport {
public:
    // Asks for the targets and exports the font; returns an error text,
    // empty when there is nothing to report.
    static QString exportOtherFonts(QZAQffNode *file, int fontIndex, int charIndex);
};
