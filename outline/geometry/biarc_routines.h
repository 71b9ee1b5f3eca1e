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

// Range low..high (0-based element numbers) in which the partner of element i
// must lie to keep an assignment in order: the partners of the nearest
// assigned elements above and below i bound it. partner[k] is the partner of
// element k, or -1 when k is not assigned. 0 and count - 1 without any.
void free_partner_range(int count, const int32_t* partner, int i, int* low, int* high);

// Marks every curve point (14) of outline A that lies exactly on a point of
// outline B that is no curve point: its label becomes 10014, a section
// boundary that the cubic rebuild keeps.
void mark_coinciding_curve_points(int na, int16_t* labels_a, const float* xa, const float* ya,
                                  int nb, const int16_t* labels_b, const float* xb,
                                  const float* yb);
