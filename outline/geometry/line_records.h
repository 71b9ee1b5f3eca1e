// Line-record text files: a text file held in memory as a list of its lines,
// each with its line number, to be copied, searched, cut, trimmed, written
// or appended to other files. Records count from 0, line numbers from 1.
#pragma once

#include <cstdint>

struct AfRecord {
    char* text;      // owned copy of the line without its line feed
    int32_t number;  // the line's number, from 1
};

struct AfFile {
    int32_t capacity;  // records allocated; grows by 100
    int32_t count;     // records in use
    AfRecord* records;
};

// Longest piece of a line in one record: a longer line becomes several.
constexpr int32_t kAfLinePiece = 99999;

// Messages of these routines go to the outline routines' message receiver
// (outline_set_message_sink, outline_messages.h).

// Reads a text file into a new AfFile stored in *file. 0; 1 when the file
// cannot be opened or memory runs out (the records read so far then stay in
// *file for affree).
int afread(AfFile** file, const char* path);
// Frees the records and the file; *file becomes null. 0.
int affree(AfFile** file);
// Frees the text of record i (the record stays, without text). 0.
int freerec(AfFile* file, int32_t i);
// Removes a final line feed from text itself, then appends a copy of it with
// the number count + 1. 0; 1 when there is no file or memory runs out.
int afaddline(AfFile* file, char* text);
// A deep copy (null, with nothing left behind, when memory runs out).
AfFile* afcopy(const AfFile* file);
// Write every text and a line feed: afwrite to a new file (written beside the
// target and renamed over it), afappend to the end of the file. 0; 1 when
// the file cannot be opened or written.
int afwrite(const AfFile* file, const char* path);
int afappend(const AfFile* file, const char* path);
// The same lines on standard output. 0.
int afprint(const AfFile* file);
// Cuts every line at the first occurrence of the pattern (an empty pattern
// occurs nowhere). 0.
int afcut(AfFile* file, const char* pattern);
// Removes the leading and trailing blanks of every line. 0.
int aftrim(AfFile* file);
// Searches for the pattern from column startColumn of record startRecord on,
// later records from their start: 0 with the record and the column of the
// first occurrence; 1 (record and column 0) when there is none.
int affind(const AfFile* file, const char* pattern, int32_t startRecord, int32_t startColumn,
           int32_t* record, int32_t* column);
// Searches the text from offset start: 0 and the position from the text's
// start when found; 1 and position 0 otherwise (also for an offset outside
// the text).
int strfind_from(const char* text, const char* pattern, int32_t start, int32_t* position);
