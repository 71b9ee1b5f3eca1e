// The dominant stem widths of a block font, counted from its stem hints.
#pragma once

#include <cstdint>

struct RwsBlockFile;

// Per direction 16 values: [0] the number of stems (0..12), [1..n] the stems
// scaled and ascending, [13] the stem referred to most often, [14] and [15]
// the smaller and the larger of the two most frequent. Horizontal stems come
// from the kinds 4 and 9, vertical ones from 5 and 10.
void rws_block_stem_stats(RwsBlockFile* file, const uint32_t* numbers, int count, double scale,
                          int16_t* horizontal, int16_t* vertical);
