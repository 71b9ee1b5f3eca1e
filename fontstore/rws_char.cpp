// The character record: life cycle, array capacity, accessors and setters.
#include "fontstore/rws_char.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fontstore/rws_char_internal.h"
#include "util/util.h"
#include "outline/geometry/geometry.h"
#include "fontstore/hint_code.h"
#include "fontstore/rws_font.h"

using namespace rws_char_detail;

// ---- Life cycle ----

RwsChar* rws_char_new()
{
    // Only the record itself is allocated here; the arrays come with the first call that goes
    // through rws_char_alloc.
    auto* ch = static_cast<RwsChar*>(std::malloc(sizeof(RwsChar)));
    if (ch)
        rws_char_init(ch);
    return ch;
}

// Overwrites the pointers without freeing anything, so a record that owns arrays must go through
// rws_char_free_arrays instead. Number -1 marks a record without a number.
int rws_char_init(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    std::memset(ch, 0, sizeof(*ch));
    ch->number = -1;
    return 0;
}

// A non-null head stands for the whole set of arrays: they are created together or not at all.
// Every call with a record also sets its status to 0, even when the arrays exist, so the accessors
// and setters that pass through here wipe an earlier status.
int rws_char_alloc(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    if (ch->head)
        return 0;
    const int np = RWS_CHAR_FIRST_POINTS;
    // The contour header has two leading words and six words per contour, here and in
    // rws_char_resize_contours.
    const int nk = 6 * RWS_CHAR_FIRST_CONTOURS + 2;
    auto* head = static_cast<float*>(zaqmalloc(RWS_HEAD_SIZE * sizeof(float)));
    auto* contours = static_cast<int16_t*>(zaqmalloc(nk * sizeof(int16_t)));
    auto* types = static_cast<int16_t*>(zaqmalloc(np * sizeof(int16_t)));
    auto* x = static_cast<float*>(zaqmalloc(np * sizeof(float)));
    auto* y = static_cast<float*>(zaqmalloc(np * sizeof(float)));
    // A selection made before the arrays existed has no entries: give it the
    // full capacity so that it keeps pace with the point arrays.
    int32_t* sel = nullptr;
    if (ch->sel)
        sel = static_cast<int32_t*>(zaqmalloc(np * sizeof(int32_t)));
    if (!head || !contours || !types || !x || !y || (ch->sel && !sel)) {
        std::free(head);
        std::free(contours);
        std::free(types);
        std::free(x);
        std::free(y);
        std::free(sel);
        // This empties the whole record, with its hint code, flags and metrics, and clears the
        // status as well, so the failure is recorded only afterwards.
        rws_char_free_arrays(ch);
        return set_status(ch, RWS_NO_MEMORY);
    }
    if (ch->sel) {
        std::free(ch->sel);
        ch->sel = sel;
    }
    ch->head = head;
    ch->contours = contours;
    ch->contours_len = nk;
    ch->types = types;
    ch->x = x;
    ch->y = y;
    ch->points_cap = np;
    ch->npoints = 0;
    // The scan pointers are null in a fresh record and are set here, so this must come before the
    // writes to scan_lines below.
    reset_aliases(ch);
    // The used length is 2048 * contours[0] + contours[1], so 0 and 2 describe a header of just
    // its two leading words, without contours.
    contours[0] = 0;
    contours[1] = 2;
    ch->scan_lines[0] = 0;
    ch->scan_lines[1] = 0;
    return 0;
}

// Ends in rws_char_init, so number, flags, metrics and status are lost along with the arrays. The
// record itself stays allocated and can be used again.
void rws_char_free_arrays(RwsChar* ch)
{
    if (!ch)
        return;
    free_and_null(&ch->head);
    free_and_null(&ch->contours);
    free_and_null(&ch->types);
    free_and_null(&ch->x);
    free_and_null(&ch->y);
    free_and_null(&ch->sel);
    InstrCodeFree(&ch->instr);
    rws_char_init(ch);
}

void rws_char_free(RwsChar** ch)
{
    if (!ch || !*ch)
        return;
    rws_char_free_arrays(*ch);
    free_and_null(ch);
}

// Empties the record but keeps its arrays for reuse. A failing step does not stop the later ones;
// the last failure is kept aside and stored at the end, because the setters in between write the
// status themselves.
int rws_char_clear(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    int last_failure = 0;
    int st = rws_char_set_points(ch, 0, nullptr, nullptr, nullptr);
    if (st)
        last_failure = st;
    st = rws_char_set_metrics(ch, -1, 0, 0, 0, 0);
    if (st)
        last_failure = st;
    ch->body = 0;
    InstrCodeFree(&ch->instr);
    rws_char_set_selection(ch, nullptr, 0);
    // The flags are dropped only after the points, so rws_char_set_points still sees the old
    // format and can zero the counts of a scan record.
    ch->flags = 0;
    return set_status(ch, last_failure);
}

// ---- Array capacity ----

namespace {

// A block of n elements holding the first min(n, old_n) elements of old, the
// rest zero; null when out of memory.
template <class T>
T* resized_copy(const T* old, int old_n, int n)
{
    // The count is widened to size_t before the multiplication, so the product is not formed in
    // int.
    auto* p = static_cast<T*>(zaqmalloc(static_cast<size_t>(n) * sizeof(T)));
    if (p && old)
        std::memcpy(p, old, static_cast<size_t>(std::min(old_n, n)) * sizeof(T));
    return p;
}

}  // namespace

// The bits in how say which changes are allowed. With capacity 100 and how 0, n = 50 succeeds and
// leaves the arrays alone, while n = 150 returns RWS_POINTS_TOO_SMALL, so how 0 works as a plain
// capacity check. A real change replaces the arrays, and pointers fetched earlier become invalid.
int rws_char_resize_points(RwsChar* ch, int how, int n)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    // Keeps at least one slot, so the arrays are never asked for with size zero.
    if (n <= 0)
        n = 1;
    int cap = ch->points_cap;
    if (n == cap)
        return set_status(ch, 0);
    if (n > cap && !(how & RWS_RESIZE_GROW))
        return set_status(ch, RWS_POINTS_TOO_SMALL);
    if (n < cap && !(how & RWS_RESIZE_SHRINK))
        return set_status(ch, 0);

    // All new blocks first; the record changes only when every one exists.
    int16_t* types = resized_copy(ch->types, cap, n);
    float* x = resized_copy(ch->x, cap, n);
    float* y = resized_copy(ch->y, cap, n);
    int32_t* sel = ch->sel ? resized_copy(ch->sel, cap, n) : nullptr;
    if (!types || !x || !y || (ch->sel && !sel)) {
        std::free(types);
        std::free(x);
        std::free(y);
        std::free(sel);
        return set_status(ch, RWS_NO_MEMORY);
    }
    std::free(ch->types);
    std::free(ch->x);
    std::free(ch->y);
    std::free(ch->sel);
    ch->types = types;
    ch->x = x;
    ch->y = y;
    ch->sel = sel;
    ch->points_cap = n;
    // The old blocks are gone, so the scan pointers and capacities must be renewed before the
    // counts are cut to them.
    reset_aliases(ch);
    if (n < cap) {
        // Keep the counts within the smaller arrays.
        if (is_scan(ch)) {
            ch->scan_lines[0] = std::min(std::max(ch->scan_lines[0], 0), ch->scan_runs_cap);
            // Two entries of scan_lines are taken by the counts themselves, so at most
            // scan_lines_cap - 2 lines remain.
            ch->scan_lines[1] = std::min(std::max(ch->scan_lines[1], 0),
                                         std::max(ch->scan_lines_cap - 2, 0));
        } else if (ch->npoints > n) {
            ch->npoints = n;
        }
    }
    return set_status(ch, 0);
}

int rws_char_resize_contours(RwsChar* ch, int how, int n)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    if (n < 0)
        n = 0;
    // Ten contours need 62 words. As contours_len always has this form after a resize,
    // rws_char_contour_slots can recover n from it.
    int words = 6 * n + 2;
    int cap = ch->contours_len;
    if (words == cap)
        return set_status(ch, 0);
    if (words > cap && !(how & RWS_RESIZE_GROW))
        return set_status(ch, RWS_CONTOURS_TOO_SMALL);
    if (words < cap && !(how & RWS_RESIZE_SHRINK))
        return set_status(ch, 0);
    int16_t* k = resized_copy(ch->contours, cap, words);
    if (!k)
        return set_status(ch, RWS_NO_MEMORY);
    std::free(ch->contours);
    ch->contours = k;
    ch->contours_len = words;
    // A header cut short keeps only the whole contours that still fit.
    int used = 2048 * static_cast<uint16_t>(k[0]) + static_cast<uint16_t>(k[1]);
    if (used > words) {
        int keep = (words - 2) / 6 * 6 + 2;
        // Taking keep - 1 leaves the low word between 1 and 2048, never 0. 341 contours give keep
        // = 2048, stored as 0 and 2048; 342 give 2054, stored as 1 and 6.
        int hi = (keep - 1) / 2048;
        k[0] = static_cast<int16_t>(hi);
        k[1] = static_cast<int16_t>(keep - 2048 * hi);
    }
    return set_status(ch, 0);
}

// Runs are packed two to a point slot, while lines take one slot each plus three. 10 lines and 41
// runs need max(13, 21) = 21 slots. How is passed on, so without RWS_RESIZE_GROW this only checks
// the room.
int rws_char_reserve_points(RwsChar* ch, int how, int lines, int runs)
{
    return rws_char_resize_points(ch, how, std::max(lines + 3, (runs + 1) / 2));
}

// ---- Accessors ----

int rws_char_status(const RwsChar* ch) { return ch ? ch->status : RWS_NO_CHAR; }
int rws_char_status_is_end(const RwsChar* ch) { return ch && ch->status == RWS_NO_FURTHER ? 1 : 0; }

// Like the other accessors that call rws_char_alloc, this creates the arrays on demand and returns
// null when that fails. The pointer stays owned by the record and lasts until the arrays are
// resized or freed.
float* rws_char_head(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? ch->head : nullptr; }
int16_t* rws_char_contours(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? ch->contours : nullptr; }
// Hands out the address of the capacity itself. Writing through it changes what the other methods
// believe about the array without resizing it.
int32_t* rws_char_contours_len(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? &ch->contours_len : nullptr; }

int rws_char_contour_slots(RwsChar* ch)
{
    if (rws_char_alloc(ch) != 0)
        return 0;
    return ch->contours_len > 1 ? (ch->contours_len - 2) / 6 : 0;
}

int16_t* rws_char_types(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? ch->types : nullptr; }
float* rws_char_x(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? ch->x : nullptr; }
float* rws_char_y(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? ch->y : nullptr; }
int rws_char_points_cap(RwsChar* ch) { return rws_char_alloc(ch) == 0 ? ch->points_cap : 0; }
int rws_char_npoints(const RwsChar* ch) { return ch ? ch->npoints : 0; }
RwsHintCode* rws_char_instr(const RwsChar* ch) { return ch ? ch->instr : nullptr; }
// A body of 0 or less counts as not set and gives def.
int rws_char_body(const RwsChar* ch, int def) { return ch && ch->body > 0 ? ch->body : def; }
int rws_char_number(const RwsChar* ch) { return ch ? ch->number : -1; }
double rws_char_advance(const RwsChar* ch) { return ch ? ch->advance : 0; }
double rws_char_lsb(const RwsChar* ch) { return ch ? ch->lsb : 0; }
double rws_char_vadvance(const RwsChar* ch) { return ch ? ch->vadvance : 0; }
double rws_char_tsb(const RwsChar* ch) { return ch ? ch->tsb : 0; }

namespace {

// Reads without creating the arrays, so the queries built on it leave record and status untouched
// and give 0 while there is no header.
float head_entry(const RwsChar* ch, int i) { return ch && ch->head ? ch->head[i] : 0.0f; }

}  // namespace

float rws_char_box_width(const RwsChar* ch) { return head_entry(ch, RWS_HEAD_CWIDTH); }
float rws_char_rsb(const RwsChar* ch) { return head_entry(ch, RWS_HEAD_RSB); }
float rws_char_xmin(const RwsChar* ch) { return head_entry(ch, RWS_HEAD_XMIN); }
float rws_char_xmax(const RwsChar* ch) { return head_entry(ch, RWS_HEAD_XMAX); }
float rws_char_ymin(const RwsChar* ch) { return head_entry(ch, RWS_HEAD_YMIN); }
float rws_char_ymax(const RwsChar* ch) { return head_entry(ch, RWS_HEAD_YMAX); }

void rws_char_box(const RwsChar* ch, double* xmin, double* xmax, double* ymin, double* ymax)
{
    if (xmin)
        *xmin = head_entry(ch, RWS_HEAD_XMIN);
    if (xmax)
        *xmax = head_entry(ch, RWS_HEAD_XMAX);
    if (ymin)
        *ymin = head_entry(ch, RWS_HEAD_YMIN);
    if (ymax)
        *ymax = head_entry(ch, RWS_HEAD_YMAX);
}

float rws_char_box_height(const RwsChar* ch)
{
    return head_entry(ch, RWS_HEAD_YMAX) - head_entry(ch, RWS_HEAD_YMIN);
}

// What is left of the vertical advance below the box: advance 1000, top bearing 120 and box height
// 700 give 180.
float rws_char_bsb(const RwsChar* ch)
{
    if (!ch)
        return 0;
    float v = static_cast<float>(ch->vadvance - ch->tsb);
    return v - rws_char_box_height(ch);
}

// The header stores its integers as floats, hence the rounding.
int rws_char_next_number(const RwsChar* ch) { return nint_f32(head_entry(ch, RWS_HEAD_NEXT)); }
int rws_char_type(const RwsChar* ch) { return nint_f32(head_entry(ch, RWS_HEAD_TYPE)); }
int rws_char_unit(const RwsChar* ch) { return nint_f32(head_entry(ch, RWS_HEAD_UNIT)); }

const char* rws_char_name(const RwsChar* ch)
{
    // One buffer serves all calls, so the next call overwrites the name returned before; copy it
    // to keep it. Number 0 is valid and gives ZAQ0.
    static char name[24];
    if (ch && ch->number >= 0)
        std::snprintf(name, sizeof name, "ZAQ%d", static_cast<int>(ch->number));
    else
        std::snprintf(name, sizeof name, "ZAQNONAME");
    return name;
}

uint32_t rws_char_flags(const RwsChar* ch) { return ch ? ch->flags : 0; }
int rws_char_outline_format(const RwsChar* ch) { return ch ? static_cast<int>(ch->flags & RWS_FLAG_FORMAT_MASK) : 0; }
// The bits come back in place, not shifted down, and rws_char_set_selection_mode expects them in
// the same position: 0x20, not 2.
int rws_char_selection_mode(const RwsChar* ch) { return ch ? static_cast<int>(ch->flags & RWS_FLAG_SELMODE_MASK) : 0; }

int rws_char_scan_type(const RwsChar* ch)
{
    return ch && is_scan(ch) ? rws_scan_type_from_flags(ch->flags) : 0;
}

int rws_char_vmetrics_flag(const RwsChar* ch) { return ch && (ch->flags & RWS_FLAG_VMETRICS) ? 1 : 0; }
// Returns the flag bit itself rather than 1, unlike rws_char_vmetrics_flag, so test it against
// zero.
int rws_char_autohint(const RwsChar* ch) { return ch ? static_cast<int>(ch->flags & RWS_FLAG_AUTOHINT) : 0; }

// User values lie on top of RWS_USER_STATUS: storing 3 with rws_char_set_user_status reads back as
// 3, and a status below the offset reads as 0.
int rws_char_user_status(const RwsChar* ch)
{
    return ch && ch->status >= RWS_USER_STATUS ? ch->status - RWS_USER_STATUS : 0;
}

int32_t* rws_char_selection_array(const RwsChar* ch) { return ch ? ch->sel : nullptr; }

int64_t rws_char_record_size(const RwsChar* ch)
{
    if (!ch)
        return 0;
    int64_t size = (static_cast<int64_t>(ch->contours_len) + 288) * 2 + InstrBlockLength(ch->instr);
    // Per point slot this is 2 bytes of type and 4 each for x and y, plus 4 when a selection
    // exists. Capacity counts here, not the points in use, so 100 slots without a selection add
    // 1000 bytes.
    size += static_cast<int64_t>(ch->points_cap) * (ch->sel ? 14 : 10);
    return size;
}

int rws_char_used_slots(const RwsChar* ch)
{
    if (!ch)
        return 0;
    int slots;
    if (is_scan(ch)) {
        if (!ch->scan_lines)
            return 0;
        // The larger need of runs and lines decides, as both occupy the same slots: 41 runs take
        // 21, 10 lines take 13, so 21 are in use. Negative counts are treated as 0.
        slots = std::max(std::max(ch->scan_lines[0], 0) / 2 + 1, std::max(ch->scan_lines[1], 0) + 3);
    } else {
        slots = std::max(ch->npoints, 0);
    }
    // Never more slots than the arrays hold.
    return std::min(slots, ch->points_cap);
}

// ---- Scan-line data ----

namespace {

// Scan data needs the point arrays to exist. The const queries below check that and return null or
// 0 instead of allocating.
bool has_scan(const RwsChar* ch) { return ch && is_scan(ch) && ch->x && ch->y; }

}  // namespace

int16_t* rws_char_scan_runs(const RwsChar* ch) { return has_scan(ch) ? ch->scan_runs : nullptr; }

int rws_char_scan_runs_cap(RwsChar* ch)
{
    if (!ch || !is_scan(ch) || rws_char_alloc(ch) != 0)
        return 0;
    return ch->scan_runs_cap;
}

int32_t* rws_char_scan_header(const RwsChar* ch) { return has_scan(ch) ? ch->scan_lines : nullptr; }
// The first two entries are the counts returned by the next two methods, so line data starts at
// index 2.
int32_t* rws_char_scan_lines(const RwsChar* ch) { return has_scan(ch) ? ch->scan_lines + 2 : nullptr; }
int rws_char_scan_first_count(const RwsChar* ch) { return has_scan(ch) ? ch->scan_lines[0] : 0; }
int rws_char_scan_line_count(const RwsChar* ch) { return has_scan(ch) ? ch->scan_lines[1] : 0; }

int rws_char_scan_run_count(RwsChar* ch)
{
    if (!ch || !is_scan(ch) || rws_char_alloc(ch) != 0)
        return 0;
    // This is the room for line entries behind the two counts, not a number of stored runs: a
    // capacity of 100 gives 98.
    return ch->scan_lines_cap >= 2 ? ch->scan_lines_cap - 2 : 0;
}

// ---- Setters ----

int rws_char_set_flags(RwsChar* ch, uint32_t v)
{
    if (!ch)
        return RWS_NO_CHAR;
    // Replaces every bit, format included, but converts no data; points or scan lines already
    // stored stay as they are.
    ch->flags = v;
    return set_status(ch, 0);
}

void rws_char_set_flag_bits(RwsChar* ch, uint32_t bits, int on)
{
    if (!ch)
        return;
    if (on)
        ch->flags |= bits;
    else
        ch->flags &= ~bits;
}

void rws_char_set_outline_format(RwsChar* ch, int f)
{
    if (ch)
        ch->flags = (ch->flags & ~RWS_FLAG_FORMAT_MASK) | (static_cast<uint32_t>(f) & 0xF);
}

void rws_char_set_selection_mode(RwsChar* ch, int m)
{
    if (ch)
        ch->flags = (ch->flags & ~RWS_FLAG_SELMODE_MASK) | (static_cast<uint32_t>(m) & 0xF0);
}

int rws_char_set_scan_type(RwsChar* ch, int v)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (!is_scan(ch))
        return RWS_WRONG_FORMAT;
    // A value outside the table in rws_scan_type_to_flags sets the bits to 0, which reads back as
    // 11.
    ch->flags = (ch->flags & ~RWS_FLAG_SCAN_TYPE_MASK) | rws_scan_type_to_flags(v);
    return 0;
}

void rws_char_set_vmetrics_flag(RwsChar* ch, int on) { rws_char_set_flag_bits(ch, RWS_FLAG_VMETRICS, on); }
void rws_char_set_autohint(RwsChar* ch, int on) { rws_char_set_flag_bits(ch, RWS_FLAG_AUTOHINT, on); }

void rws_char_set_status(RwsChar* ch, int v)
{
    if (ch)
        ch->status = v;
}

int rws_char_set_user_status(RwsChar* ch, int n)
{
    if (!ch)
        return RWS_NO_CHAR;
    return set_status(ch, n + RWS_USER_STATUS);
}

int rws_char_set_body(RwsChar* ch, int v)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->body = v;
    return set_status(ch, 0);
}

namespace {

// Must follow each change of width or left bearing, and needs the header array. Width 600, bearing
// 50 and box width 480 leave 70.
void update_rsb(RwsChar* ch)
{
    float* h = ch->head;
    h[RWS_HEAD_RSB] = h[RWS_HEAD_TWIDTH] - h[RWS_HEAD_LSB] - h[RWS_HEAD_CWIDTH];
}

}  // namespace

// The number lives both in the record and in the header, and both must be set together. The
// header's float is exact only up to 16777216; the record field keeps larger numbers exactly.
int rws_char_set_number(RwsChar* ch, int v)
{
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    ch->number = v;
    ch->head[RWS_HEAD_NUMBER] = static_cast<float>(v);
    return set_status(ch, 0);
}

int rws_char_set_advance(RwsChar* ch, double v)
{
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    ch->advance = v;
    ch->head[RWS_HEAD_TWIDTH] = static_cast<float>(v);
    update_rsb(ch);
    return set_status(ch, 0);
}

int rws_char_set_lsb(RwsChar* ch, double v)
{
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    ch->lsb = v;
    ch->head[RWS_HEAD_LSB] = static_cast<float>(v);
    update_rsb(ch);
    return set_status(ch, 0);
}

// The vertical values have no copy in the header here, so unlike the horizontal setters this one
// creates no arrays.
int rws_char_set_vadvance(RwsChar* ch, double v)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->vadvance = v;
    return set_status(ch, 0);
}

int rws_char_set_tsb(RwsChar* ch, double v)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->tsb = v;
    return set_status(ch, 0);
}

int rws_char_set_number_widths(RwsChar* ch, int n, double adv, double lsb)
{
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    ch->number = n;
    ch->advance = adv;
    ch->lsb = lsb;
    ch->head[RWS_HEAD_NUMBER] = static_cast<float>(n);
    ch->head[RWS_HEAD_TWIDTH] = static_cast<float>(adv);
    ch->head[RWS_HEAD_LSB] = static_cast<float>(lsb);
    update_rsb(ch);
    return set_status(ch, 0);
}

// The vertical values are stored only after the horizontal ones succeeded, so a failure leaves
// them unset by this call.
int rws_char_set_metrics(RwsChar* ch, int n, double adv, double lsb, double vadv, double tsb)
{
    int st = rws_char_set_number_widths(ch, n, adv, lsb);
    if (st)
        return st;
    ch->vadvance = vadv;
    ch->tsb = tsb;
    return set_status(ch, 0);
}

int rws_char_set_instr(RwsChar* ch, const RwsHintCode* code)
{
    if (!ch)
        return RWS_NO_CHAR;
    // InstrBlockCopy allocates before it frees, so code may be the record's own instr, and running
    // out of memory keeps the old code.
    if (InstrBlockCopy(&ch->instr, code) != 0)
        return set_status(ch, RWS_NO_MEMORY);
    return ch->status;
}

int rws_char_set_points(RwsChar* ch, int n, const int16_t* types, const float* x, const float* y)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (n < 0)
        return set_status(ch, RWS_BAD_ARGUMENT);
    // A scan record takes no outline points, but n = 0 is allowed because that is how its data is
    // emptied.
    if (is_scan(ch) && n != 0)
        return set_status(ch, RWS_WRONG_FORMAT);
    if (n > 0 && (!types || !x || !y))
        return set_status(ch, RWS_BAD_ARGUMENT);
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    // When the caller passes the record's own arrays, growing would free them while types, x and y
    // still point there. The resize then gets how 0 and fails if n exceeds the capacity.
    bool own = types == ch->types || x == ch->x || y == ch->y;
    st = rws_char_resize_points(ch, own ? 0 : RWS_RESIZE_GROW, n);
    if (st)
        return st;
    if (n > 0) {
        if (types != ch->types)
            std::memmove(ch->types, types, static_cast<size_t>(n) * sizeof(int16_t));
        if (x != ch->x)
            std::memmove(ch->x, x, static_cast<size_t>(n) * sizeof(float));
        if (y != ch->y)
            std::memmove(ch->y, y, static_cast<size_t>(n) * sizeof(float));
    }
    ch->npoints = n;
    if (is_scan(ch)) {
        ch->scan_lines[0] = 0;
        ch->scan_lines[1] = 0;
    }
    return rws_char_update_header(ch, 0, 1);
}

int rws_char_set_npoints(RwsChar* ch, int n)
{
    if (!ch)
        return RWS_NO_CHAR;
    // For scan data the count is stored directly, since rws_char_set_points refuses any n but 0.
    if (is_scan(ch)) {
        ch->npoints = n;
        return rws_char_update_header(ch, 0, 1);
    }
    if (n == ch->npoints && ch->head)
        return set_status(ch, 0);
    // The arrays must exist before their pointers are passed on, or rws_char_set_points would see
    // null sources. Being the record's own arrays they never grow here, so an n above the capacity
    // fails.
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    return rws_char_set_points(ch, n, ch->types, ch->x, ch->y);
}

void rws_char_header(RwsChar* ch, int mode, int* number, int* next, int* type, int* npoints,
                     double* advance, double* lsb, double* cwidth, double* rsb, double* xmin,
                     double* xmax, double* ymin, double* ymax, int* unit)
{
    if (!ch || rws_char_alloc(ch) != 0)
        return;
    float* h = ch->head;
    // The order matches eight consecutive header entries starting at RWS_HEAD_TWIDTH, which both
    // loops below rely on.
    double* wide[8] = {advance, lsb, cwidth, rsb, xmin, xmax, ymin, ymax};
    if (mode == 0) {
        if (number)
            *number = nint_f32(h[RWS_HEAD_NUMBER]);
        if (next)
            *next = nint_f32(h[RWS_HEAD_NEXT]);
        if (type)
            *type = nint_f32(h[RWS_HEAD_TYPE]);
        if (npoints)
            *npoints = nint_f32(h[RWS_HEAD_NPOINTS]);
        if (unit)
            *unit = nint_f32(h[RWS_HEAD_UNIT]);
        for (int i = 0; i < 8; ++i)
            if (wide[i])
                *wide[i] = h[RWS_HEAD_TWIDTH + i];
        return;
    }
    // Mode 1 writes all but number and npoints, mode 2 writes those too, and null arguments are
    // skipped. Only the header array changes: the record's own number, advance, lsb and npoints
    // stay, and the right bearing is not recalculated.
    if (mode != 1 && mode != 2)
        return;
    if (next)
        h[RWS_HEAD_NEXT] = static_cast<float>(*next);
    if (type)
        h[RWS_HEAD_TYPE] = static_cast<float>(*type);
    for (int i = 0; i < 8; ++i)
        if (wide[i])
            h[RWS_HEAD_TWIDTH + i] = static_cast<float>(*wide[i]);
    if (unit)
        h[RWS_HEAD_UNIT] = static_cast<float>(*unit);
    if (mode == 2) {
        if (number)
            h[RWS_HEAD_NUMBER] = static_cast<float>(*number);
        if (npoints)
            h[RWS_HEAD_NPOINTS] = static_cast<float>(*npoints);
    }
}

int rws_scan_type_from_flags(uint32_t flags)
{
    static const int values[8] = {11, 12, 21, 22, -11, -12, -21, -22};
    // Bits 12 to 14 select the entry: flags 0x5000 give index 5, which is -12. The table must stay
    // identical to the one in rws_scan_type_to_flags.
    return values[(flags >> 12) & 7];
}

uint32_t rws_scan_type_to_flags(int value)
{
    static const int values[8] = {11, 12, 21, 22, -11, -12, -21, -22};
    for (uint32_t i = 0; i < 8; ++i)
        if (values[i] == value)
            return i << 12;
    // An unknown value gives the same bits as 11, so callers cannot tell the two apart.
    return 0;
}

// ---- A character for a font ----

int rws_char_init_for_font(RwsFont* font, RwsChar* ch, int number)
{
    if (!ch)
        return RWS_NO_CHAR;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    // The font's format becomes the whole flag word, so earlier selection mode, vertical metrics
    // and autohint bits are dropped. Scan type bits are added for scan fonts only.
    uint32_t flags = static_cast<uint32_t>(rws_font_outline_format(font));
    if (flags == RWS_FORMAT_SCAN)
        flags |= rws_scan_type_to_flags(rws_font_scan_type(font));
    rws_char_set_selection(ch, nullptr, 0);
    ch->flags = flags;
    InstrCodeFree(&ch->instr);
    // Runs after the new flags are in place, so for a scan font it also zeroes the run and line
    // counts.
    if ((st = rws_char_set_points(ch, 0, nullptr, nullptr, nullptr)))
        return st;
    const int body = rws_font_body_size(font);
    ch->body = body;
    // Default metrics are one body wide with the left bearing at half, in integer division: body
    // 1001 gives advance 1001 and bearing 500.
    return rws_char_set_metrics(ch, number, body, body / 2, 0, 0);
}
