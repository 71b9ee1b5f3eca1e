// Whole-font conversion of the maker's outline fonts, character by character.
#pragma once

#include <cstdint>
#include <functional>

// Receives every message of a conversion (flag 0 and the text).
using conv_message = std::function<void(int flag, const char* text)>;

// Status codes of conv_font_1to1.
enum ConvFontStatus : int {
    CONV_NO_MEMORY = 1001,
    CONV_OPEN_INPUT = 1002,
    CONV_OPEN_OUTPUT = 1003,
    CONV_CREATE_OUTPUT = 1004,
    CONV_READ = 1005,
    CONV_CHAR_FAILED = 1006,
    CONV_CHAR_NO_ROOM = 1007,
    CONV_CHAR_INVALID = 1008,
    CONV_WRITE = 1009,
    CONV_CLOSE_INPUT = 1010,
    CONV_WRITE_OUTPUT = 1011,
    CONV_CLOSE_OUTPUT = 1012,
};

// Converts the sequential outline font at in_path into the one at out_path (created when
// missing, named after its file name): from the digitised form (tag "vx") or the cubic form
// (any other tag) into either, at the body size body (0: the input's; negative: its absolute
// value, and cubic to digitised then digitises every cubic section as a 32-point polygon).
// Same-form conversion rescales and rounds; cubic to digitised digitises and repairs the point
// kinds; digitised to cubic prepares the points and fits cubic sections. With overwrite 0 an
// existing character is kept (a warning per character). A character that cannot be converted
// is left out with its message. The fonts are opened on the reserved units 10 and 11 (a unit
// in use refuses the conversion), and both are closed and all storage released on every
// path. *status and the result: 0, or the last of the codes above.
int conv_font_1to1(const char* in_path, const char* out_path, const char* in_tag,
                   const char* out_tag, int body, int overwrite, int* status,
                   const conv_message& callback);

// Resets words 4 to 15 of the settings record of the outline conversion and fitting routines
// (contour_common) to their defaults, leaving the first four alone. Returns 0.
int conv_param_defaults();

struct RwsBlockFile;

// Converts the block font at in_path into the block font at out_path (created when missing),
// character by character: every character's points are normalised to a body of 15000, fitted
// anew with beqq2 (*tolerance handed on) and written at the body size *body (the input's when 0
// or less). The output header is copied from the input with its heights scaled. Every message
// goes to callback (flag 0; none without one). Both fonts are closed and all
// storage released on every path. Status: 0; 1 no memory; 2 a font cannot be opened; 5 a
// character cannot be read; 9 a character cannot be written; 10 beqq2 failed or the output
// cannot be saved.
int conv_ibiq_1to1(const char* in_path, const char* out_path, const float* tolerance,
                   const int* body, const conv_message& callback);

// Copies FontName, body size (15000 for a source without one), cap height, x-height, base
// distance and both angle words of an open block font into another, sets the target's
// alignment heights, and copies the SCAL block when both fonts have one. Returns 0.
int conv_copy_header(const RwsBlockFile* source, RwsBlockFile* target);
// The same with the body size *body and cap height, x-height and base distance scaled to it
// (truncated).
int conv_copy_header_scaled(const RwsBlockFile* source, RwsBlockFile* target, const int* body);
// Reads body size, cap height, x-height and the second angle word. Returns 0.
int conv_get_heights(const RwsBlockFile* font, int* body, int* cap_height, int* x_height,
                     int* angle2);
// Sets each value given (the angle words take their low 16 bits); the alignment heights are
// not updated. Returns 0.
int conv_set_heights(RwsBlockFile* font, const int* body, const int* cap_height,
                     const int* x_height, const int* base_distance, const int* italic_angle,
                     const int* angle2);
