// Code tables: character layout files and their line reader, the in-memory
// table ChaTable (columns, each with a key type: an index into the fixed
// table of key names, 0 "INDEX" being the row number and never stored) and
// its column lookups. The file reader and the other queries are not built
// yet.
#pragma once

#include <cstdint>
#include <cstdio>

// Reads one line into buffer (size n >= 2): up to a LF, a CR or CR LF (stored
// as one LF), the end of the file, or n - 1 characters (the rest of the line
// stays for the next call). Returns the buffer, or null at the end of the
// file with nothing read or when a character cannot be pushed back.
char* text_read_line(char* buffer, int n, std::FILE* file);

struct ChaColomn {
    int32_t keyType;  // 1 .. 74
    char* name;       // the canonical key name
    void* cells;      // lNoOfEntries cells of the key's cell kind
};

struct ChaTable {
    char* pchName;  // the path the table was read from
    FILE* file;     // open only while the table is read
    int16_t sNoOfKeys;
    int32_t lNoOfEntries;
    ChaColomn* pChaColomn;
};

// Clears every field.
void cha_table_init(ChaTable* table);
// The number of columns.
int16_t cha_table_keys(const ChaTable* table);
// The key type of the column at a position; -1 outside 0 .. keys - 1.
int32_t cha_table_key_type_at(const ChaTable* table, int16_t column);
// 0 for "INDEX"; else the key type of the first column whose name equals
// name; -1 when there is none.
int32_t cha_table_key_type(const ChaTable* table, const char* name);
