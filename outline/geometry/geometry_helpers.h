// Small geometry helpers shared across the outline code.
#pragma once

// Euclidean distance of (x1, y1) and (x2, y2) from float differences.
void point_distance(float x1, float y1, float x2, float y2, float* distance);

namespace tov {

// Midpoint of the chord (x1,y1)-(x2,y2), or for kinds 1 and 11 of the arc of
// the given signed radius over it.
void arc_midpoint(float x1, float y1, float x2, float y2, float radius, int kind, float &mx,
                  float &my);

} // namespace tov
