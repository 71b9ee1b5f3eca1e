// String-to-SID table: interns strings and numbers each distinct string with
// a small identifier (SID), 1, 2, 3, ... in order of addition. 0 is never
// given; 0xFFFFFFFF stands for no SID.
//
// New strings are appended unsorted; once more than 256 wait unsorted, the
// whole list is sorted by string and a second list sorted by SID is rebuilt
// for the reverse look-up. The table owns its copies of the strings; they
// stay where they are until the table is cleared or freed.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr uint32_t kStrSidNone = 0xFFFFFFFFu;

struct StrSidInfo {
    char* string;  // the table's own copy
    uint32_t sid;
};

struct StrSidTable {
    StrSidInfo* pSIList;   // first nsorted entries sorted by string, the rest in order of addition
    StrSidInfo* pSIListR;  // the sorted entries by SID (shares the strings); null until sorted
    uint64_t linfos;       // capacity of pSIList
    uint64_t ninfos;       // entries
    uint64_t nsorted;      // sorted entries of pSIList (and entries of pSIListR)
    uint32_t sidnext;      // the SID of the next new string
};

// A new empty table (null when out of memory) and its release (the pointer
// becomes null; a null pointer is left alone).
StrSidTable* StrSidNew();
void StrSidFree(StrSidTable** table);
void StrSidInit(StrSidTable* table);
// Frees the strings and both lists; the next SID is 1 again.
void StrSidClear(StrSidTable* table);

// Grows pSIList by 16 entries: 0, 1 out of memory, 2 no table.
int StrSidGrow(StrSidTable* table);
// Appends a copy of string with sid: 0, 1 out of memory, 2 no table or string.
int StrSidAppend(StrSidTable* table, const char* string, uint32_t sid);
// Sorts the unsorted entries into place and rebuilds the reverse list.
void StrSidSort(StrSidTable* table);
void StrSidRebuildReverse(StrSidTable* table);

// The SID of string; kStrSidNone when absent or for a null table or string.
uint32_t StrSidFind(const StrSidTable* table, const char* string);
// The table's copy of the string of sid; ".si.not.defined." when unknown.
const char* StrSidString(const StrSidTable* table, uint32_t sid);
// The SID of string, adding it when absent; kStrSidNone for a null table or
// string or when out of memory (the table is then unchanged).
uint32_t StrSidAdd(StrSidTable* table, const char* string);
// The table's own copy of string, added when absent.
const char* StrSidIntern(StrSidTable* table, const char* string);

// strcmp of the strings of two SIDs (an unknown SID compares as
// ".si.not.defined.").
int StrSidCompare(const StrSidTable* table, uint32_t sidA, uint32_t sidB);
// The number of entries; 0 for a null table.
uint64_t StrSidCount(const StrSidTable* table);
// Prints the table's fields and both lists (to standard output by default).
void StrSidDump(const StrSidTable* table, std::FILE* out = stdout);
