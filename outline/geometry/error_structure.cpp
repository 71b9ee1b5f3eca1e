// The core's error structure and its dump.
#include "outline/geometry/error_structure.h"

#include <cstdio>
#include <cstring>

namespace {

fehlerstruktur g_errors{};

// Copies text into a field of size bytes, cut to fit and NUL-terminated.
void copy_text(char* field, size_t size, const char* text)
{
    std::snprintf(field, size, "%s", text ? text : "");
}

} // namespace

const fehlerstruktur& error_structure()
{
    return g_errors;
}

int error_push(int position, const char* name, int code, int second_code, int text_number,
               int origin_text_number, int action_number, const char* text)
{
    if (g_errors.depth > kErrorLevels - 1)
        return 0;
    ErrorLevel& level = g_errors.levels[g_errors.depth];
    level.position = static_cast<uint16_t>(position);
    copy_text(level.name, sizeof level.name, name);
    if (static_cast<uint8_t>(code) != 0)
        g_errors.code = static_cast<uint8_t>(code);
    if (static_cast<uint16_t>(second_code) != 0)
        g_errors.second_code = static_cast<uint16_t>(second_code);
    if (static_cast<uint16_t>(text_number) != 0)
        g_errors.text_number = static_cast<uint16_t>(text_number);
    if (static_cast<uint16_t>(origin_text_number) != 0)
        g_errors.origin_text_number = static_cast<uint16_t>(origin_text_number);
    if (static_cast<uint16_t>(action_number) != 0)
        g_errors.action_number = static_cast<uint16_t>(action_number);
    if (!text || text[0] != '0')
        copy_text(g_errors.text, sizeof g_errors.text, text);
    ++g_errors.depth;
    return 0;
}

int error_dump()
{
    std::printf("\n Fehlerstruktur: \n");
    std::printf("\n Aktionsnummer   : %x", static_cast<unsigned>(g_errors.action_number));
    std::printf("\n Textnummer      : %x", static_cast<unsigned>(g_errors.text_number));
    std::printf("\n Textnummer (Urs): %x", static_cast<unsigned>(g_errors.origin_text_number));
    std::printf("\n Zusatztext: %60.60s", g_errors.text);
    std::printf("\n");
    std::printf("\n Tiefe         : %d", static_cast<int>(g_errors.depth));
    for (int k = 0; k < g_errors.depth && k < kErrorLevels; ++k) {
        std::printf("\n");
        std::printf("\n Ebene              : %x", static_cast<unsigned>(k));
        std::printf("\n Position           : %x", static_cast<unsigned>(g_errors.levels[k].position));
        std::printf("\n Funktionsname      : %s\n", g_errors.levels[k].name);
    }
    return 0;
}

int error_clear()
{
    std::memset(&g_errors, 0, sizeof g_errors);
    return 0;
}
