// The SVG import of one character.
#pragma once

#include "fontstore/fontstore.h"

// Status of an import that this build cannot run.
constexpr int SVG_IMPORT_NOT_AVAILABLE = 112;

// Reads the SVG file at path into context->character and the glyph information. 0 on success,
// else a failure status (svg_import_status_text explains it). The SVG reader is not part of
// this build yet: every call fails with SVG_IMPORT_NOT_AVAILABLE and changes nothing.
int svg_import_glyph(const char* path, SvgImportContext* context, SvgGlyphInfo* info);

// The message for a status of svg_import_glyph.
const char* svg_import_status_text(int status);
