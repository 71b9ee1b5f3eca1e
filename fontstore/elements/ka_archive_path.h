// Paths of KA files kept in archives: folder trees whose root is the value of
// the environment variable "ar" + archive code (ending with "/"), with an
// inner layout that depends on the archive.
#pragma once

#include <cstdint>

// Builds the path of the file name.extension of the archive code (blank code:
// the bare file name) into the 80-character field result: the path ended by
// a NUL, the rest blanks. 0 on success; 1, with an empty path, when the path
// would not fit in 79 characters or the name is blank.
int ka_archive_path(const char* code, const char* name, const char* extension, char* result,
                    int32_t codeLength, int32_t nameLength, int32_t extensionLength);
