// Variation sequences text files, in the manner of the Unicode IVD sequences
// file: one sequence a line, as the code and the variation selector in
// hexadecimal, the collection name and the sequence identifier, e.g.
//
//   # comment
//   3402 E0100; Adobe-Japan1; CID+13698
//   4E08 E0101; Moji_Joho; uni4E08.alt
//
// White space and ";" separate the fields; a code or selector may start
// with "x". The identifier is "CID+" and a decimal CID up to 65535, or a
// glyph name of letters, digits, "." and "_". Lines hold at most 255
// characters besides their line end; a longer line is refused whole.
//
// These routines read the lines; turning a CID or a glyph name into a glyph
// number is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>

// One sequence line, parsed. The texts point into the line buffer, which
// the parser cut into NUL-terminated pieces; they live as long as the line.
struct SfntCmapUvsLine {
    uint32_t code;
    uint32_t selector;
    const char* collection;
    int32_t cid;            // the CID, or -1 when the identifier is a glyph name
    const char* glyphName;  // the glyph name, or null for a CID
};

enum : int {
    SFNT_UVS_LINE_MAX = 255,  // characters of a line, its line end aside
    SFNT_UVS_BLANK = -1,      // SfntCmapParseUvsLine: an empty or comment line
};

// Parses one NUL-terminated line (its line end may still be on it) in
// place. 0 for a sequence line (*out filled); SFNT_UVS_BLANK for an empty or
// comment line; TT_SYNTAX_ERR (7006) for a line that cannot be used.
int SfntCmapParseUvsLine(char* line, SfntCmapUvsLine* out);

// Called for each sequence line; a non-zero return stops the reading (and
// is no failure of it).
typedef int (*SfntCmapUvsLineFunc)(void* context, const SfntCmapUvsLine* line);

// Reads `length` bytes of text line by line ("\n", "\r\n" or "\r" ends a
// line; the last line needs no line end). 0, or TT_SYNTAX_ERR (7006) when
// some line was too long or could not be used (the others are still read).
int SfntCmapScanUvsText(const char* text, size_t length, SfntCmapUvsLineFunc callback,
                        void* context);
// The same over a file: TT_OPEN_ERR (7003) when it cannot be opened,
// TT_READ_ERR (7004) when reading it fails.
int SfntCmapScanUvsFile(const char* path, SfntCmapUvsLineFunc callback, void* context);
