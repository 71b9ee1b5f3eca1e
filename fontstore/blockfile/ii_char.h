// The II character RwsIiChar and the reference tables RwsFogl of a block font.
//
// An II character holds the outline of a character of a block font (contours
// and points), its metrics and its hints as 26 lists of hint items, one list
// per hint kind. Hint items refer to the font's reference tables: the stem
// widths (block FORT) and the alignment heights (block FOGL), by index; the
// index 0xFFFF means no reference. Entries 0 to 3 of the alignment heights are
// cap height, x-height, baseline and descender in every font.
#pragma once

#include <cstdint>

// Number of hint kinds (1..26).
constexpr int kRwsHintKinds = 26;
// The index that stands for no reference.
constexpr uint16_t kRwsNoReference = 0xFFFF;
// Largest number of entries of one reference table (count and capacity are
// 16-bit signed).
constexpr int kRwsFoglMaxEntries = 32767;

// Hint kinds.
enum RwsHintKind : int {
    RWS_HINT_ABSHORIZLINE = 1,
    RWS_HINT_ABSVERTLINE = 2,
    RWS_HINT_RELLINEFOGL = 3,
    RWS_HINT_RELHORIZLINE = 4,
    RWS_HINT_RELVERTLINE = 5,
    RWS_HINT_HORCURVEXTR = 6,
    RWS_HINT_VERTCURVEXTR = 7,
    RWS_HINT_RELCURVFOGL = 8,
    RWS_HINT_RELHORCURVE = 9,
    RWS_HINT_RELVERTCURVE = 10,
    RWS_HINT_RELHORPOINT = 11,
    RWS_HINT_RELVERTPOINT = 12,
    RWS_HINT_HORPEAK = 13,
    RWS_HINT_VERTPEAK = 14,
    RWS_HINT_HORIZSERIF = 15,
    RWS_HINT_SPUR = 16,
    RWS_HINT_FLEX = 17,
    RWS_HINT_HORCOUNTER = 18,
    RWS_HINT_VERTCOUNTER = 19,
    RWS_HINT_LEFTSPOT = 20,
    RWS_HINT_RIGHTSPOT = 21,
    RWS_HINT_DIAGONAL = 22,
    RWS_HINT_GENCUR = 23,
    RWS_HINT_HORLGENCUR = 24,
    RWS_HINT_VERTLGENCUR = 25,
    RWS_HINT_DIAGLGENCUR = 26,
};

// The contours of an II character: four parallel arrays, grown together.
struct RwsIiContours {
    uint32_t count;
    uint32_t* last;   // index of the contour's last point, 0-based over the character
    int16_t* sense;   // sense of rotation
    int16_t* flags;   // contour flags (the nesting depth in the digitised form)
    int16_t* spare;
    uint32_t capacity;
};

// The points of an II character: three parallel arrays, grown together.
struct RwsIiPoints {
    int32_t count;
    int16_t* kind;    // 12 contour start, 13 corner, 14 curve, 15 tangent
    float* x;
    float* y;
    uint32_t capacity;
};

// The items of one hint kind, 16-bit words, usNumOfBytes / 2 words an item.
struct RwsHintList {
    uint16_t kind;          // 1..26
    uint16_t usNumOfBytes;  // item size in bytes
    uint16_t usNumOfInstr;  // item count
    int16_t* items;         // owned
    uint16_t capacity;      // items allocated
};

// The 26 hint lists of a character; list i holds kind i + 1.
struct RwsHintLists {
    RwsHintList list[kRwsHintKinds];
};

// One reference table: values and tolerances, two parallel arrays.
struct RwsFoglList {
    int16_t capacity;
    int16_t count;
    int16_t* values;
    int16_t* tolerances;
};

// The reference tables of a font: list 0 the stem widths (FORT), list 1 the
// alignment heights (FOGL).
struct RwsFogl {
    RwsFoglList list[2];
};

struct RwsIiChar {
    uint32_t number;
    uint32_t header_flag;   // 1 once a record header was decoded into it
    int32_t npoints;
    float advance;
    float lsb;
    float box_width;        // x maximum - x minimum
    float rsb;              // advance - lsb - box width
    float xmin;
    float xmax;
    float ymin;
    float ymax;
    RwsIiContours contours;
    RwsIiPoints points;
    RwsHintLists* hints;    // owned; null = none
    RwsFogl* fogl;          // the tables the hint items refer to; not owned
};

// ---- II character ----
// A new character with the arrays grown to the capacities and a new set of
// hint lists; null (everything freed) when out of memory.
RwsIiChar* rws_iichar_new(uint32_t contour_capacity, uint32_t point_capacity);
// Clears every value, count and reference (frees nothing).
void rws_iichar_init(RwsIiChar* ch);
// Frees the contour and point arrays and the hint lists; the record stays.
void rws_iichar_free_contents(RwsIiChar* ch);
// Frees the contents and the record and nulls the pointer.
void rws_iichar_free(RwsIiChar** ch);
// Grow the arrays of a group to n entries (nothing when they hold n already);
// 0 or 17. A failure leaves the group as it was.
int rws_iichar_contours_grow(RwsIiContours* contours, uint32_t n);
int rws_iichar_points_grow(RwsIiPoints* points, uint32_t n);
// 1 when any hint list has items.
int rws_iichar_has_hints(const RwsIiChar* ch);

// The contour list from a contour header (khead): per contour the index of
// its last point (0-based), its sense and its nesting depth, 0 in the spare
// word; count = number of contours. The list must hold them.
int rws_iichar_set_contours(const int16_t* khead, RwsIiContours* contours);
// Copies n points into the point list (which must hold them) and sets its count.
int rws_iichar_set_points(int32_t n, const int16_t* types, const float* x, const float* y,
                          RwsIiPoints* points);

// ---- Hint lists ----
// A new set with every kind and item size set and all counts 0.
RwsHintLists* rws_hint_lists_new();
// Frees the item storage of all 26 lists (the set itself is its owner's).
void rws_hint_lists_free(RwsHintLists* lists);
// Bytes of one item of a kind (1 for a kind outside 1..26).
int rws_hint_item_size(int kind);

// ---- Reference tables ----
RwsFogl* rws_fogl_new();
void rws_fogl_init(RwsFogl* tables);
void rws_fogl_free_contents(RwsFogl* tables);
// Grows both arrays of the list to n entries; nothing when n is 0 or not
// above the capacity. 17 (list unchanged) when out of memory or n is beyond
// the largest table.
int rws_fogl_list_grow(RwsFoglList* list, int n);
// The index of the first entry with this value and tolerance; the pair is
// appended when absent (the list grown by 10). 0, or 17 when it cannot grow.
int rws_fogl_list_find_or_add(int16_t value, int16_t tolerance, RwsFoglList* list,
                              uint16_t* index);
