// The entries of the interpolation engine that prepare two characters for
// interpolation (reorder, rewrite and match their outlines) and analyse
// their elements. The engine itself (element analysis, assignment, support
// points and the outline edits) is not part of this program yet: these entries
// answer that nothing was done, so that their callers report the failure.
#pragma once

#include <cstdint>

struct inpol_status;

// Preparation of two cubic characters, in place. The switches are 16-bit 0
// or 1: contour order, rotation, section division, then support points,
// edits, a switch without effect, second mode. *error (0 on entry) receives
// the result: not 0 means the characters were not prepared.
void be_interpol_prepare(const char* name_a, const char* name_b, const int32_t* number_a,
                         const int32_t* number_b, int16_t* khead_a, const int32_t* khead_len_a,
                         int16_t* labels_a, float* x_a, float* y_a, const int32_t* cap_a,
                         int16_t* khead_b, const int32_t* khead_len_b, int16_t* labels_b,
                         float* x_b, float* y_b, const int32_t* cap_b, int32_t* n_a,
                         int32_t* n_b, const float* body, const int16_t* sw1, const int16_t* sw2,
                         const int16_t* sw3, const float* tolerance, const int16_t* sw4,
                         const int16_t* sw5, const int16_t* sw6, const int16_t* sw7,
                         const float* round_corner_threshold, const int32_t* debug,
                         int32_t* error);

// The same for two quadratic characters.
void interpol_prepare_qq(const char* name_a, const char* name_b, const int32_t* number_a,
                         const int32_t* number_b, int16_t* khead_a, const int32_t* khead_len_a,
                         int16_t* labels_a, float* x_a, float* y_a, const int32_t* cap_a,
                         int16_t* khead_b, const int32_t* khead_len_b, int16_t* labels_b,
                         float* x_b, float* y_b, const int32_t* cap_b, int32_t* n_a,
                         int32_t* n_b, const float* body, const int16_t* sw1, const int16_t* sw2,
                         const int16_t* sw3, const float* tolerance, const int16_t* sw4,
                         const int16_t* sw5, const int16_t* sw6, const int16_t* sw7,
                         const float* zero, const int32_t* debug, int32_t* error);

// Preparation of two digitised characters with their 17-float character
// headers (value 7 the point count, which the preparation leaves there) and
// twelve work arrays (six per character, of its capacity). *status receives
// the result.
void interpol_prepare_vdx(const char* name_a, const char* name_b, const int32_t* number_a,
                          const int32_t* number_b, float* header_a, int16_t* khead_a,
                          const int32_t* khead_len_a, int16_t* labels_a, float* x_a, float* y_a,
                          const int32_t* cap_a, float* header_b, int16_t* khead_b,
                          const int32_t* khead_len_b, int16_t* labels_b, float* x_b, float* y_b,
                          const int32_t* cap_b, float* const work[12], const int16_t* five1,
                          const int16_t* five2, const int16_t* sw1, const int16_t* sw2,
                          const int16_t* sw4, const int16_t* sw5, const int16_t* sw7,
                          const float* zero, const int32_t* debug, int32_t* status);

// The element analysis of two cubic, quadratic or digitised characters: a
// new status record owned by the caller (free_inpol_status, then free), or
// nullptr with *status_out not 0. Switches as be_interpol_prepare's status
// twin takes them: contour order, rotation, two further, the tolerance, and
// three more.
inpol_status* be_inpol_status(const char* name_a, const char* name_b, const int32_t* number_a,
                              const int32_t* number_b, int16_t* khead_a,
                              const int32_t* khead_len_a, int16_t* labels_a, float* x_a,
                              float* y_a, const int32_t* cap_a, int16_t* khead_b,
                              const int32_t* khead_len_b, int16_t* labels_b, float* x_b,
                              float* y_b, const int32_t* cap_b, const int32_t* n_a,
                              const int32_t* n_b, const int16_t* sw1, const int16_t* sw2,
                              const int16_t* sw3, const float* tolerance, const int16_t* sw4,
                              const int16_t* sw5, const int16_t* sw6, const int32_t* zero,
                              const int32_t* debug, int32_t* status_out);
inpol_status* qq_inpol_status(const char* name_a, const char* name_b, const int32_t* number_a,
                              const int32_t* number_b, int16_t* khead_a,
                              const int32_t* khead_len_a, int16_t* labels_a, float* x_a,
                              float* y_a, const int32_t* cap_a, int16_t* khead_b,
                              const int32_t* khead_len_b, int16_t* labels_b, float* x_b,
                              float* y_b, const int32_t* cap_b, const int32_t* n_a,
                              const int32_t* n_b, const int16_t* sw1, const int16_t* sw2,
                              const int16_t* sw3, const float* tolerance, const int16_t* sw4,
                              const int16_t* sw5, const int16_t* sw6, const int32_t* zero,
                              const int32_t* debug, int32_t* status_out);
inpol_status* vdx_inpol_status(const char* name_a, const char* name_b, const int32_t* number_a,
                               const int32_t* number_b, int16_t* khead_a,
                               const int32_t* khead_len_a, int16_t* labels_a, float* x_a,
                               float* y_a, const int32_t* cap_a, int16_t* khead_b,
                               const int32_t* khead_len_b, int16_t* labels_b, float* x_b,
                               float* y_b, const int32_t* cap_b, const int32_t* n_a,
                               const int32_t* n_b, const int16_t* sw1, const int16_t* sw2,
                               const int16_t* sw3, const float* tolerance, const int16_t* sw4,
                               const int16_t* sw5, const int16_t* sw6, const int32_t* zero,
                               const int32_t* debug, int32_t* status_out);

// The error word of an entry that did nothing.
constexpr int32_t kInpolNotPrepared = 1;
