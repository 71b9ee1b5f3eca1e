// Plain containers of owned strings: a list, a list of key-value pairs and a
// dictionary from a key to a list of values. They grow by one element per
// addition and look up linearly; keys compare by byte order. A null container
// gives 1 from the add operations and is ignored by the others. An add that
// cannot allocate leaves the container unchanged and gives 1.
#pragma once

#include <cstdint>

struct StrList {
    char** items;
    int32_t count;
};

struct KeyVal {
    char* key;
    char* value;
};

struct KeyValList {
    KeyVal* items;
    int32_t count;
};

struct MultiMapEntry {
    char* key;
    StrList* values; // allocated with zaqmalloc
};

struct MultiMap {
    MultiMapEntry* items;
    int32_t count;
};

void strlist_init(StrList* list);
int strlist_add(StrList* list, const char* s);
// A new copy of item index (free it); null for a null list or a bad index.
char* strlist_dup_item(const StrList* list, int32_t index);
// Frees the strings and the array; initialise the list again before reuse.
void strlist_free_items(StrList* list);

void keyval_list_init(KeyValList* list);
int keyval_list_add(KeyValList* list, const char* key, const char* value);
// Adds the integer of value to the stored value of key (appends when absent).
int keyval_list_add_sum(KeyValList* list, const char* key, const char* value);
const char* keyval_list_lookup(const KeyValList* list, const char* key);
int keyval_list_sort_by_value(KeyValList* list);
void keyval_list_print(const KeyValList* list);
void keyval_list_print_wide(const KeyValList* list);
void keyval_list_free(KeyValList* list);

void multimap_init(MultiMap* map);
int multimap_add(MultiMap* map, const char* key, const char* value);
void multimap_free(MultiMap* map);
