// Conic split, trace directions and the rounding routines shared by the
// outline modules.
#pragma once

// Nearest whole number of *x, halves away from zero (floor(x + 0.5) for
// x >= 0, -floor(0.5 - x) otherwise), computed in double. -0.4 gives -0.
double anint_f32(const float* x);

// |a| with the sign of b: +|a| when b >= 0 (also for -0), -|a| otherwise
// (a NaN b gives -|a|).
double transfer_sign(const float* a, const float* b);
