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
