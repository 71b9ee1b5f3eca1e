// Table text files: one row per line, each row split into fields at any of a
// set of delimiter characters. Every field keeps the delimiter that ended it,
// so a table is written back in the same form. Rows and fields count from 0.
#pragma once

#include <cstdint>

struct TextTableField {
    char* text;      // owned
    char delimiter;  // the character that ended the field; 0 at the line's end
};

struct TextTableRow {
    int32_t capacity;        // fields allocated; grows by 10
    int32_t count;           // fields in use
    TextTableField* fields;  // those beyond count are zero
    char* text;              // owned copy of the whole line as read
};

struct TextTable {
    int32_t capacity;     // rows allocated; grows by 100
    int32_t count;        // rows in use
    TextTableRow* rows;   // those beyond count are zero
};

// Longest line the reader takes (characters, without the line end).
constexpr int32_t kTableLineMax = 10238;
// Status of readtable for a longer line.
constexpr int kTableLineTooLong = 2;

// Reads a file ("-" for standard input) into a new table stored in *table.
// A line ends at LF, CR or CR LF; the last one needs no end. Delimiters of
// exactly two blanks squeeze runs of blanks; of exactly three blanks also
// trim the line first. 0; 1 when the file cannot be opened or read or
// memory runs out; kTableLineTooLong (with a message through core_message) for a line of
// more than kTableLineMax characters, refused before it is split. After a
// failure the table read so far stays for readtable_free.
int readtable(TextTable** table, const char* path, const char* delims);
// As readtable, each line first cut at the first occurrence of cut (when set).
int readtable_cut(TextTable** table, const char* path, const char* cut, const char* delims);
// Frees the table and sets *table to null.
void readtable_free(TextTable** table);
// Frees the fields and text of one row (the row stays, emptied).
int freezeile(TextTable* table, int32_t row);
int delete_line(TextTable* table, int32_t row);
int insert_line(TextTable* table, int32_t row);
// Appends column `column` (which must equal the row's field count) to a row.
int insert_column(TextTable* table, int32_t row, int32_t column, const char* text,
                  const char* delimiter);
int writetable(const TextTable* table, const char* path);
int writetable_status(const TextTable* table, const char* path, int* status);
void printtable(const TextTable* table);
void table_fill_delims(TextTable* table, char delimiter);
void readtable_trim(TextTable* table);
void table_remove_tabs(TextTable* table);
void table_report_blanks(const TextTable* table);
// Sorts the rows by table_row_compare. 1 for a missing table or rows.
int table_sort(TextTable* table);
// Sorts the rows by one column: as text (byte order) or as numbers (an "x"
// or "X" prefix reads hexadecimal), times direction (+1 or -1).
int table_sort_by_column(TextTable* table, int32_t column, int text, int direction);
// Sorts rows of name tables (at least 3 fields each, all rows alike). 1 for
// missing rows; 2, with the messages on standard output, for malformed rows
// (nothing is sorted then).
int table_sort_names(TextTableRow* rows, int32_t count);

// Row orders (qsort comparators over TextTableRow).
int table_row_compare(const void* a, const void* b);
int table_row_compare_names(const void* a, const void* b);
int table_row_compare_traced(const void* a, const void* b);

void str_trim_left(char* s);
void str_trim_right(char* s);
void str_remove_tabs(char* s);
void str_squeeze_blanks(char* s);
// The text up to the first delimiter at *cursor as a new string (free it);
// *delimiter gets the delimiter (0 at the end) and the cursor moves past it.
// Null (and *delimiter 0) when nothing is left.
char* str_next_token(char** cursor, const char* delims, char* delimiter);
