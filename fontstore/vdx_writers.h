// Writers of single characters, given as bare point arrays (labels, x, y),
// into sequential "vx" fonts. Both build the character header from the points
// and report what they do on standard output.
#pragma once

#include <cstdint>

// The widths of a character header as the file keeps them: entries 8
// (advance), 9 (left side bearing) and 10 (box width) rounded to whole units,
// halves away from zero, and entry 11 (right side bearing) = 8 - 9 - 10, so
// that the stored widths add up. Values that are not finite stay as they are
// (the record coder refuses them).
void head_round_widths(float* head);

// Largest number of points testwrite_vdx_record takes.
constexpr int32_t kTestwriteMaxPoints = 1000;

// Writes one character into the "vx" font open on unit 66 (image, size and
// kind as rws left them; data is the record buffer). The advance width is
// lsb + box width + rsb; the widths are stored as head_round_widths gives
// them. On failure prints " testwrite: error rwbvdx status
// %d\n" and stores the status (17 for more than 1000 points); on success the
// status is left as it was. path is not used.
void testwrite_vdx_record(const char* path, const int32_t* number, const int32_t* npoints,
                          const int16_t* types, const float* x, const float* y, const float* lsb,
                          const float* rsb, int16_t* image, const int32_t* size, int16_t* data,
                          const int32_t* data_cap, char* kind, int32_t* status);

// Opens the "vx" font at path on unit 61 (creating it, named "testwrite",
// when missing), writes one character (labels taken modulo 100; *number -1
// appends under a new number, which is given back), writes the header back
// and closes the font. Returns 0 or the status of the failing step (nothing
// is written once opening fails).
int testwritevdxc_append(const char* path, int32_t* number, int32_t npoints, const int16_t* types,
                         const float* x, const float* y);

// One outline of the rebuild's debug files: a null count leaves it out.
struct DebugOutline {
    const int32_t* count;
    const int16_t* labels;
    const float* x;
    const float* y;
};

// Writes the four outlines of a rebuild as character number, each into its
// own "vx" font in the folder (testwritevdxc_append): the old cubic outline
// into "beold.be", the old digitisation into "vdxold.vdx", the new
// digitisation into "vdxnew.vdx" and the new cubic outline into "benew.be".
// Returns 0 or the status of the first write that failed (the later ones are
// still tried).
int bbe_write_debug_files(const char* folder, int32_t number, const DebugOutline& old_be,
                          const DebugOutline& old_digs, const DebugOutline& new_digs,
                          const DebugOutline& new_be);
