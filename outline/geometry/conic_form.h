// The conic form of a fitted outline: after its start point an arc is stored as its apex (13),
// a ratio point (14; x holds the arc's shape value r, y is 0) and its end point.
#pragma once

#include <cstdint>

// Turns the apex at index i (0-based) and the ratio point after it into the two control
// points of a cubic section: with b = 4/3 r (the product in double, stored as float), point i
// becomes P0 + b (A - P0) and point i + 1 becomes P3 + b (A - P3), where P0 is point i - 1 and
// P3 point i + 2. The kinds are not changed.
void cn_section_to_be(const int16_t* kinds, float* x, float* y, int i);
