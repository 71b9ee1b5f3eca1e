// sfnt table library: reading, writing and freeing of the tables of OpenType and TrueType fonts.
//
// May use: util/, outline/ and the font store (fontstore/fontstore.h).
// Entry points: none yet; the typed array SteArray that the tables are built on lives in the
// utilities (util/typed_array.h).
#pragma once
