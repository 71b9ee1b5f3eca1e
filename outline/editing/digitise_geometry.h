// Small geometry of the interactive digitising of cubic outlines.
#pragma once

// Moves (*px, *py) onto the ray that continues A -> B beyond B: to its foot on
// the line when that lies beyond B, else onto B.
void dig_constrain_to_ray(float ax, float ay, float bx, float by, float* px, float* py);

// Opens the collapsed handles of the cubic section x, y[0..3]: a first leg of
// length 0 becomes h along the start tangent, a last leg of length 0 h back
// along the end tangent (both in the direction of travel).
void be_open_collapsed_handles(float* x, float* y, float h);
