// The raster tracer's work memory, its scan input and its parameters.
//
// The autotrace follows the borders of the black regions of a scan-line image
// and stores every closed border as a start point and a run of small integer
// steps (the VE form, in quarter pixels) in one process-wide work memory,
// VfMem. The scan input is the image as a run table with the character's
// metrics in pixels. The pipeline parameters steer the conversion of the
// traced contours into outline points.
#pragma once

#include <cstdint>

// The scan-line image and the character's metrics in pixels. Line i (0-based)
// has its transition words at runs[lines[i]] .. runs[lines[i] + counts[i] - 1],
// in pairs (start, end) of rising columns, ended by the word 32000; a pair
// (s, e) covers the columns X with |s| < X <= |e|. A word made negative has
// been passed by a border already.
struct ScInput {
    int16_t number;
    float advance, lsb, width, rsb;
    float xmin, xmax, ymin, ymax;
    int16_t* runs;
    int32_t* lines;
    int32_t* counts;
    int32_t run_words;
    int32_t line_count;
};

// One traced contour: the number (from 1) of the step after its last step,
// its step count, its start point (quarter pixels), the width and height of
// the box of its vertices and its area (sixteenths of a square pixel).
struct VfContour {
    int32_t end;
    int32_t steps;
    int32_t start_x;
    int32_t start_y;
    int32_t width;
    int32_t height;
    int32_t area;
};

// The work memory. dx and dy hold the steps of all contours one after the
// other (step_capacity entries each, not cleared); contours holds
// contour_capacity records; params the eight conversion values copied from
// the scan input.
struct VfMem {
    int32_t spare;
    int32_t step_count;
    int32_t contour_count;
    VfContour* contours;
    int16_t* dx;
    int16_t* dy;
    float* params;
    int32_t step_capacity;
    int32_t contour_capacity;
};

// The autotrace parameter record of the trace function. The fields from
// dust_size to the end are the parameter block of the autotrace routine.
struct QZAQffFuncCharTraceParameter {
    int32_t flags;        // 1 keep metrics, 2 redo trace
    double xoff, yoff;    // position of the background image in pixels
    int32_t dust_size;    // contours of this pixel area or less are dropped
    int32_t vdx_limit;    // smaller contours are traced as polygons
    int16_t modus;        // 0 automatic, 1 by contour size, 2 fixed values, 3 pixels 1:1
    double tol_sc, tol_lc;
    double smo_sc, smo_lc;
    double sli_sc, sli_lc;
    double cor_sc, cor_lc;
    double tol;           // modus 2: tolerance
    double smo;           // modus 2: element length
    double sli;           // modus 2: minimum radius
    double cor;           // modus 2: corner angle in degrees
    double spare[2];
};

// Parameters of the conversion of traced contours into outline points: the
// curve switch (1 fit curves, 0 polygons only) and, in quarter pixels, the
// tolerance, the smoothing length and the slide length, and the corner angle
// in radians.
struct TraceParams {
    int curve_flag = 1;
    double tolerance = 0.0;
    double smoothing = 0.0;
    double slide = 0.0;
    double corner_angle = 0.0;
};

// The tracer's process-wide state: the work memory, the scan input and the
// conversion parameters.
struct TracerState {
    VfMem* mem = nullptr;
    ScInput scan{};
    TraceParams params{};
};
TracerState& tracer_state();
// Frees the work memory and clears the scan input and the parameters.
void tracer_state_reset();

// Statuses of the work memory routines.
enum VfMemStatus : int { VFMEM_NO_MEMORY = 83, VFMEM_BAD_SIZE = 87, VFMEM_NO_ARRAY = 88 };

// Allocates the work memory for step_capacity steps and contour_capacity
// contours (freeing an earlier one). 0; 87 when a capacity is 0 or less
// (nothing allocated); 83 when an allocation fails. A failure is recorded in
// the error structure at step 1 (size, header), 2 (parameters), 3 (contours),
// 4 (dx) or 5 (dy); what was allocated before stays reachable for ve_free.
int getVfMem(int step_capacity, int contour_capacity);

// Grows (or shrinks) the step arrays to new_steps entries when new_steps > 0
// and the contour records to new_contours when new_contours > 0, keeping
// their first entries; the old sizes are not read. 0; 87 when neither is
// above 0; 88 when an array to resize does not exist; 83 when out of memory,
// the array then as it was. A failure is recorded in the error structure at
// level 1 (sizes), 2 or 3 (steps: missing, no memory), 4 or 5 (contours);
// the later failure counts.
int updVfMem(int old_steps, int new_steps, int old_contours, int new_contours);

// Frees the work memory with all its arrays; nothing when there is none.
void ve_free();

// Fills the parameter block of the work memory from the scan input: 4 times
// advance, lsb, width and rsb, then xmin, xmax, ymin, ymax. Returns 0.
int vfmem_copy_params();

// The eight neighbours N0..N7 of pixel (line L, column b) of the scan
// input's image, 1 free and 0 covered, in this order: (L-1, b+1), (L, b+1),
// (L+1, b+1), (L+1, b), (L+1, b-1), (L, b-1), (L-1, b-1), (L-1, b); lines
// count from 1. full 1 computes all of them; otherwise n holds the
// neighbourhood of the pixel before step m (1..8 towards N0..N7) and only the
// new line or column is read. Lines outside the table count as empty.
void pixel_neighbours_rle(int full, int m, int L, int b, int16_t n[8]);

// Sets the conversion parameters from the autotrace record: the curve switch
// becomes 1; modus 2 sets the lengths to 4 tol, 4 smo and 4 sli and the
// corner angle to cor degrees in radians less 1e-5, and clears the switch
// when the tolerance is below 1e-7; modus 3 clears the switch. Returns 0.
int ve_conversion_mode(const QZAQffFuncCharTraceParameter* p);
