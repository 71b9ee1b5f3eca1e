// Re-encoding: the copy of one outline font of the program's formats into
// another, character by character, with every character converted to the
// outline format and body size of the target, optionally improved and its
// contours turned, and optionally renumbered from one encoding to another
// through two columns of a character layout file. Also the mapping of
// Unicode code points to Windows-1252 bytes.
#pragma once

#include <cstdint>

#include "fontstore/codes/cha_table.h"

struct RwsChar;
struct ocp_param;

// A renumbering: the layout file and the names of its two numeric columns
// that hold the source and the target character numbers.
struct ReencodeSpec {
    const char* chaFile;
    const char* sourceKey;
    const char* targetKey;
};

// Statuses of zaq2zaq besides those of the font and character operations.
enum Zaq2ZaqStatus : int {
    ZAQ2ZAQ_NO_MEMORY = 100,
    ZAQ2ZAQ_BAD_ARGUMENT = 101,     // a path is null, or both paths name one file
    ZAQ2ZAQ_BAD_REQUEST = 1001,     // a text of the request is missing
    ZAQ2ZAQ_LIST_FAILED = 1000,     // + the status of the code list built from the layout file
    ZAQ2ZAQ_NOT_NUMERIC = 1003,     // the code list's codes or glyphs are not numbers
};

// Copies source into target (created anew; its format from its extension):
// body 0 or less takes the source's body size; sense -1 or a mode 0..5 of
// rwb_sense_of_rotation; improve non-zero runs the outline improver;
// params go to rwb_convert (null: its defaults); request null copies the
// numbers as they are. Messages (cut to 255 characters) go to message when
// given. 0; minus the number of characters left out (no valid target
// number, a target already written, no room in the target, a source number
// without a target code); or a failure status, after which no target file
// is left. Refuses (101, nothing removed) when both paths name one file.
int zaq2zaq(const char* source, const char* target, int body, int sense, int improve,
            const ocp_param* params, const ReencodeSpec* request, ChaMessageFunc message);

// Runs the outline improver on ch (extreme points, with the limit tex of
// params); a changed outline loses its hint instructions. Status.
int zaq2zaq_improve_char(RwsChar* ch, const ocp_param* params);

// The Windows-1252 byte of a code point: 0..255 themselves, the 25 others of
// the code page (and U+2212 as a hyphen), 0x2A for everything else.
uint8_t unicode_to_cp1252(uint16_t u);
