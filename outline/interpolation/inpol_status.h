// The interpolation status of a pair of characters: per contour, which
// elements of the left character (A) correspond to which elements of the
// right character (B), and how well.
#pragma once

#include <cstdint>

// Room for elements per contour.
constexpr int kInpolElements = 1000;

struct inpol_element {
    uint32_t von;     // first point index
    uint32_t bis;     // last point index
    int32_t art;      // element kind; 0 for an entry standing for the whole contour
    int32_t partner;  // index of the corresponding element of the other character, -1 none
    int32_t state;    // 1 matched (green), 2 partly (orange), 3 unmatched (red)
};

struct inpol_contour {
    uint32_t state;   // 0 not judged; 2 senses differ; 3 labels match; 4 labels differ
    int32_t count;    // elements in use
    inpol_element* elements;  // room for kInpolElements
};

struct inpol_status {
    int32_t state;    // 0 analysed; 1 counts differ or too few points; 2 sorting failed;
                      // 3 contours in another order
    int32_t ncont_a;
    int32_t ncont_b;
    inpol_contour* cont_a;
    inpol_contour* cont_b;
};

// A new zero-filled record for the contours of the two contour headers, each
// contour with room for kInpolElements elements; nullptr when memory runs out
// (nothing is left allocated).
inpol_status* new_inpol_status(const int16_t* khead_a, const int16_t* khead_b);

// Frees the element and contour arrays (the record itself stays for its
// owner to free); a null status is ignored.
void free_inpol_status(inpol_status* status);

// Contour c (0-based) of `contours` gets one element standing for the whole
// contour first..last (0-based) with the given element state; its count
// becomes 1. Out-of-range c is ignored.
void inpol_set_whole_contour(int c, const int16_t* khead, inpol_contour* contours, int ncont,
                             int state);

// Lists the record through the outline message receiver, contour by contour
// for A, then for B.
void dump_inpol_status(const inpol_status* status);
