// sfnt table library: reading, writing and freeing of the tables of OpenType and TrueType fonts.
//
// Holds so far: tags, 2-character codes and fixed-point conversions (sfnt_values.h).
// May use: util/, outline/ and the font store (fontstore/fontstore.h).
// Entry points: SfntTagToString, SfntTag2ToString, SfntStringToTag, SfntStringToTag2,
// SfntDoubleToFixed, SfntDoubleToF2Dot14. The typed array SteArray that the tables are built on
// lives in the utilities (util/typed_array.h).
#pragma once

#include "sfnt/sfnt_values.h"
