// TrueType production and hinting.
//
// May use: util/, outline/ and the font store (fontstore/fontstore.h).
// Entry points: the glyph repository ugl* (ugl/ugl.h); the hint code a character record carries (InstrBlockLength,
// InstrBlockCopy) lives with the record in the font store (fontstore/hint_code.h).
#pragma once

#include "truetype/ugl/ugl.h"
#include "truetype/ugl/ugl_glyph_record.h"
