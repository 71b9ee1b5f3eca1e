// Digitising on a character record: begin, start a contour, append points and sections,
// close, end.
#include "fontstore/charops/charops.h"

#include "fontstore/rws_char.h"

#include <cmath>

namespace {

// Capacity grows in whole steps of this size, so a long run of single-point appends seldom has to
// resize.
constexpr int kGrowStep = 30000;

// True only when every bit of the mask is set: DIG_OPEN | DIG_AUTOCLOSE needs both.
bool has(const RwsChar* ch, uint32_t bits) { return (ch->flags & bits) == bits; }

void set_bits(RwsChar* ch, uint32_t bits, bool on)
{
    if (on)
        ch->flags |= bits;
    else
        ch->flags &= ~bits;
}

// Appends one point after the reserve said yes.
void put(RwsChar* ch, int16_t kind, float x, float y)
{
    // No bounds check here: the caller must have had 0 from rwb_dig_reserve for at least this many
    // points.
    const int i = ch->npoints;
    ch->types[i] = kind;
    ch->x[i] = x;
    ch->y[i] = y;
    // The selection array is optional; where there is one, a new point starts unselected.
    if (ch->sel)
        ch->sel[i] = 0;
    ch->npoints = i + 1;
}

void append_open(RwsChar* ch, int16_t kind, float x, float y)
{
    if (!ch)
        return;
    if (rwb_dig_reserve(ch, 1, DIG_ACTIVE | DIG_OPEN) == 0)
        put(ch, kind, x, y);
}

} // namespace

// Errors are sticky: once status is non-zero, each later call returns it and nothing more is
// appended. The void functions here report failure only through that field.
int rwb_dig_reserve(RwsChar* ch, int n, uint32_t required)
{
    if (!ch)
        return RWS_NO_CHAR;
    if (ch->status != 0)
        return ch->status;
    // Within the mask the flags must match exactly, so a surplus bit is refused like a missing
    // one: flags 0x300 against required 0x100 leave 0x200 and fail.
    if (((ch->flags ^ required) & 0xB00u) != 0)
        return ch->status = RWB_DIG_REFUSED;
    if (n < 0)
        return ch->status = RWS_BAD_ARGUMENT;
    // Summed in 64 bits, so a large n cannot overflow before the limit check below.
    const int64_t need = static_cast<int64_t>(ch->npoints) + n;
    if (!ch->head || need > ch->points_cap) {
        int64_t cap = ch->head ? ch->points_cap : 0;
        // A capacity of 30000 and a need of 30001 give 60000. Without a head the count starts from
        // 0, and the second test forces one step even when no points are needed.
        while (cap < need || cap == 0)
            cap += kGrowStep;
        if (cap > INT32_MAX)
            return ch->status = RWS_NO_MEMORY;
        rws_char_resize_points(ch, RWS_RESIZE_GROW, static_cast<int>(cap));
    }
    return ch->status;
}

void rwb_dig_begin(RwsChar* ch)
{
    if (!ch || rws_char_alloc(ch) != 0)
        return;
    ch->npoints = 0;
    ch->spare = 0;
    // Clears a contour left open by an earlier session without closing it.
    ch->flags &= ~static_cast<uint32_t>(DIG_BITS);
    ch->flags |= DIG_AUTOCLOSE | DIG_ACTIVE;
}

void rwb_dig_resume(RwsChar* ch, int autoclose)
{
    if (!ch || rws_char_alloc(ch) != 0)
        return;
    int start = -1;
    // Looks backwards for the last point of kind 12, the kind rwb_dig_start_point writes.
    for (int i = ch->npoints - 1; i >= 0; --i)
        if (ch->types[i] == 12) {
            start = i;
            break;
        }
    if (start < 0) {
        rwb_dig_begin(ch);
        // Must follow rwb_dig_begin, which always turns auto-close on.
        set_bits(ch, DIG_AUTOCLOSE, autoclose != 0);
        return;
    }
    ch->flags &= ~static_cast<uint32_t>(DIG_BITS);
    set_bits(ch, DIG_AUTOCLOSE, autoclose != 0);
    ch->flags |= DIG_ACTIVE;
    const int last = ch->npoints - 1;
    // A last point exactly on the start means the contour is already closed. A lone start point
    // would match itself, so it is excluded and counts as open.
    if (start != last && ch->x[last] == ch->x[start] && ch->y[last] == ch->y[start]) {
        ch->spare = 0;
        return;
    }
    ch->spare = start;
    ch->flags |= DIG_OPEN;
}

void rwb_dig_start_point(RwsChar* ch, float x, float y)
{
    if (!ch)
        return;
    if (has(ch, DIG_OPEN)) {
        if (has(ch, DIG_AUTOCLOSE))
            rwb_dig_close_contour(ch);
        else
            set_bits(ch, DIG_OPEN, false);
    }
    // If closing the previous contour failed, its status comes back here and no start point is
    // written.
    if (rwb_dig_reserve(ch, 1, DIG_ACTIVE) != 0)
        return;
    ch->flags |= DIG_OPEN;
    put(ch, 12, x, y);
    // The index of the start just written; closing and snapping compare the last point with it.
    ch->spare = ch->npoints - 1;
}

void rwb_dig_corner_point(RwsChar* ch, float x, float y) { append_open(ch, 13, x, y); }

void rwb_dig_curve_point(RwsChar* ch, float x, float y) { append_open(ch, 14, x, y); }

void rwb_dig_point(RwsChar* ch, float x, float y, int16_t kind) { append_open(ch, kind, x, y); }

void rwb_dig_cubic(RwsChar* ch, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // All three places are reserved at once, so a section is added whole or not at all.
    if (!ch || rwb_dig_reserve(ch, 3, DIG_ACTIVE | DIG_OPEN) != 0)
        return;
    put(ch, 14, x1, y1);
    put(ch, 14, x2, y2);
    put(ch, 13, x3, y3);
}

void rwb_dig_points_at(RwsChar* ch, float x0, float y0, const int16_t* kinds, const float* xs,
                       const float* ys, int n)
{
    if (!ch || n <= 0 || !kinds || !xs || !ys)
        return;
    if (rwb_dig_reserve(ch, n, DIG_ACTIVE | DIG_OPEN) != 0)
        return;
    // Shifts the run so that its first point lands on (x0, y0): with x0 = 100 and xs[0] = 10, an x
    // of 25 becomes 115.
    const float dx = x0 - xs[0], dy = y0 - ys[0];
    for (int j = 0; j < n; ++j)
        put(ch, kinds[j], dx + xs[j], dy + ys[j]);
}

void rwb_dig_append_char(RwsChar* ch, const RwsChar* other)
{
    if (!ch || !other || other == ch || !other->types || other->npoints <= 0)
        return;
    const int n = other->npoints < other->points_cap ? other->npoints : other->points_cap;
    if (rwb_dig_reserve(ch, n, DIG_ACTIVE) != 0)
        return;
    // Kinds are copied as they are, contour starts included; neither DIG_OPEN nor spare changes.
    for (int j = 0; j < n; ++j)
        put(ch, other->types[j], other->x[j], other->y[j]);
}

void rwb_dig_close_contour(RwsChar* ch)
{
    if (!ch || rwb_dig_reserve(ch, 0, DIG_ACTIVE | DIG_OPEN) != 0)
        return;
    const int s = ch->spare, last = ch->npoints - 1;
    // Adds a closing corner only when the last point is not exactly on the start. DIG_OPEN must
    // still be set here, because the append requires it.
    if (s >= 0 && s <= last && (ch->x[last] != ch->x[s] || ch->y[last] != ch->y[s]))
        rwb_dig_corner_point(ch, ch->x[s], ch->y[s]);
    set_bits(ch, DIG_OPEN, false);
}

int rwb_dig_snap_close(RwsChar* ch, float tol2)
{
    if (!ch || rwb_dig_reserve(ch, 0, DIG_ACTIVE | DIG_OPEN) != 0)
        return 0;
    const int s = ch->spare, last = ch->npoints - 1;
    // Needs at least four points counted from the start: with s = 0, three points are refused.
    if (ch->npoints - s <= 3 || s < 0)
        return 0;
    if (!dig_within_tolerance(ch->x[last], ch->y[last], ch->x[s], ch->y[s], tol2))
        return 0;
    // Moves the last point onto the start instead of adding one, so the point count stays the
    // same.
    ch->x[last] = ch->x[s];
    ch->y[last] = ch->y[s];
    set_bits(ch, DIG_OPEN, false);
    return 1;
}

void rwb_dig_end(RwsChar* ch)
{
    if (!ch)
        return;
    if (has(ch, DIG_OPEN | DIG_AUTOCLOSE))
        rwb_dig_close_contour(ch);
    rws_char_update_header(ch, 0, 1);
    ch->flags &= ~static_cast<uint32_t>(DIG_BITS);
    ch->spare = 0;
}

int rwb_dig_contour_start(const RwsChar* ch) { return ch ? ch->spare : 0; }

int dig_within_tolerance(float x1, float y1, float x2, float y2, float tol2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    // Compares squared distances, so the tolerance is passed squared: 25 for a distance of 5.
    return dx * dx + dy * dy <= tol2 ? 1 : 0;
}

int dig_directions_aligned(float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float k = 180.0f / 3.1415f;
    const float a1 = std::atan2(y2 - y1, x2 - x1) * k;
    const float a2 = std::atan2(y3 - y2, x3 - x2) * k;
    return std::fabs(a1 - a2) < 5.0f ? 1 : 0;
}
