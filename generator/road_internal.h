// Helpers shared by the files of the letter generation road.
#pragma once

#include <cstdint>

constexpr int kStorePathField = 256;

// Copies path into the store's blank-padded field. false (field untouched)
// when the path is empty, longer than the field allows (255 characters) or
// ends in a blank (the store would cut it): such a path is refused, never cut.
bool pad_store_path(const char* path, char field[kStorePathField]);

// Fills image (words long) with the header of a new sequential font (rws_seq_header_init's
// name and tag) and clears the words from the header's end to the free pointer, the room the
// directory grows into. The words behind the free pointer are left as they are: every one is
// written before the free pointer passes it, and none is read or written back before. Where
// the new header does not lie within the image, the whole image is cleared first.
void init_new_font_image(int16_t* image, int64_t words, const char* name, const char* tag,
                         int name_len, int tag_len);
