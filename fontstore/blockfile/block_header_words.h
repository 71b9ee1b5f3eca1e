// The font header of a block font as the 100-word header of a sequential
// font, and back.
#pragma once

#include <cstdint>

struct RwsBlockFile;

// Fills the word header (zeroed by the caller) from the block font: the
// fixed words, the first 78 characters of the name in bytes 20-97, the
// format tag
// "VX" in word 49 (first letter in the first byte), cap height, body size,
// x-height, base distance, the angle in tenths and, through the font's
// callback pair, word 64.
void block_header_to_words(const RwsBlockFile* file, int16_t* words);
// Stores the word header's values into the block font (the name likewise)
// and sets the font's FOGL alignment heights from them.
void words_to_block_header(const int16_t* words, RwsBlockFile* file);
