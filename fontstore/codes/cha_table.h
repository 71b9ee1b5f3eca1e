// Code tables: character layout files and their line reader.
#pragma once

#include <cstdio>

// Reads one line into buffer (size n >= 2): up to a LF, a CR or CR LF (stored
// as one LF), the end of the file, or n - 1 characters (the rest of the line
// stays for the next call). Returns the buffer, or null at the end of the
// file with nothing read or when a character cannot be pushed back.
char* text_read_line(char* buffer, int n, std::FILE* file);
