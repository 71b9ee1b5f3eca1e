#pragma once
// The owner of a string-to-SID table. One process-wide instance, the global
// glyph-name table (glyphNameTable), serves the glyph-name look-ups of the
// font files and displays: the texts it interns live as long as the program.

#include <cstdint>

#include "util/util.h"

class StrSidHolder {
public:
    // With a table the holder borrows it; with null it makes its own.
    explicit StrSidHolder(StrSidTable *table = nullptr);
    ~StrSidHolder();
    StrSidHolder(const StrSidHolder &) = delete;
    StrSidHolder &operator=(const StrSidHolder &) = delete;

    void create();
    void clear();
    // The SID of the text, added when absent (0 for a null text).
    uint32_t add(const char *text);
    // The table's own copy of the text, added when absent.
    const char *intern(const char *text);
    StrSidTable *table() const { return m_table; }
    // The text of a SID; ".si.not.defined." for an unknown one.
    const char *string(uint32_t sid) const;

private:
    StrSidTable *m_table = nullptr;
    bool m_owned = false;
};

// The application's one glyph-name table.
StrSidHolder &glyphNameTable();
