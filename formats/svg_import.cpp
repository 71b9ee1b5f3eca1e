// The SVG import of one character (not yet available: no SVG reader in this build).
#include "formats/svg_import.h"

// Neither argument nor path is looked at, so a null pointer or a missing file gives the same
// status as a complete call.
int svg_import_glyph(const char*, SvgImportContext*, SvgGlyphInfo*)
{
    return SVG_IMPORT_NOT_AVAILABLE;
}

// Statuses outside the listed cases take the default text, so the result is never null. It points
// to a string literal, which the caller must not free or change.
const char* svg_import_status_text(int status)
{
    switch (status) {
    case 0:
        return "The SVG file was imported.";
    case 1:
        return "Could not find the surrounding rectangle in the Illustrator SVG file.";
    case 10:
        return "Not enough memory to read the SVG file.";
    case 11:
        return "The SVG file cannot be opened or read.";
    case 13:
        return "A path in the SVG font definition does not end.";
    case 14:
        return "The SVG file could not be parsed.";
    case 15:
        return "The SVG file mixes cubic and quadratic curves.";
    case SVG_IMPORT_NOT_AVAILABLE:
        return "SVG import is not available yet.";
    default:
        return "The SVG file could not be read.";
    }
}
