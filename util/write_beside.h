// Replacing a file as a whole without ever destroying it.
#pragma once

#include <cstdio>
#include <functional>

// Results of write_beside besides the producer's own status.
enum WriteBesideResult : int {
    WRITE_BESIDE_OK = 0,
    WRITE_BESIDE_NO_TEMP = -1,     // the temporary file cannot be created
    WRITE_BESIDE_IO = -2,          // writing, flushing or closing it failed
    WRITE_BESIDE_NO_RENAME = -3,   // it cannot take the file's name
};

// Writes a new version of the file at path: produce writes the whole contents
// into a temporary file created exclusively in the same folder (named by the
// path with "_REO" and six random characters appended; never opened through
// a link), which then takes the old file's permissions and replaces it by
// rename. Returns 0; produce's status when it is not 0; or a
// WriteBesideResult. On any failure the temporary file is removed and the
// file at path is as it was.
int write_beside(const char* path, const std::function<int(std::FILE*)>& produce);
