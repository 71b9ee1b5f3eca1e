// The contour header `khead`: how the points of a digitised outline divide
// into contours.
//
// khead is an array of signed 16-bit words. Words 0 and 1 hold the used
// length L (length words included) in 2048-radix: w0 = (L - 1) div 2048,
// w1 = L - 2048 * w0, so w1 runs from 1 to 2048. Then six words per contour
// (an RwsContour record). An empty header is {0, 2}.
//
// Point numbers are 1-based in every routine below except those whose name
// ends in 0 and find_point_contour, which take and give 0-based indices.
#pragma once

#include <cstdint>

// One contour record of the header, six 16-bit words.
struct RwsContour {
    int16_t addr_hi;  // first-point address A = 2 * (1-based first index) + 1,
    int16_t addr_lo;  //   split like the length words
    int16_t sense;    // +1 counter-clockwise, -1 clockwise, 0 open or empty
    int16_t depth;    // number of closed contours that enclose this one
    int16_t spare;    // written 0
    int16_t npoints;  // points of the contour, start and closing point included
};
static_assert(sizeof(RwsContour) == 12, "a contour record is six 16-bit words");

// Statuses of the header routines.
enum KheadStatus : int {
    KHEAD_OK = 0,
    KHEAD_TOO_SMALL = 17,         // the contours do not fit the capacity: grow and rebuild
    KHEAD_CONTOUR_TOO_LONG = 108, // a contour has more than 32767 points
};

// Largest number of points one contour may hold (its count is a 16-bit word).
constexpr int KHEAD_MAX_CONTOUR_POINTS = 32767;

// Splits n (>= 1) into 2048-radix words: hi = (n - 1) div 2048, lo = n - 2048 hi.
// The first element from e on (below n) labelled as a contour start (12), or n.
int next_contour_start(const int16_t* labels, int e, int n);

void khead_split(int n, int16_t* hi, int16_t* lo);
// Used length L of a header from its words 0 and 1.
int khead_length(const int16_t* khead);
// Number of contour records of a header: (L - 2) div 6, never negative.
int khead_contour_count(const int16_t* khead);

// Builds the header of the n points into khead (capacity words). Each contour
// runs from a point labelled 12 to the point before the next 12 or to point n;
// points ahead of the first 12 belong to no contour. Senses come from the
// signed area, depths from the nesting of closed contours. Status 0, 17 when
// the contours do not fit (the header must then not be read), or 108 when a
// contour has more than 32767 points. Returns the status and stores it
// through status when given.
int fkhvdx(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
           int capacity, int* status);
// fkhvdx with up to `samples` sample points per contour in the nesting test.
int fkhvdx_sampled(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                   int capacity, int* status, int samples);
// fkhvdx on points whose extremes the caller has just taken as fkhvdx takes
// them (coord_minmax of x and of y over the n points): box holds xmin, xmax,
// ymin, ymax. The same header, without reading the points for them again.
int fkhvdx_in_box(const int16_t* labels, const float* x, const float* y, int n, int16_t* khead,
                  int capacity, int* status, const float box[4]);
// Whether fkhvdx would build the header of the n points in capacity words (status 0), told
// from the labels alone, without building it.
bool khead_fits(const int16_t* labels, int n, int capacity);

// Contour c (1-based): sense, depth, first and last point (1-based), counted
// from point 1 by the point counts. status 1 (outputs untouched) for c < 1 or
// c beyond the last contour. Returns the status.
int vdx4poi(const int16_t* khead, int c, int* sense, int* depth, int* first, int* last,
            int* status);

// The same for a 0-based contour number with 0-based point indices; returns
// the status (1: bad contour, the outputs carry no meaning). Outputs may be null.
int get_contour_range0(const int16_t* khead, int c0, int* sense, int* depth, int* first0,
                       int* last0);
int get_contour_span0(const int16_t* khead, int c0, int* first0, int* last0);

// First and last point (1-based) of contour c from its address words and its
// point count. c must be a valid contour number.
void get_contour_first_last(int c, const int16_t* khead, int* first, int* last);

// Number of contours and the number of points they cover (0 without contours).
void get_contour_count(const int16_t* khead, int* ncontours, int* npoints);

// The contour (0-based) that holds the 0-based point index i0, with its first
// and last point (0-based). Returns 0 when found, 1 otherwise.
int find_point_contour(int i0, const int16_t* khead, int* first0, int* last0, int* c0);

// The 1-based numbers of the points labelled 12, at most max of them, into
// starts (max entries, cleared first). status 0; 1 when more than max exist
// (the first max are kept); 2 when n <= 0 or there is none. Returns the status.
int list_start_points(const int16_t* labels, int n, int max, int* count, int* starts,
                      int* status);
// The same with only the first *count entries of starts written, for callers that read
// no further.
int collect_start_points(const int16_t* labels, int n, int max, int* count, int* starts,
                         int* status);
