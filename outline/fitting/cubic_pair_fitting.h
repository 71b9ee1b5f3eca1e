// Two consecutive cubic sections against one: their merge into a single
// section, and how far they lie from a given single section.
#pragma once

// Replaces the two sections x, y[0..3] and [3..6] by one section sx, sy[0..3].
// A first (or second) section whose end lies within 0.1 of its start or of
// its second control point is dropped; otherwise one section is fitted to
// 21 samples with the outer end tangents. status 0, 1 when the fit fails.
void merge_cubic_sections(const float* x, const float* y, float* sx, float* sy, int* status);

// Largest distance of 51 samples of each of the two sections x, y[0..6]
// from the single section sx, sy[0..3]: which section holds it (0 first,
// 1 second), the parameter of the nearest point on the single section, and
// the distance (-1 before any sample).
void section_pair_deviation(const float* x, const float* y, const float* sx, const float* sy,
                            int* which, float* t, float* deviation);
