// Outline improvement engine: the parameter record of the outline improver,
// its defaults and the improver entry.
//
// The improver itself (the catalogue of checks and corrections) is not built
// yet: kelto_improver leaves the outline as it is and returns
// kImproverNotBuilt, so that a caller asking for improvement stops instead of
// going on with outlines that were not improved.
//
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: init_improve_param, kelto_improver.
#pragma once

#include <cstdint>

// Switches (0 off) and tolerances of the improver, in the character's units.
struct ImproveParam {
    int32_t check_extr_pnt_correction;
    float maxshiftext;
    int32_t check_tiny_contours;
    float maxareatiny;
    int32_t check_aligned_lines;
    float maxdevalign;
    int32_t check_double_points;
    float maxdistdblp;
    int32_t check_double_contours;
    float maxdistdblc;
    int32_t check_channelize;
    float chantol;
    int32_t check_inflections;
    float mindeviflct;
    int32_t check_fit_conic;
    float fitctol;
    int32_t check_peaks;
    float peaks;
    int32_t check_zigzags;
    float zigzags;
    int32_t check_single_start_points;
    int32_t check_sequence_of_contours;
    int32_t check_overlaps;
    int32_t check_open_contours;
    int32_t check_start_point_corection;
    int32_t check_single_tangent_points;
    int32_t check_tangent_continuity;
    int32_t improve_mode;  // 0 correct, 1 display only, 2 clear marks
    float pick_x;
    float pick_y;
};

// The marks the checks leave: capacity 0 or less means none are wanted.
struct ImproveMarks {
    float* x;
    float* y;
    int32_t* kind;
    int32_t capacity;
    int32_t count;
};

// The status of kelto_improver while the improver is not built.
constexpr int kImproverNotBuilt = 1099;

// Clears the record and sets the tolerances 30, 4, 1, 1, 10, 10, 25, 30 (all
// switches off); nothing for a null record.
void init_improve_param(ImproveParam* param);

// Improves the outline of format 1 (digitised), 2 (cubic) or 4 (quadratic)
// in the arrays: header, *npoints points of capacity, contour header of
// *khead_len words, per-point selection (may be null), parameters, body
// size and marks (may be null). Not built yet: changes nothing and returns
// kImproverNotBuilt.
int kelto_improver(int format, float* head, int* npoints, int16_t* types, float* x, float* y,
                   int capacity, int16_t* khead, int* khead_len, int32_t* selection,
                   const ImproveParam* param, int body, ImproveMarks* marks);
