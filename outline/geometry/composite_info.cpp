// Composite glyph info files.
#include "outline/geometry/composite_info.h"
#include "outline/geometry/outline_messages.h"

#include "util/util.h"

#include <cstdlib>
#include <cstring>

namespace {

// A decimal number: leading blanks skipped, an optional sign, digits up to
// the first other character (0 without digits); held at the 32-bit limits.
int32_t number(const char* s)
{
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '-' || *s == '+')
        negative = *s++ == '-';
    int64_t v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v < (int64_t(1) << 32))
            v = v * 10 + (*s - '0');
        ++s;
    }
    if (negative)
        v = -v;
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

char* copy_text(const char* s)
{
    const size_t n = std::strlen(s);
    auto* c = static_cast<char*>(std::malloc(n + 1));
    if (c)
        std::memcpy(c, s, n + 1);
    return c;
}

// Replaces an owned name; false when memory runs out.
bool set_name(char** target, const char* value)
{
    char* c = copy_text(value);
    if (!c)
        return false;
    std::free(*target);
    *target = c;
    return true;
}

template <typename T>
T* grow_by_one(T* array, int32_t count)
{
    auto* a = static_cast<T*>(std::realloc(array, (static_cast<size_t>(count) + 1) * sizeof(T)));
    if (a)
        std::memset(static_cast<void*>(a + count), 0, sizeof(T));
    return a;
}

} // namespace

composite_info* composite_info_read(const char* path, int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    TextTable* table = nullptr;
    const int read = path ? readtable(&table, path, ":") : 1;
    if (read != 0 || !table) {
        *status = read ? read : 1;
        outline_message(" Cannot open composite file info %s!\n", path ? path : "");
        readtable_free(&table);
        return nullptr;
    }
    readtable_trim(table);
    auto* info = static_cast<composite_info*>(std::calloc(1, sizeof(composite_info)));
    bool ok = info != nullptr;
    for (int32_t r = 0; ok && r < table->count; ++r) {
        const TextTableRow& row = table->rows[r];
        if (row.count != 2)
            continue;
        const char* key = row.fields[0].text ? row.fields[0].text : "";
        const char* value = row.fields[1].text ? row.fields[1].text : "";
        composite_glyph* record = info->count > 0 ? &info->records[info->count - 1] : nullptr;
        composite_part* part =
            record && record->part_count > 0 ? &record->parts[record->part_count - 1] : nullptr;
        if (std::strcmp(key, "Components of GID") == 0) {
            composite_glyph* records = info->count < INT32_MAX
                                           ? grow_by_one(info->records, info->count)
                                           : nullptr;
            if (!(ok = records != nullptr))
                break;
            info->records = records;
            records[info->count++].gid = number(value);
        } else if (std::strcmp(key, "PostScriptName is") == 0) {
            if (record)
                ok = set_name(&record->ps_name, value);
        } else if (std::strcmp(key, "Part #") == 0) {
            if (!record)
                continue;
            composite_part* parts = record->part_count < INT32_MAX
                                        ? grow_by_one(record->parts, record->part_count)
                                        : nullptr;
            if (!(ok = parts != nullptr))
                break;
            record->parts = parts;
            ++record->part_count;
        } else if (std::strcmp(key, "GID") == 0) {
            if (part)
                part->gid = number(value);
        } else if (std::strcmp(key, "PartPsName") == 0) {
            if (part)
                ok = set_name(&part->ps_name, value);
        } else if (std::strcmp(key, "xpos") == 0) {
            if (part)
                part->xpos = number(value);
        } else if (std::strcmp(key, "ypos") == 0) {
            if (part)
                part->ypos = number(value);
        } else {
            outline_message("Line ignored %s\n", row.text ? row.text : "");
        }
    }
    readtable_free(&table);
    if (!ok) {
        composite_info_free(info);
        *status = 1;
        outline_message(" Cannot read composite file info %s: out of memory\n", path);
        return nullptr;
    }
    *status = 0;
    return info;
}

composite_glyph* composite_info_find(const char* name, composite_info* table)
{
    if (!table || !name)
        return nullptr;
    for (int32_t i = 0; i < table->count; ++i)
        if (table->records[i].ps_name && std::strcmp(table->records[i].ps_name, name) == 0)
            return &table->records[i];
    return nullptr;
}

void composite_record_dump(const composite_glyph* record, OutlineMessageFunc sink, void* context)
{
    if (!record || !record->ps_name || !sink)
        return;
    char line[512];
    std::snprintf(line, sizeof line, "GID %d PostScriptName %s", record->gid, record->ps_name);
    sink(context, line);
    for (int32_t k = 0; k < record->part_count; ++k) {
        const composite_part& p = record->parts[k];
        if (!p.ps_name)
            continue;
        std::snprintf(line, sizeof line, "    gid  %d Psname %s xpos %d ypos %d", p.gid, p.ps_name,
                      p.xpos, p.ypos);
        sink(context, line);
    }
}

void composite_info_dump(const composite_info* table, OutlineMessageFunc sink, void* context)
{
    for (int32_t i = 0; table && i < table->count; ++i)
        composite_record_dump(&table->records[i], sink, context);
}

void composite_info_free(composite_info* table)
{
    if (!table)
        return;
    for (int32_t i = 0; i < table->count; ++i) {
        composite_glyph& g = table->records[i];
        for (int32_t k = 0; k < g.part_count; ++k)
            std::free(g.parts[k].ps_name);
        std::free(g.parts);
        std::free(g.ps_name);
    }
    std::free(table->records);
    std::free(table);
}

int read_exact(std::FILE* file, void* buffer, size_t length)
{
    if (length == 0)
        return 0;
    if (!file || !buffer)
        return 1;
    return std::fread(buffer, 1, length, file) == length ? 0 : 1;
}
