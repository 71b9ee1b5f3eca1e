// The core's error structure: a short call trace of the failure in the
// tracing, contour-knot, element and work-memory routines.
//
// A routine that fails pushes one level (the step at which it failed and its
// own name) and the text number of the failure; its callers push their own
// levels on the way out. The structure keeps at most 20 levels; later pushes
// change nothing at all. It is one process-wide record, zero at start.
#pragma once

#include <cstdint>

constexpr int kErrorLevels = 20;

struct ErrorLevel {
    uint16_t position;   // step of the routine at which the failure was found
    char name[16];       // routine name, at most 15 characters and a NUL
};

struct fehlerstruktur {
    uint8_t code;                // not shown by the dump
    int8_t depth;                // recorded levels, 0..20
    ErrorLevel levels[kErrorLevels];
    uint16_t second_code;        // not shown by the dump
    uint16_t text_number;
    uint16_t origin_text_number;
    uint16_t action_number;
    char text[142];              // additional text, NUL-terminated
};

// The one error structure of the process.
const fehlerstruktur& error_structure();

// Records one level. The integer arguments are taken as 16-bit values (code
// as 8-bit); each of them is stored only when it is not 0. The text is stored
// unless it begins with the digit '0' (an empty or null text empties the
// field). Nothing at all is recorded once 20 levels are held. Returns 0.
int error_push(int position, const char* name, int code, int second_code, int text_number,
               int origin_text_number, int action_number, const char* text);

// Prints the structure to standard output. Returns 0.
int error_dump();

// Sets the whole structure to zero. Returns 0.
int error_clear();
