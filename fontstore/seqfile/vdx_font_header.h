// The header of a new sequential outline font, for the writers of characters.
#pragma once

#include <cstdint>

// Fills the header of a new font of the given name and format tag (the same
// words as rws_seq_header_init); the description is not read. Returns 0.
int init_vdx_char_header(int16_t* header, const char* name, const char* tag,
                         const void* description, int32_t name_len, int32_t tag_len);
