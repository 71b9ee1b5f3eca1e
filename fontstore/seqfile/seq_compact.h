// Compaction of the held image of a sequential outline font.
#pragma once

#include <cstdint>

// Sorts the character directory by (stored) character number and moves the
// character records together, in address order, directly behind the header
// (leaving three words for one more directory entry). Status 0, 18 when the
// directory is empty, 3 when the header or a record does not fit the image
// or records overlap (nothing is moved then), or a directory status.
// image_words bounds the image.
void rws_seq_compact(int16_t* image, int32_t* status, int64_t image_words);
