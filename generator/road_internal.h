// Helpers shared by the files of the letter generation road.
#pragma once

#include <cstdint>

constexpr int kStorePathField = 256;

// Copies path into the store's blank-padded field. false (field untouched)
// when the path is empty, longer than the field allows (255 characters) or
// ends in a blank (the store would cut it): such a path is refused, never cut.
bool pad_store_path(const char* path, char field[kStorePathField]);
