// Stem recognition and stem-keeping scaling of an outline, as the glyph model
// uses them: the recognition entries for digitised, cubic and quadratic
// outlines, the frame contour that lets the recognition measure the white
// space beside the outer stems, and the scaling of an outline about a fixed
// point that keeps its stem widths.
//
// Not built yet: the stem kernel. Until it lands the recognition reports no
// stems (status 0, counts 0), and the stem-keeping scaling maps the points
// about the fixed point without restoring the stem widths; both keep the
// number of points. The frame contour and the frame filter are complete.
#pragma once

#include <cstdint>

// Output arrays of a recognition (caller-owned; capacity stems):
// plstchar kind per stem (1 horizontal, 2 vertical, 5 diagonal, 8..11 curve
// stems), pfWidth width, plIndStm four point indices per stem (edge 1 start,
// end, edge 2 start, end), pfCoord eight coordinates per stem, and the pairs
// of curve extrema (indHCExtr labelled with their y distance, indVCExtr with
// their x distance).
struct StemOutput {
    int16_t count;
    float* pfCoord;
    float* pfWidth;
    int32_t* plstchar;
    int32_t* plIndStm;
    int16_t capacity;
    int32_t lNumHCExtr;
    int32_t* indHCExtr;
    int32_t lNumVCExtr;
    int32_t* indVCExtr;
};

// Recognition on a digitised outline of n points (mode 0 straight and
// diagonal stems, 1 curve stems as well; tolerance the parallelism tolerance;
// cv1 and cv2 words 3 and 4 of each contour's header entry). The status: 0,
// 1 or 2 (memory), 5 (kernel), 6 (overflow).
void stem_recognition_vdx(int16_t mode, int32_t tolerance, int32_t n, const int32_t* cv1,
                          const int32_t* cv2, const int16_t* labels, const float* x,
                          const float* y, StemOutput* out, int16_t* status, float body);
// The same on a cubic and on a quadratic outline with its contour header.
void stem_recognition_be(int16_t mode, int32_t tolerance, const int16_t* khead, int32_t n,
                         const int16_t* labels, const float* x, const float* y,
                         StemOutput* out, int16_t* status, float body);
void stem_recognition_qq(int16_t mode, int32_t tolerance, const int16_t* khead, int32_t n,
                         const int16_t* labels, const float* x, const float* y,
                         StemOutput* out, int16_t* status, float body);

// Puts a closed rectangle of five points (start, three corners, the start
// again) in front of the n points (the caller has made room for 5 more): the
// box of the points grown on every side by body / 10. The contour header is
// rebuilt; *n grows by 5. Returns 0.
int add_frame_contour(int32_t* n, int16_t* labels, float* x, float* y, int16_t* khead,
                      int32_t khead_len, float body, float* left, float* bottom, float* right,
                      float* top);
// Sets the width of every stem that has a point on the frame's left or right
// side to 0. Returns 0.
int drop_frame_stems(int16_t count, float* pfWidth, const int32_t* plIndStm, const float* x,
                     float left, float right);

// Scales the n points of a digitised outline by (sx, sy) about (fx, fy)
// keeping the stem widths (a factor of 0 counts as 1). *status 0.
void stem_scale_vdx(int32_t mode, int16_t* labels, float* x, float* y, int32_t* n, float sx,
                    float sy, float fx, float fy, int32_t* status, float body);
// The same for a cubic outline; the result is the status, 0 on success, and
// *n the point count afterwards.
int stem_scale_be(int32_t mode, int16_t* labels, float* x, float* y, int32_t* n,
                  const int16_t* khead, float sx, float sy, float fx, float fy, float body);
