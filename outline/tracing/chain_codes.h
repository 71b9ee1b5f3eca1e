// Chain-code steps of the border following: the next direction around a
// pixel and the sub-pixel position of a border vertex.
//
// Chain codes run 1 to 8 around the pixel (0 = no previous code); the
// direction index d = code - 1 runs 0 to 7 and the opposite of d is
// (d + 4) mod 8. Neighbour flags are 1 for a free (white) neighbour and 0 for
// a covered (black) one, in direction order.
#pragma once

#include <cstdint>

// The next chain code from the eight neighbour flags. Without a previous code
// (0) the first free neighbour followed by a covered one gives the covered
// one's code; otherwise the search starts two steps past the direction back
// to the previous pixel and takes the first covered neighbour. status 3 and
// next code 0 when there is no such neighbour (all free, or all covered at
// the start, or a previous code outside 0..8). Returns the status.
int chain_next_direction(const int16_t neighbours[8], int previous_code, int* next_code,
                         int* status);

// Sub-pixel offset (quarter pixels) of the border vertex at a pixel from the
// two chain codes before it and the two after it (codes[0..3], each 1 to 8).
// Returns 0; 1 (offset (0, 0)) when a code lies outside 1..8.
int feinp3(const int16_t codes[4], int32_t* dx, int32_t* dy);
