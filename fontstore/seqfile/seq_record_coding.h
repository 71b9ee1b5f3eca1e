// Scan-line record coding and the unchanged-record test of sequential fonts.
#pragma once

#include <cstdint>

// Compares the character about to be written (header values H, contour
// header khead, data words) with its stored record in the font word buffer
// image (held whole for kind "s"/"S", else the record last loaded behind the
// header). *result: 0 identical, else non-zero (the directory status when the
// character is not stored, 1 at the first difference or when the stored
// record does not fit the image). The two date words 5 and 7 are skipped for
// "vx" and "sc" fonts. image_words bounds the image.
void rws_char_unchanged(const int32_t* number, const char* kind, int32_t kind_len,
                        int16_t* image, const float* head, const int16_t* khead,
                        const int16_t* data, int32_t* result, int64_t image_words);

// Run-length coding of a scan-line character. Commands that pack: "WRITE",
// "NEW", "WWRF", "APP" (either case; "WWRF" without folding identical lines);
// any other command unpacks. runs holds per line the run boundaries (start,
// end) and the end-of-line marker 32000; lines: [0] entries of runs in use,
// [1] number of lines, [2 + k] first entry (from 1) of line k; lines_cap
// bounds that table (in entries). Status 17 when data, runs or lines are too
// small, 21 for metrics beyond 16 bits (pack) or a stored scale of 2 or more
// (unpack), 3 for a damaged byte stream or line table.
void rws_sc_codec(const char* command, int32_t command_len, int16_t* data,
                  const int32_t* data_cap, float* head, int16_t* khead, int16_t* runs,
                  const int32_t* runs_cap, int32_t* lines, const int32_t* lines_cap,
                  int32_t* status);
