#include "util/string_lists.h"

#include "util/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char* dup(const char* s)
{
    const char* t = s ? s : "";
    size_t n = std::strlen(t);
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (out)
        std::memcpy(out, t, n + 1);
    return out;
}

template <class T>
bool grow_by_one(T** items, int32_t count)
{
    void* p = std::realloc(*items, sizeof(T) * (static_cast<size_t>(count) + 1));
    if (!p)
        return false;
    *items = static_cast<T*>(p);
    return true;
}

int compare_values(const void* a, const void* b)
{
    return std::strcmp(static_cast<const KeyVal*>(a)->value, static_cast<const KeyVal*>(b)->value);
}

} // namespace

void strlist_init(StrList* list)
{
    if (list)
        *list = StrList{nullptr, 0};
}

int strlist_add(StrList* list, const char* s)
{
    if (!list)
        return 1;
    char* copy = dup(s);
    if (!copy || !grow_by_one(&list->items, list->count)) {
        std::free(copy);
        return 1;
    }
    list->items[list->count++] = copy;
    return 0;
}

char* strlist_dup_item(const StrList* list, int32_t index)
{
    if (!list || index < 0 || index >= list->count)
        return nullptr;
    return dup(list->items[index]);
}

void strlist_free_items(StrList* list)
{
    if (!list)
        return;
    for (int32_t i = 0; i < list->count; ++i)
        std::free(list->items[i]);
    std::free(list->items);
    list->items = nullptr;
    list->count = 0;
}

void keyval_list_init(KeyValList* list)
{
    if (list)
        *list = KeyValList{nullptr, 0};
}

int keyval_list_add(KeyValList* list, const char* key, const char* value)
{
    if (!list)
        return 1;
    char* k = dup(key);
    char* v = dup(value);
    if (!k || !v || !grow_by_one(&list->items, list->count)) {
        std::free(k);
        std::free(v);
        return 1;
    }
    list->items[list->count++] = KeyVal{k, v};
    return 0;
}

int keyval_list_add_sum(KeyValList* list, const char* key, const char* value)
{
    if (!list)
        return 1;
    for (int32_t i = 0; i < list->count; ++i) {
        if (std::strcmp(list->items[i].key, key ? key : "") != 0)
            continue;
        int a = 0, b = 0;
        std::sscanf(value ? value : "", "%d", &a);
        std::sscanf(list->items[i].value, "%d", &b);
        char text[24];
        std::snprintf(text, sizeof text, "%d", a + b);
        char* sum = dup(text);
        if (!sum)
            return 1;
        std::free(list->items[i].value);
        list->items[i].value = sum;
        return 0;
    }
    return keyval_list_add(list, key, value);
}

const char* keyval_list_lookup(const KeyValList* list, const char* key)
{
    if (!list || !key)
        return nullptr;
    for (int32_t i = 0; i < list->count; ++i)
        if (std::strcmp(list->items[i].key, key) == 0)
            return list->items[i].value;
    return nullptr;
}

int keyval_list_sort_by_value(KeyValList* list)
{
    if (list && list->count > 1)
        std::qsort(list->items, static_cast<size_t>(list->count), sizeof(KeyVal), compare_values);
    return 0;
}

void keyval_list_print(const KeyValList* list)
{
    for (int32_t i = 0; list && i < list->count; ++i)
        std::printf("%s;%s\n", list->items[i].value, list->items[i].key);
}

void keyval_list_print_wide(const KeyValList* list)
{
    for (int32_t i = 0; list && i < list->count; ++i)
        std::printf("%s     ;     %s\n", list->items[i].key, list->items[i].value);
}

void keyval_list_free(KeyValList* list)
{
    if (!list)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        std::free(list->items[i].key);
        std::free(list->items[i].value);
    }
    std::free(list->items);
    list->items = nullptr;
    list->count = 0;
}

void multimap_init(MultiMap* map)
{
    if (map)
        *map = MultiMap{nullptr, 0};
}

int multimap_add(MultiMap* map, const char* key, const char* value)
{
    if (!map)
        return 1;
    for (int32_t i = 0; i < map->count; ++i)
        if (std::strcmp(map->items[i].key, key ? key : "") == 0)
            return strlist_add(map->items[i].values, value);
    char* k = dup(key);
    auto* values = static_cast<StrList*>(zaqmalloc(sizeof(StrList)));
    if (!k || !values || strlist_add(values, value) != 0 || !grow_by_one(&map->items, map->count)) {
        std::free(k);
        if (values)
            strlist_free_items(values);
        std::free(values);
        return 1;
    }
    map->items[map->count++] = MultiMapEntry{k, values};
    return 0;
}

void multimap_free(MultiMap* map)
{
    if (!map)
        return;
    for (int32_t i = 0; i < map->count; ++i) {
        std::free(map->items[i].key);
        strlist_free_items(map->items[i].values);
        std::free(map->items[i].values);
    }
    std::free(map->items);
    map->items = nullptr;
    map->count = 0;
}
