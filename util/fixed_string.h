// Fixed-length text fields of the outline font store.
//
// A field of n characters holds its text left-aligned and padded with
// blanks, with no terminating NUL; its length always travels with it.
// Trailing blanks carry no meaning: "read " and "read" are the same text.
// Names in font headers, format tags and the command words of the record
// layers are such fields. A negative length counts as 0.
#pragma once

#include <cstdint>

// Copies min(dst_len, src_len) characters of src into dst and fills the rest
// of dst with blanks. Source and destination must not overlap.
void fstr_copy(char* dst, const char* src, int dst_len, int src_len);

// Compares two fields as if the shorter were blank-padded to the length of
// the longer. 0 when equal; otherwise the difference of the first differing
// characters taken as unsigned bytes (a's minus b's).
int32_t fstr_compare(const char* a, const char* b, int a_len, int b_len);

// Copies count fields (pieces[i] of lengths[i] characters) one after another
// into dst, each cut to the room that is left, and blank-fills the rest.
// The pieces must not overlap dst.
void fstr_concat(char* dst, const char* const* pieces, const int* lengths, int count, int dst_len);
