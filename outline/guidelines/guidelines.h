// Guidelines of a character: the guideline record ZaqGuidelines with its list
// of horizontal, vertical, diagonal and parabolic guidelines, and the
// geometry that snaps outline points onto them.
//
// Holds: the record, its defaults and the list operations (guideline_record),
// distances to guidelines, snapping and the table of intersection points
// (guideline_geometry).
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: guideline_param_init / guideline_param_clear, guideline_add_*,
// guideline_points_new, guideline_adjust_point, guideline_points_free.
#pragma once

#include <cstdint>

// Kinds of a guideline, single bits so that a set of kinds is a mask.
enum GuidelineKind : int32_t {
    GUIDELINE_HORIZONTAL = 1,
    GUIDELINE_VERTICAL = 2,
    GUIDELINE_DIAGONAL = 4,
    GUIDELINE_PARABOLIC = 8,
};

// One guideline: its kind and the values of that kind (the rest zero). A
// parabolic guideline is the quadratic curve from P0 to P1 whose control
// point is where the tangents through P0 (direction (dx0, dy0)) and P1 meet;
// the y component of a direction is stored before the x component.
struct guideline_item {
    int32_t kind;
    union {
        float value;  // 1: y of the horizontal line; 2: x of the vertical line
        struct {
            float x, y;
            double angle;  // radians, counter-clockwise from the positive x axis
        } diagonal;
        struct {
            float x0, y0, dy0, dx0, x1, y1, dy1, dx1;
        } parabolic;
    };
};

// The guideline set of a character and the fixed guides of its view.
constexpr int32_t kGuidelineUnset = 2147483647;
struct ZaqGuidelines {
    int32_t hline[8];         // fixed horizontal heights, kGuidelineUnset = unset
    int32_t metric_lines[6];  // switches of the vertical metric lines
    int32_t vline[8];         // fixed vertical positions, kGuidelineUnset = unset
    int32_t em_frame;
    int32_t inner_frame;
    int32_t emsize;
    int32_t emoffs;
    int32_t frame;            // inner frame in percent of the em box
    float angle;              // slant of the frames in degrees
    int32_t grid_mode;        // 1 by distance, 2 by count
    int32_t xdist, ydist, xnum, ynum;
    int32_t grid_xorigin, grid_yorigin;
    int32_t grid_in_em;
    uint64_t guideline_count;
    guideline_item* guidelines;  // owned
};

// Parameters of adjusting points to guidelines: adjust_mode 1 moves points
// horizontally, 2 vertically, 3 to the nearest guideline, 4 to the nearest
// intersection of two guidelines; use_hlines adds the fixed heights as
// horizontal guidelines; the selection mode of the outline (1 points, 2..4
// contours) and a reference position (-100000: none) come from the caller.
struct ZaqGlAdjustParam {
    int32_t adjust_mode;
    int32_t use_hlines;
    int32_t selection_mode;
    float ref_x;
    float ref_y;
    int32_t spare;  // written 0
};
constexpr float kGuidelineNoReference = -100000.f;
void gl_adjust_param_init(ZaqGlAdjustParam* p);

// ---- The record ----
// Sets every field to its default and the list to empty (an existing list is
// not freed).
void guideline_param_init(ZaqGuidelines* g);
// Frees the list; the other fields stay.
void guideline_param_clear(ZaqGuidelines* g);
// A new record with the fields and its own copy of the list; null when out of
// memory. Free it with guideline_param_dup_free.
ZaqGuidelines* guideline_param_dup(const ZaqGuidelines* g);
void guideline_param_dup_free(ZaqGuidelines* copy);
uint64_t guideline_count(const ZaqGuidelines* g);

// ---- The list ----
// Order of two guidelines: kind 0 last, then by kind, then by their values.
int guideline_compare(const void* a, const void* b);
// Appends a copy of the item unless an equal one is listed already (0). 0 on
// success, 4 for a null record, 11 when out of memory (list unchanged).
int guideline_add(ZaqGuidelines* g, const guideline_item* item);
int guideline_add_horizontal(ZaqGuidelines* g, float y);
int guideline_add_vertical(ZaqGuidelines* g, float x);
// Through (x1, y1) with the angle of the direction to (x2, y2).
int guideline_add_diagonal(ZaqGuidelines* g, float x1, float y1, float x2, float y2);
int guideline_add_parabolic(ZaqGuidelines* g, float x0, float y0, float dy0, float dx0, float x1,
                            float y1, float dy1, float dx1);

// ---- Geometry ----
// Signed distance of (px, py) from a diagonal guideline, its unit direction
// and the foot point (each output may be null).
float diagonal_distance(const guideline_item* item, float px, float py, float* ux, float* uy,
                        float* fx, float* fy);
// Distance of (px, py) from a parabolic guideline (sampled for t from -3.05
// to about 4.05) and the nearest point; -1 when its tangents are parallel.
float parabola_nearest_point(const guideline_item* item, float px, float py, float* nx,
                             float* ny);
// Distance of (px, py) from the guideline when the point may move only
// horizontally (move_mode 1), only vertically (2) or freely (3), and the point
// reached; -1 when the guideline cannot be reached that way.
float guideline_distance(const guideline_item* item, float px, float py, int move_mode,
                         float* nx, float* ny);
// The guideline nearest to (px, py) under the adjust mode among those whose
// kind is in kind_mask: its index (-1 none), the point reached and the
// distance (-1 none).
int guideline_snap_point(const ZaqGuidelines* g, const ZaqGlAdjustParam* p, float px, float py,
                         int kind_mask, float* nx, float* ny, float* dist);

// The intersection points of the guidelines, for adjust mode 4.
struct guideline_points {
    int32_t count;
    int32_t capacity;
    float* xs;
    float* ys;
};
// Appends the intersection points of the record's guidelines to xs, ys
// (counted in table->count). 0; 1 when the capacity was reached (the points
// stored stay).
int guideline_intersections(const ZaqGuidelines* g, float* xs, float* ys, int capacity,
                            guideline_points* table);
// The table of adjust mode 4 (capacity 500); null for other modes or when
// out of memory.
guideline_points* guideline_points_new(const ZaqGuidelines* g, const ZaqGlAdjustParam* p);
void guideline_points_free(guideline_points** table);
// Moves (x, y) onto the nearest guideline as the adjust mode asks (mode 4:
// onto the nearest point of the table). Returns 0.
int guideline_adjust_point(float* x, float* y, const ZaqGuidelines* g, const ZaqGlAdjustParam* p,
                           const guideline_points* table);
