// The EPS import: an EPS drawing as the points of one character outline.
#pragma once

#include <cstdint>

// Status of an import that this build cannot run.
constexpr int EPS_IMPORT_NOT_AVAILABLE = 112;

// Runs the drawing at path and puts its contours as typed points (12 start, 13 corner, 14
// curve, 15 tangent) into kinds, x and y (room for capacity points), the point count into
// head[7]. 0 on success, else a failure status (eps_import_status_text explains it). The
// PostScript interpreter is not part of this build yet: every call fails with
// EPS_IMPORT_NOT_AVAILABLE and writes nothing.
int eps_import(const char* path, float* head, int16_t* kinds, float* x, float* y, int capacity);

// The message for a status of eps_import.
const char* eps_import_status_text(int status);
