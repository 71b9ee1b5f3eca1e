// Writers of single characters, given as bare point arrays, into II block
// fonts, so that intermediate results of outline routines can be looked at.
// Each builds the character header from the points, opens the font (creating
// it when missing), writes the character under a key (font number * 65536 +
// character number), saves and closes the font, and reports on standard
// output. They return 0 or the status of the failing step.
#pragma once

#include <cstdint>
#include <cstdio>

int testwriteiic(const char* path, const int32_t* key, const int32_t* npoints,
                 const int16_t* types, const float* x, const float* y, const float* left_ref,
                 const float* right_ref);
// Keeps only the points whose type is above 0 and builds the key.
int testwriteiic_labelled(const char* path, const int32_t* font, const int32_t* character,
                          const int32_t* npoints, const int16_t* types, const float* x,
                          const float* y, const float* left_ref, const float* right_ref);
// As testwriteiic; a font created here gets its sizes scaled by body / 15000.
int testwriteiineu(const char* path, const int32_t* key, const int32_t* npoints,
                   const int16_t* types, const float* x, const float* y, const float* left_ref,
                   const float* right_ref, const int32_t* body);
// Five squares (half sides 100 to 500) around each centre, at most about 990 points.
int testwriteiineu_squares(const char* path, int32_t key, int32_t n, const float* xc,
                           const float* yc);
// As testwriteiineu; quiet suppresses the writing message; errors go to
// standard output and to err (when given).
int testwriteiineu1(const char* path, int32_t key, int32_t npoints, const int16_t* types,
                    const float* x, const float* y, const float* left_ref,
                    const float* right_ref, int32_t body, int quiet, std::FILE* err);
