// Small geometry helpers shared across the outline code.
#pragma once

// Euclidean distance of (x1, y1) and (x2, y2) from float differences.
void point_distance(float x1, float y1, float x2, float y2, float* distance);
