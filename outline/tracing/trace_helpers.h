// Helpers of the raster tracer on its work memory and the scan input.
#pragma once

#include <cstdint>

// Appends the knots of traced contour c (counted from 0) of the work memory to
// the knot list: its start point as a contour start (12), then the point after
// each step as a corner (13). A contour number outside the work memory, or
// steps beyond its arrays, append nothing. Returns 0.
int trace_contour_knots(int16_t c);

// The next transition word of the scan input's run table not yet passed by a
// border (a positive word), searching from *position in line *line (lines
// counted from 1) on. Found: *found_line and *line the line, *value the pixel
// (the word, plus 1 for every run start of the line it equals, *flag then -1,
// else 1), *position the position after the word, *done 0. None before the
// table's last line: *done 1, *found_line the line count, *line one past the
// line given. Returns 0.
int scan_next_run_start(int* found_line, int* value, int* position, int* line, int* flag,
                        int* done);
