// One font held in memory: looking up a table.
#include "sfnt/sfnt_font.h"

// The early stop relies on the records being in ascending tag order. *record is also set on a
// miss, possibly one past the last record, so callers must test the result before reading it.
int SfntFindTable(SfntFont* font, uint32_t tag, SfntTableRecord** record)
{
    SfntTableRecord* at = nullptr;
    int found = 0;
    if (font && font->directory && font->directory->records) {
        SfntTableRecord* r = font->directory->records;
        SfntTableRecord* end = r + font->directory->numTables;
        for (; r < end; ++r) {
            if (r->tag == tag) {
                found = 1;
                break;
            }
            if (r->tag > tag)
                break;
        }
        at = r;
    }
    if (record)
        *record = at;
    return found;
}
