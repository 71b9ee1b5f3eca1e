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
// The line routines read the lines; SfntCmapReadUvsFile and
// ttcmapUvsAllocCodeGidList also turn a CID or a glyph name into a glyph
// number through the font's code lists.
#pragma once

#include <cstddef>
#include <cstdint>

struct SfntCmapCodeList;
struct UCL;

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

// ---- Sequences resolved to glyphs ----
// Called for each line whose identifier resolves to a glyph number; a
// non-zero return stops the reading (and is no failure of it). list is the
// caller's pointer, handed through.
typedef int (*SfntCmapUvsEntryFunc)(void* list, uint32_t code, uint32_t selector,
                                    const char* collection, uint32_t glyph);

// Reads a sequences file and resolves each line's identifier: a CID through
// cidList (codes: CIDs as numbers), a glyph name through nameList (codes:
// names); the glyph is the glyph number of the first entry with that code
// (uclFindCode). Either list may be null. 0; TT_OPEN_ERR (7003) when the
// file cannot be opened; TT_READ_ERR (7004) when reading it fails; else
// TT_SYNTAX_ERR (7006) when some line could not be used: unparsable, its
// identifier not in the list, or its glyph no glyph number below 0xFFFF.
// The usable lines are still handed to the callback.
int SfntCmapReadUvsFile(const char* path, const UCL* cidList, const UCL* nameList, void* list,
                        SfntCmapUvsEntryFunc callback);

// Reads a sequences file into a new list of (code, selector, glyph)
// entries in the file's order: a first pass counts the usable lines, a
// second fills at most that many. A file that cannot be read or has bad
// lines gives a shorter (or empty) list, not a failure. 0, or 7002 when the
// entries cannot be allocated (the list is then empty). The list is freed
// with ttcmapUvsFreeCodeGidList.
int ttcmapUvsAllocCodeGidList(const char* path, const UCL* cidList, const UCL* nameList,
                              SfntCmapCodeList* list);
