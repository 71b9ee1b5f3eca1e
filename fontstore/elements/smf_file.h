// SMF fonts: characters described as arrangements of strokes. The element
// file lists, per character code, the elements (strokes) it is made of, each
// placed in a target box; the stroke file lists, per element, its name and
// its contours of typed 16-bit points. Both are comma-separated text, one
// record per line. The characters built from them (SmfChar) keep each
// element's points apart so that views can draw them one by one.
#pragma once

#include <cstdint>

struct SmfDig {
    uint32_t element;        // id of an SmfStroke
    int16_t x0, x1, y0, y1;  // target box: left, right, bottom, top
};

struct SmfElement {  // one character of the element file
    uint32_t id;     // character code
    int32_t count;
    SmfDig* digs;
};

struct SmfContour {
    uint32_t number;  // the stroke number given in the file
    int32_t count;
    int16_t* types;
    int16_t* x;
    int16_t* y;
};

struct SmfStroke {  // one element of the stroke file
    uint32_t id;
    char* name;  // owned
    int32_t count;
    SmfContour* contours;
};

struct SmfData {
    char* element_path;
    int32_t element_count;
    SmfElement* elements;
    char* stroke_path;
    int32_t stroke_count;
    SmfStroke* strokes;
};

// Largest number of points of a character built from its elements.
constexpr int32_t kSmfCharMaxPoints = 500;

struct SmfChar {
    int32_t npoints;
    int16_t* types;
    float* x;
    float* y;
    uint32_t ndigs;
    // Per element, arrays of ndigs: its first and last point (from 0; last is
    // first - 1 for an element without points), id, name and target box.
    int32_t* first;
    int32_t* last;
    uint32_t* element;
    char** names;
    float* x0;
    float* x1;
    float* y0;
    float* y1;
};

// Messages of these routines go to the KA message sink (ka_set_message_sink).

// Reads both files into a new SmfData; null (with a message) when either
// cannot be read or holds a bad line.
SmfData* smf_open(const char* elementPath, const char* strokePath);
SmfData* smf_alloc();
void smf_close(SmfData** data);

// Replace the elements (strokes) of data by those of the file. 0; the status
// of readtable when the file cannot be read; 1 for a bad line (the data then
// holds no elements, or no strokes) or a missing SmfData.
int smf_read_elements(SmfData* data, const char* path);
int smf_read_elements_ref(SmfData** data, const char* path);
int smf_read_strokes(SmfData* data, const char* path);

// Write the element file: 0, or 1 when it cannot be written (a message then
// names it). The file is written beside its target and renamed over it.
int smf_write_elements(const SmfData* data, const char* path);
// The same writers returning 0 on success and non-zero otherwise; nothing is
// written when the file cannot be created. A stroke name holding a comma or
// a line end cannot be written and fails the write.
int smf_write_elements_new(const SmfData* data, const char* path);
int smf_write_strokes_new(const SmfData* data, const char* path);

void smf_sort_elements(int32_t count, SmfElement* elements);
void smf_sort_strokes(int32_t count, SmfStroke* strokes);
// qsort orders: the ids compared as signed 32-bit values.
int smf_element_compare(const void* a, const void* b);
int smf_stroke_compare(const void* a, const void* b);

// The outline of the character with the code: the points of every element's
// contours, fitted into the element's box. Null on failure with *status 1
// (no data, or no such character), 2 (out of memory or more than
// kSmfCharMaxPoints points) or 3 (an element missing from the stroke file).
SmfChar* smf_char_get(const SmfData* data, uint32_t code, int* status);
SmfChar* smf_char_get_ref(SmfData* const* data, const uint32_t* code, int* status);
void smf_char_free(SmfChar** ch);

// Scales and moves n points so that their box (mode 3: 0..255 in both
// directions) is centred in the target box; mode 2 keeps the proportions
// (the smaller factor for both). A box without width or height scales by 100.
void smf_fit_box(int32_t mode, int32_t n, float* x, float* y, const float* x0,
                 const float* x1, const float* y0, const float* y1);

// *result: 2 no character with the code, 1 the character has no dig of the
// element, 0 the first such dig's box is narrower than minWidth or lower than
// minHeight, 3 it is at least as large in both. Returns 0.
int smf_element_size_check(SmfData* const* data, const uint32_t* code, const uint32_t* element,
                           const int32_t* minWidth, const int32_t* minHeight, int32_t* result);

// The contour numbers of the strokes of every dig of the character (every
// element line with the code, every stroke with the dig's element id) in
// order into list. 0; 1 (with a message, *count at capacity) when the list
// cannot take them all.
int smf_char_stroke_numbers(const SmfData* data, uint32_t code, uint32_t* list, int32_t* count,
                            int32_t capacity);
