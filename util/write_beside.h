// Writing a file beside its target. The new contents go to a file of their
// own in the target's folder, created exclusively under a fresh name (never
// through a link, never over an existing file), with the permission bits of
// the target when it exists and those of a newly created file otherwise.
// The caller fills it and renames it over the target once it is complete, so
// a failed save leaves the target as it was.
#pragma once

#include <cstdio>
#include <string>

// Creates the file beside target (named target + "_REO" and six random
// characters) and returns its descriptor, open for reading and writing, with
// its name in *temp_path; -1 when it cannot be created.
int create_beside(const char* target, std::string* temp_path);

// The same as a stdio stream opened "w+b"; null when it cannot be created.
std::FILE* fopen_beside(const char* target, std::string* temp_path);

// Opens an existing regular file for reading without following a link in
// its last component; -1 for a link, a file of another kind or a failure.
int open_regular_nofollow(const char* path);
