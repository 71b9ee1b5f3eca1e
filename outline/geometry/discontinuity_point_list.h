// The shared record of discontinuity treatment: a digitised outline with its
// per-contour tables, and a bounded output list into which new contours are
// written point by point. Every append checks the capacity first and refuses
// with -3 without writing anything.
//
// Indices in the record are 0-based. A contour k runs from contour_ends[k-1]
// (0 for the first contour) to contour_ends[k] - 1; its last point repeats
// its first, which carries the start label 12 while the last carries the
// point's own kind.
#pragma once

#include <cstdint>

struct disco_work {
    float* x_in = nullptr;  // input outline; from n_in on a scratch area
    float* y_in = nullptr;
    int16_t* labels_in = nullptr;
    // The six tangent arrays of contour_tangents, carried for the
    // substitution routines.
    float* tangents[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int32_t* contour_ends = nullptr;   // 1-based last point of every contour
    int32_t* contour_sense = nullptr;  // +1 or -1
    float* contour_xmin = nullptr;
    float* contour_xmax = nullptr;
    float* contour_ymin = nullptr;
    float* contour_ymax = nullptr;
    int32_t* contour_flags = nullptr;
    int32_t capacity = 0;  // points the output list and the input arrays hold
    int32_t n_in = 0;
    int32_t n_contours = 0;
    float* x_out = nullptr;
    float* y_out = nullptr;
    int16_t* labels_out = nullptr;
    int32_t count = 0;     // points in the output list
    int32_t appended = 0;  // scratch points written behind the input
    int32_t base = 0;      // index of the first scratch point
};

// A position on a contour of the input: a point (kind its label) or a place
// inside the section that starts at index (kind the negated label of that
// start); kind 0 is nothing.
struct disco_hit {
    int32_t index = 0;
    int32_t contour = -1;
    int32_t first = 0;
    int32_t last = 0;
    int16_t kind = 0;
    float x = 0;
    float y = 0;
};

// Appends (x, y) with label, or with own_label when label is 0. 0, or -3
// when the list is full.
int point_list_append(disco_work* w, float x, float y, int own_label, int label);

// Appends the input points start..end with their own labels, forwards when
// start <= end, backwards otherwise; all of them or, with -3, none.
int point_list_append_range(disco_work* w, int start, int end);
