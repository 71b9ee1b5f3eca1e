// Point kinds of a digitised outline made by digitising a cubic one.
#pragma once

#include <cstdint>

// Turns curve points whose tangents disagree with the outline into tangent points or corners,
// in place, front to back (kinds changed at a point are seen by the later steps). n points;
// tx, ty the unit tangents, w the solver work array (the incoming tangent of a corner at
// k - 2, k - 1) and ux, uy the unit chords to the next point, as outline_tangents leaves them;
// len is not read. Only kinds change. Returns 0.
int vdx_fix_point_types(int n, int16_t* types, const float* x, const float* y, const float* tx,
                        const float* ty, const float* w, const float* ux, const float* uy,
                        const float* len);
