// The assignment mark of an element of an element list: whether it has been
// paired with an element of the other list, with which one, and the tag of
// the pairing. Elements count from 0. Messages go to the outline routines'
// message receiver (outline_set_message_sink).
#pragma once

#include <cstdint>

struct element_list;

// Mark element `index` as assigned to `partner` with `tag`. 0; 1 (with a
// message) for a missing list or an index outside 0..count-1, when nothing
// changes. assign_imerk reports when it overwrites an assignment.
int assign_imerk(element_list* list, int32_t index, int32_t partner, int32_t tag);
int assign_imerk_force(element_list* list, int32_t index, int32_t partner, int32_t tag);
// 1 with *partner and *tag when the element is assigned, 0 with both 0 when
// not, -1 (with a message, both 0) for a missing list or a bad index.
int is_imerk_assigned(const element_list* list, int32_t index, int32_t* partner, int32_t* tag);
// Clears the mark: 0, or 1 (with a message) for a missing list or a bad index.
int clear_imerk(element_list* list, int32_t index);
