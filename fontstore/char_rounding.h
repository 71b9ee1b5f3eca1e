// Coordinate rounding of a character before it goes to a format with whole
// coordinates.
#pragma once

struct RwsChar;

// Refreshes the header (no shift, no rebuild), then policy 0 fits the
// character into 16 bits with the smallest common step (the box then starts
// at x = 0); policies 1 and 2 round to whole units with the box starting at
// the left side bearing; other policies only refresh the header. The status
// is also stored in the record (103 for a null record).
int rws_char_round_coords(RwsChar* ch, int policy);
// Step rounding into the signed 16-bit range. Returns 0.
int rws_char_fit_16bit(RwsChar* ch);
// Whole units, the origin at x = 0. Returns 0.
int rws_char_round_shift(RwsChar* ch);
