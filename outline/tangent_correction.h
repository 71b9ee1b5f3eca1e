// Angle, tangent and conic routines shared by the curve-fitting and contour
// code.
#pragma once

// a - b in radians brought into [-pi, pi] (pi taken as 3.1415925): when the
// two differ by more than pi, negative angles are first moved up by 2 pi.
float angle_diff_f(float a, float b);
