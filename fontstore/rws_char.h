// The character record RwsChar: one character of an outline font in memory.
//
// It holds the character header (100 floats), the contour header `khead`,
// three parallel point arrays (kind, x, y), optional hint code, an optional
// selection and the metrics. Every operation takes the record first, accepts
// a null record and reports an integer status that it also stores in the
// record's `status` field. Point and contour indices are 0-based here.
#pragma once

#include <cstdint>

struct RwsHintCode;

struct RwsChar {
    float* head;            // 100 header entries, see RwsCharHead
    int16_t* contours;      // contour header (khead)
    int32_t contours_len;   // capacity of `contours` in words
    int16_t* types;         // point kind per point
    float* x;
    float* y;
    RwsHintCode* instr;     // hint code, owned; null = none
    int32_t* sel;           // selection flags, points_cap entries; null = none
    int32_t points_cap;     // capacity of types, x, y (and sel) in points
    int16_t* scan_runs;     // scan-line characters: run words (the storage of x)
    int32_t scan_runs_cap;  // 2 * points_cap
    int32_t* scan_lines;    // scan-line characters: [0] run words in use,
                            // [1] line words in use, line words from [2] (the storage of y)
    int32_t scan_lines_cap; // points_cap
    int32_t body;           // body size in font units; 0 = not set
    int32_t number;         // character number; -1 = none
    int32_t npoints;        // points in use
    double advance;
    double lsb;
    double vadvance;
    double tsb;
    double xorigin;         // normally xmin - lsb
    double yorigin;         // normally tsb + ymax
    int32_t spare;
    uint32_t flags;         // see RwsCharFlags
    int32_t status;         // status of the last operation
};

// Entries of the character header.
enum RwsCharHead : int {
    RWS_HEAD_LEN_HI = 0,
    RWS_HEAD_LEN_LO = 1,
    RWS_HEAD_NUMBER = 3,    // ZAQNumber
    RWS_HEAD_NEXT = 4,      // ZAQNext
    RWS_HEAD_TYPE = 6,      // CharType
    RWS_HEAD_NPOINTS = 7,   // NumDigs
    RWS_HEAD_TWIDTH = 8,    // advance width
    RWS_HEAD_LSB = 9,
    RWS_HEAD_CWIDTH = 10,   // box width
    RWS_HEAD_RSB = 11,
    RWS_HEAD_XMIN = 12,
    RWS_HEAD_XMAX = 13,
    RWS_HEAD_YMIN = 14,
    RWS_HEAD_YMAX = 15,
    RWS_HEAD_UNIT = 16,
    RWS_HEAD_SIZE = 100,
};

// Bits of the flag word.
enum RwsCharFlags : uint32_t {
    RWS_FLAG_FORMAT_MASK = 0xF,        // outline format 1, 2, 4 or 5
    RWS_FLAG_SELMODE_MASK = 0xF0,
    RWS_FLAG_SEL_POINTS = 0x10,        // one selection entry per point
    RWS_FLAG_SEL_CONTOURS = 0x20,      // one selection entry per contour
    RWS_FLAG_SCAN_TYPE_MASK = 0x7000,
    RWS_FLAG_AUTOHINT = 0x8000,
    RWS_FLAG_VMETRICS = 0x10000,
};

// Outline formats.
enum RwsOutlineFormat : int {
    RWS_FORMAT_UNKNOWN = 0,
    RWS_FORMAT_DIGITISED = 1,  // "vx", "ii"
    RWS_FORMAT_CUBIC = 2,      // "be", "ib"
    RWS_FORMAT_QUADRATIC = 4,  // "qq", "iq"
    RWS_FORMAT_SCAN = 5,       // "sc"
};

// Status codes of the record API.
enum RwsCharStatus : int {
    RWS_OK = 0,
    RWS_SEQ_NO_FIT = 17,
    RWS_NO_FURTHER = 18,
    RWS_READ_ONLY = 22,
    RWS_BLOCK_NO_FIT = 30,
    RWS_NO_MEMORY = 100,
    RWS_BAD_ARGUMENT = 101,
    RWS_NO_FONT = 102,
    RWS_NO_CHAR = 103,
    RWS_NO_UNIT = 104,
    RWS_WRONG_FORMAT = 105,
    RWS_POINTS_TOO_SMALL = 106,
    RWS_CONTOURS_TOO_SMALL = 107,
    RWS_USER_STATUS = 1000,
};

// First capacities of a record's arrays.
constexpr int RWS_CHAR_FIRST_POINTS = 30000;
constexpr int RWS_CHAR_FIRST_CONTOURS = 1000;

// Bits of rws_char_resize_*'s `how`.
enum RwsResizeHow : int { RWS_RESIZE_GROW = 1, RWS_RESIZE_SHRINK = 2 };

// ---- Life cycle ----
RwsChar* rws_char_new();
int rws_char_init(RwsChar* ch);
int rws_char_alloc(RwsChar* ch);
void rws_char_free_arrays(RwsChar* ch);
void rws_char_free(RwsChar** ch);
int rws_char_clear(RwsChar* ch);

// ---- Array capacity ----
// Capacity changes are all-or-nothing and new array space is zero-filled.
// Shrinking below the points in use lowers the point count.
int rws_char_resize_points(RwsChar* ch, int how, int n);
int rws_char_resize_contours(RwsChar* ch, int how, int n);
int rws_char_reserve_points(RwsChar* ch, int how, int lines, int runs);

// ---- Accessors ----
int rws_char_status(const RwsChar* ch);
int rws_char_status_is_end(const RwsChar* ch);
float* rws_char_head(RwsChar* ch);
int16_t* rws_char_contours(RwsChar* ch);
int32_t* rws_char_contours_len(RwsChar* ch);
int rws_char_contour_slots(RwsChar* ch);
int16_t* rws_char_types(RwsChar* ch);
float* rws_char_x(RwsChar* ch);
float* rws_char_y(RwsChar* ch);
int rws_char_points_cap(RwsChar* ch);
int rws_char_npoints(const RwsChar* ch);
RwsHintCode* rws_char_instr(const RwsChar* ch);
int rws_char_body(const RwsChar* ch, int def);
int rws_char_number(const RwsChar* ch);
double rws_char_advance(const RwsChar* ch);
double rws_char_lsb(const RwsChar* ch);
double rws_char_vadvance(const RwsChar* ch);
double rws_char_tsb(const RwsChar* ch);
float rws_char_box_width(const RwsChar* ch);
float rws_char_rsb(const RwsChar* ch);
float rws_char_xmin(const RwsChar* ch);
float rws_char_xmax(const RwsChar* ch);
float rws_char_ymin(const RwsChar* ch);
float rws_char_ymax(const RwsChar* ch);
void rws_char_box(const RwsChar* ch, double* xmin, double* xmax, double* ymin, double* ymax);
float rws_char_box_height(const RwsChar* ch);
float rws_char_bsb(const RwsChar* ch);
int rws_char_next_number(const RwsChar* ch);
int rws_char_type(const RwsChar* ch);
int rws_char_unit(const RwsChar* ch);
// "ZAQ<number>" or "ZAQNONAME"; one static buffer that the next call overwrites.
const char* rws_char_name(const RwsChar* ch);
uint32_t rws_char_flags(const RwsChar* ch);
int rws_char_outline_format(const RwsChar* ch);
int rws_char_selection_mode(const RwsChar* ch);
int rws_char_scan_type(const RwsChar* ch);
int rws_char_vmetrics_flag(const RwsChar* ch);
int rws_char_autohint(const RwsChar* ch);
int rws_char_user_status(const RwsChar* ch);
int32_t* rws_char_selection_array(const RwsChar* ch);
int64_t rws_char_record_size(const RwsChar* ch);
int rws_char_used_slots(const RwsChar* ch);

// Scan-line data (0 or null unless the outline format is 5 and the storage exists).
int16_t* rws_char_scan_runs(const RwsChar* ch);
int rws_char_scan_runs_cap(RwsChar* ch);
int32_t* rws_char_scan_header(const RwsChar* ch);
int32_t* rws_char_scan_lines(const RwsChar* ch);
int rws_char_scan_first_count(const RwsChar* ch);
int rws_char_scan_line_count(const RwsChar* ch);
int rws_char_scan_run_count(RwsChar* ch);

// ---- Setters ----
int rws_char_set_flags(RwsChar* ch, uint32_t v);
void rws_char_set_flag_bits(RwsChar* ch, uint32_t bits, int on);
void rws_char_set_outline_format(RwsChar* ch, int f);
void rws_char_set_selection_mode(RwsChar* ch, int m);
int rws_char_set_scan_type(RwsChar* ch, int v);
void rws_char_set_vmetrics_flag(RwsChar* ch, int on);
void rws_char_set_autohint(RwsChar* ch, int on);
void rws_char_set_status(RwsChar* ch, int v);
int rws_char_set_user_status(RwsChar* ch, int n);
int rws_char_set_body(RwsChar* ch, int v);
int rws_char_set_number(RwsChar* ch, int v);
int rws_char_set_advance(RwsChar* ch, double v);
int rws_char_set_lsb(RwsChar* ch, double v);
int rws_char_set_vadvance(RwsChar* ch, double v);
int rws_char_set_tsb(RwsChar* ch, double v);
int rws_char_set_number_widths(RwsChar* ch, int n, double adv, double lsb);
int rws_char_set_metrics(RwsChar* ch, int n, double adv, double lsb, double vadv, double tsb);
int rws_char_set_instr(RwsChar* ch, const RwsHintCode* code);
// Copies n points (sources may be the record's own arrays; then the count can
// only change within the capacity), then recomputes the header and rebuilds
// the contour header.
int rws_char_set_points(RwsChar* ch, int n, const int16_t* types, const float* x, const float* y);
int rws_char_set_npoints(RwsChar* ch, int n);
// mode 0 get, 1 set (next, type, entries 8-15, unit), 2 set all (also number
// and npoints). Every pointer may be null.
void rws_char_header(RwsChar* ch, int mode, int* number, int* next, int* type, int* npoints,
                     double* advance, double* lsb, double* cwidth, double* rsb, double* xmin,
                     double* xmax, double* ymin, double* ymax, int* unit);

// ---- Contour records ----
// Address of contour n's six-word record (null when n is out of range); first
// point of contour n and the number of contours (each output may be null).
int16_t* rws_char_contour_ptr(const RwsChar* ch, int n, int* first, int* count);
int rws_char_contour_count(const RwsChar* ch);
// set = 0: reads sense, depth, spare, npoints and first of contour n (all 0
// when n is out of range). set != 0: writes sense, depth and spare.
int16_t* rws_char_contour_info(RwsChar* ch, int n, int set, int16_t* sense, int16_t* depth,
                               int16_t* spare, uint16_t* npoints, int32_t* first);

// ---- Selection ----
// op 0 give, 1 allocate, 2 free when nothing in use is selected, 3 zero
// (allocating), 4 free, 5 allocate and select all.
int32_t* rws_char_selection(RwsChar* ch, int op);
int rws_char_set_selection(RwsChar* ch, const int32_t* flags, int mode);
int rws_char_invert_selection(RwsChar* ch);
int rws_char_selection_len(const RwsChar* ch);
int rws_char_selected_count(const RwsChar* ch);

// ---- Copy and compare ----
int rws_char_copy(RwsChar* dst, const RwsChar* src);
RwsChar* rws_char_dup(const RwsChar* src);
// 0 equal, 1 different (see the character store's rules: body, widths,
// vertical metrics, counts, format, autohint and the point data).
int rws_char_compare(const RwsChar* a, const RwsChar* b, int with_numbers);
// Scan-line records: 1 when the run and line counts, the line words or the
// run words differ, or a count lies beyond either record's storage.
int rws_char_scan_lines_differ(const RwsChar* a, const RwsChar* b);
int rws_char_compare_range(const RwsChar* a, const RwsChar* b, int ia, int ib, int n, float* dx,
                           float* dy);

// ---- Header and origin ----
int rws_char_update_header(RwsChar* ch, int shift, int rebuild);
int rws_char_count_contour_starts(const RwsChar* ch);
int rws_char_rebuild_contours(RwsChar* ch);
void rws_char_update_origin(RwsChar* ch);
void rws_char_copy_origin(RwsChar* dst, const RwsChar* src);
void rws_char_update_bearings(RwsChar* ch);
int rws_scan_type_from_flags(uint32_t flags);
uint32_t rws_scan_type_to_flags(int value);

// Prepares an empty character for the font: its outline format (and scan
// type), no selection, no hint code, no points, the font's body size, the
// number, advance = body size, lsb = body size / 2, no vertical metrics.
struct RwsFont;
int rws_char_init_for_font(RwsFont* font, RwsChar* ch, int number);
