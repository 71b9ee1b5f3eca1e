// Biarc of one piece of a curve section.
#pragma once

#include <cstdint>

// Height of the biarc joint of piece i (from point i to i + 1, point numbers counted from 1)
// above its chord, and its sense of turn (+1 or -1; 0 when the piece has no biarc, and the
// height is then unchanged). The end tangent of a non-curve point i + 1 is read from aux at
// points i - 1 and i.
void section_biarc_height(int i, const int16_t* labels, const float* unused_x,
                          const float* unused_y, const float* tx, const float* ty,
                          const float* aux, const float* ux, const float* uy,
                          const float* length, float* height, int* sense);
