// File and directory utilities of the font store.
#pragma once

// Copies the file source to target byte for byte (target is created or
// truncated): 0, the runtime's error number when either cannot be opened or
// the target's close fails, or the stream's error indicator on a short read
// or write (2 for a short write, 1 for a short read without one).
int duFileCopy(const char* source, const char* target);
