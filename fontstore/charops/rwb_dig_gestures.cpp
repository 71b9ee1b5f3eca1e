// Interactive digitising by press, move and release on a character record, for the digitised,
// cubic and quadratic outline forms.
#include "fontstore/charops/record_digitise.h"

#include "fontstore/charops/charops.h"
#include "fontstore/charops/charops_internal.h"
#include "fontstore/rws_char.h"
#include "outline/editing/editing.h"
#include "outline/geometry/geometry.h"

#include <cmath>

using charops_detail::rwb_message;

namespace {

constexpr int16_t kCorner = 13;
constexpr int16_t kControl = 14;
constexpr int16_t kTangent = 15;

bool has_points(const RwsChar* ch)
{
    return ch && ch->types && ch->x && ch->y && ch->npoints > 0 && ch->npoints <= ch->points_cap;
}

bool contour_open(const RwsChar* ch) { return (ch->flags & DIG_OPEN) != 0; }

// The length of a handle pulled out of a collapsed section.
float handle_length(float tol2)
{
    return tol2 > 0.0f ? static_cast<float>(0.3 * std::sqrt(static_cast<double>(tol2))) : 0.0f;
}

// The offset of a first handle opened out of its start point: 1 + sqrt(tol2).
float handle_offset(float tol2)
{
    return 1.0f + (tol2 > 0.0f ? static_cast<float>(std::sqrt(static_cast<double>(tol2))) : 0.0f);
}

void set_point(RwsChar* ch, int i, float x, float y)
{
    ch->x[i] = x;
    ch->y[i] = y;
}

bool same_place(const RwsChar* ch, int i, int j)
{
    return ch->x[i] == ch->x[j] && ch->y[i] == ch->y[j];
}

// The index of the contour's start point, valid for a record with points.
int contour_start(const RwsChar* ch)
{
    const int s = ch->spare;
    return s >= 0 && s < ch->npoints ? s : 0;
}

// The start tangent (cosine, sine) of the cubic section that starts at i.
void start_tangent(const RwsChar* ch, int i, float* c, float* s)
{
    float leg1, leg2, sa, es, ec, ea;
    bezier_legs(ch->x + i, ch->y + i, &leg1, &leg2, s, c, &sa, &es, &ec, &ea);
}

// Gives the first handle of the section that starts at i the length 1 + sqrt(tol2) along the
// section's start tangent.
void open_first_handle(RwsChar* ch, int i, float tol2)
{
    float c, s;
    start_tangent(ch, i, &c, &s);
    const float d = handle_offset(tol2);
    set_point(ch, i + 1, ch->x[i] + d * c, ch->y[i] + d * s);
}

// Appends a collapsed section (P, P, P) whose end is a tangent point.
void append_collapsed(RwsChar* ch, float x, float y)
{
    rwb_dig_cubic(ch, x, y, x, y, x, y);
    if (ch->status == 0)
        ch->types[ch->npoints - 1] = kTangent;
}

// Room for n more points in the open contour, so that a handler that first drops or changes
// points never leaves them half done.
bool room_for(RwsChar* ch, int n) { return rwb_dig_reserve(ch, n, DIG_ACTIVE | DIG_OPEN) == 0; }

dig_state* scratch_or(dig_state* state, dig_state* scratch)
{
    if (state)
        return state;
    scratch->point = -1;
    scratch->x = scratch->y = 0.0f;
    scratch->moved = 0;
    return scratch;
}

void qq_no_tangents() { rwb_message("qq tangent points not yet supported"); }

using Handler = int (*)(RwsChar*, int, float, float, float, dig_state*);

bool digitisable(const RwsChar* ch)
{
    const int f = rws_char_outline_format(ch);
    return f == RWS_FORMAT_DIGITISED || f == RWS_FORMAT_CUBIC || f == RWS_FORMAT_QUADRATIC;
}

Handler pick(const RwsChar* ch, Handler vdx, Handler be, Handler qq)
{
    switch (rws_char_outline_format(ch)) {
    case RWS_FORMAT_DIGITISED:
        return vdx;
    case RWS_FORMAT_CUBIC:
        return be;
    case RWS_FORMAT_QUADRATIC:
        return qq;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Cubic press, the placing of kinds 2 to 5

int place_be(RwsChar* ch, int kind, float x, float y, float tol2, int tail, dig_state* st)
{
    const int n = ch->npoints;
    if (tail != 5)
        return rwb_dig_press_vdx(ch, 2, x, y, tol2, st);
    // The last gesture left a collapsed section: its end goes to the pointer.
    const int s = contour_start(ch);
    if (rwb_dig_near_start(ch, x, y, tol2)) {
        x = ch->x[s];
        y = ch->y[s];
    }
    set_point(ch, n - 2, x, y);
    set_point(ch, n - 1, x, y);
    if (ch->types[n - 1] == kTangent)
        ch->types[n - 1] = kCorner;
    if (kind == 2 && n - 4 >= s)
        be_open_collapsed_handles(ch->x + n - 4, ch->y + n - 4, handle_length(tol2));
    return 2;
}

// Kind 6 with a contour of two points or more: continue along the end tangent, or close with a
// smooth section when the pointer is at the start point.
int press_be_continue(RwsChar* ch, float x, float y, float tol2, int tail, dig_state* st)
{
    const int n = ch->npoints, s = contour_start(ch), e = n - 1;
    if (!room_for(ch, 3))
        return 0;
    float ax = ch->x[n - 2], ay = ch->y[n - 2];
    if (ch->types[n - 2] == kControl && n - 4 >= s) {
        float leg1, leg2, ss, sc, sa, es, ec, ea;
        bezier_legs(ch->x + n - 4, ch->y + n - 4, &leg1, &leg2, &ss, &sc, &sa, &es, &ec, &ea);
        ax = ch->x[e] - ec;
        ay = ch->y[e] - es;
    }
    float p6x = x, p6y = y, q6x = x, q6y = y;
    dig_constrain_to_ray(ax, ay, ch->x[e], ch->y[e], &p6x, &p6y);
    dig_constrain_to_ray(ch->x[s + 1], ch->y[s + 1], ch->x[s], ch->y[s], &q6x, &q6y);
    if (rwb_dig_near_start(ch, x, y, tol2)) {
        if (tail == 3) {
            p6x = 2.0f * ch->x[e] - ch->x[n - 2];
            p6y = 2.0f * ch->y[e] - ch->y[n - 2];
            ch->types[e] = kTangent;
        } else {
            p6x = ch->x[e];
            p6y = ch->y[e];
            ch->npoints = n - 1;
        }
        rwb_dig_cubic(ch, p6x, p6y, q6x, q6y, x, y);
        st->point = ch->npoints - 1;
        st->x = ch->x[s + 1];
        st->y = ch->y[s + 1];
        return ch->npoints - n;
    }
    if (tail == 3)
        ch->types[e] = kTangent;
    const int r = rwb_dig_press_vdx(ch, 2, p6x, p6y, tol2, st);
    st->x = ch->x[n - 2];
    st->y = ch->y[n - 2];
    return r;
}

void set_tangents_of_closed(RwsChar* ch)
{
    // The tangent points are found through the contour header, which digitising otherwise
    // rebuilds only at its end.
    if (rws_char_update_header(ch, 0, 1) == 0)
        rwb_set_tangent_points(ch);
}

// A control point n-2 lying on the last point E is pulled out by h towards point n-3.
void pull_out_last_handle(RwsChar* ch, int n, float tol2)
{
    if (!has_points(ch) || n < 3 || n > ch->npoints)
        return;
    const int e = n - 1;
    if (ch->types[n - 2] != kControl || !same_place(ch, n - 2, e))
        return;
    float len, ux, uy;
    unit_vector_2(ch->x[e], ch->y[e], ch->x[n - 3], ch->y[n - 3], &len, &ux, &uy);
    if (len > 1.0f) {
        const float h = handle_length(tol2);
        set_point(ch, n - 2, ch->x[e] + h * ux, ch->y[e] + h * uy);
    }
}

}  // namespace

void dig_state_reset(dig_state* state)
{
    if (!state)
        return;
    state->point = -1;
    state->x = 0.0f;
    state->y = 0.0f;
}

// ---------------------------------------------------------------------------------------------
// The events

int rwb_dig_press(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!ch || !digitisable(ch))
        return 0;
    dig_state scratch;
    dig_state* st = scratch_or(state, &scratch);
    dig_state_reset(st);
    rwb_dig_resume(ch, 0);
    const Handler h = pick(ch, rwb_dig_press_vdx, rwb_dig_press_be, rwb_dig_press_qq);
    const int r = h(ch, kind, x, y, tol2, st);
    rwb_dig_end(ch);
    return r;
}

int rwb_dig_move(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!ch || !digitisable(ch))
        return 0;
    dig_state scratch;
    dig_state* st = scratch_or(state, &scratch);
    rwb_dig_resume(ch, 0);
    int r = 0;
    if (contour_open(ch)) {
        const Handler h = pick(ch, rwb_dig_move_vdx, rwb_dig_move_be, rwb_dig_move_qq);
        r = h(ch, kind, x, y, tol2, st);
    }
    rwb_dig_end(ch);
    return r;
}

int rwb_dig_release(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!ch || !digitisable(ch))
        return 0;
    dig_state scratch;
    dig_state* st = scratch_or(state, &scratch);
    rwb_dig_resume(ch, 0);
    const Handler h = pick(ch, rwb_dig_release_vdx, rwb_dig_release_be, rwb_dig_release_qq);
    const int r = h(ch, kind, x, y, tol2, st);
    rwb_dig_end(ch);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Tail of the open contour

int rwb_dig_tail_state(const RwsChar* ch)
{
    if (!has_points(ch))
        return 0;
    const int n = ch->npoints, s = contour_start(ch);
    const int count = n - s;
    if (count <= 1)
        return 0;
    if (count == 2)
        return 1;
    if (ch->types[n - 3] != kControl)
        return 2;
    if (ch->types[n - 2] == kControl) {
        const bool on2 = same_place(ch, n - 2, n - 1);
        if (on2 && same_place(ch, n - 3, n - 1))
            return 5;
        if (on2)
            return 6;
        return 3;
    }
    return 4;
}

int rwb_dig_near_start(const RwsChar* ch, float x, float y, float tol2)
{
    if (!has_points(ch))
        return 0;
    const int s = contour_start(ch);
    return dig_within_tolerance(ch->x[s], ch->y[s], x, y, tol2);
}

// ---------------------------------------------------------------------------------------------
// Digitised form

int rwb_dig_press_vdx(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!ch)
        return 0;
    const int n0 = ch->npoints;
    int snapped = 0;
    switch (kind) {
    case 1:
        rwb_dig_start_point(ch, x, y);
        break;
    case 2:
        rwb_dig_corner_point(ch, x, y);
        break;
    case 3:
        rwb_dig_point(ch, x, y, kControl);
        break;
    case 4:
        rwb_dig_point(ch, x, y, kTangent);
        break;
    case 5:
        snapped = rwb_dig_snap_close(ch, tol2);
        if (contour_open(ch))
            rwb_dig_close_contour(ch);
        break;
    default:
        return 0;
    }
    if (kind <= 4 && state)
        state->point = ch->npoints - 1;
    return ch->npoints - n0 + snapped;
}

int rwb_dig_move_vdx(RwsChar* ch, int kind, float x, float y, float, dig_state*)
{
    if (kind < 1 || kind > 4 || !has_points(ch))
        return 0;
    set_point(ch, ch->npoints - 1, x, y);
    return 1;
}

int rwb_dig_release_vdx(RwsChar* ch, int kind, float, float, float tol2, dig_state*)
{
    if (!ch || kind < 2 || kind > 4 || !contour_open(ch))
        return 0;
    return rwb_dig_snap_close(ch, tol2);
}

// ---------------------------------------------------------------------------------------------
// Quadratic form

int rwb_dig_press_qq(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (kind == 4) {
        qq_no_tangents();
        return 0;
    }
    return rwb_dig_press_vdx(ch, kind, x, y, tol2, state);
}

int rwb_dig_move_qq(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (kind == 4) {
        qq_no_tangents();
        return 0;
    }
    return rwb_dig_move_vdx(ch, kind, x, y, tol2, state);
}

int rwb_dig_release_qq(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (kind == 4) {
        qq_no_tangents();
        return 0;
    }
    if (!ch)
        return 0;
    int r = rwb_dig_release_vdx(ch, kind, x, y, tol2, state);
    if (!contour_open(ch)) {
        const int n = ch->npoints;
        if (rwb_qq_insert_implied_points(ch) == 0)
            r += ch->npoints - n;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Cubic form

int rwb_dig_press_be(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!ch)
        return 0;
    dig_state scratch;
    dig_state* st = scratch_or(state, &scratch);
    st->moved = 0;
    if (ch->npoints > 0 && !has_points(ch))
        return 0;
    // Only the open contour is edited: with none open, a press merely tries to append.
    const int tail = contour_open(ch) ? rwb_dig_tail_state(ch) : 0;
    const int n = ch->npoints;
    switch (kind) {
    case 1:
        return rwb_dig_press_vdx(ch, 1, x, y, tol2, st);
    case 5:
        if (tail == 5) {
            const int s = contour_start(ch);
            x = ch->x[s];
            y = ch->y[s];
            set_point(ch, n - 2, x, y);
            set_point(ch, n - 1, x, y);
        } else {
            rwb_dig_press_vdx(ch, 5, x, y, tol2, st);
            if (!contour_open(ch)) {
                // Closed: nothing is left to place.
                st->point = ch->npoints - 1;
                return 0;
            }
        }
        return place_be(ch, kind, x, y, tol2, tail, st);
    case 2:
    case 3:
    case 4:
        return place_be(ch, kind, x, y, tol2, tail, st);
    case 6:
        if (tail == 5 || tail == 6) {
            // The last section loses its two control points.
            ch->types[n - 3] = ch->types[n - 1];
            set_point(ch, n - 3, ch->x[n - 1], ch->y[n - 1]);
            ch->npoints = n - 2;
            return 0;
        }
        if (tail == 0)
            return rwb_dig_press_vdx(ch, 2, x, y, tol2, st);
        return press_be_continue(ch, x, y, tol2, tail, st);
    default:
        return 0;
    }
}

int rwb_dig_move_be(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!has_points(ch))
        return 0;
    dig_state scratch;
    dig_state* st = scratch_or(state, &scratch);
    const int n = ch->npoints, e = n - 1, s = contour_start(ch);
    const float ex = ch->x[e], ey = ch->y[e];
    const bool far = !dig_within_tolerance(x, y, ex, ey, tol2);
    if (far && (n < 2 || ch->types[n - 2] != kControl))
        st->moved = 1;
    const int tail = rwb_dig_tail_state(ch);
    switch (kind) {
    case 1:
        if (tail != 1)
            return 0;
        set_point(ch, e, x, y);
        return 1;
    case 2:
        if (tail == 1 || tail == 2 || tail == 4) {
            set_point(ch, e, x, y);
            return 1;
        }
        if (tail == 3 && far) {
            set_point(ch, n - 2, 2.0f * ex - x, 2.0f * ey - y);
            return 1;
        }
        return 0;
    case 3:
    case 4:
        if ((tail == 1 || tail == 2 || tail == 4) && far) {
            // The last point becomes the end of a section from point n-2 whose second handle
            // mirrors the pointer; a curve point also gets a collapsed section to drag out.
            if (!room_for(ch, kind == 3 ? 5 : 2))
                return 0;
            const float sx = ch->x[n - 2], sy = ch->y[n - 2];
            ch->npoints = n - 1;
            rwb_dig_cubic(ch, sx, sy, 2.0f * ex - x, 2.0f * ey - y, ex, ey);
            open_first_handle(ch, n - 2, tol2);
            if (kind == 3) {
                ch->types[n + 1] = kTangent;
                append_collapsed(ch, x, y);
            }
            return 1;
        }
        if (tail == 5) {
            const int m = n - 4;
            if (n - 5 >= s)
                set_point(ch, n - 5, 2.0f * ch->x[m] - x, 2.0f * ch->y[m] - y);
            if (st->moved == 1 && n - 7 >= s) {
                set_point(ch, n - 6, ch->x[n - 7], ch->y[n - 7]);
                be_open_collapsed_handles(ch->x + n - 7, ch->y + n - 7, handle_length(tol2));
            }
            for (int i = n - 3; i < n; ++i)
                set_point(ch, i, x, y);
            return 1;
        }
        if (tail == 6 && far) {
            if (kind == 3 && !room_for(ch, 3))
                return 0;
            set_point(ch, n - 2, 2.0f * ex - x, 2.0f * ey - y);
            if (kind == 3) {
                ch->types[e] = kTangent;
                append_collapsed(ch, x, y);
            }
            return ch->npoints + 1 - n;
        }
        if (tail == 3 && far) {
            set_point(ch, n - 2, 2.0f * ex - x, 2.0f * ey - y);
            if (n - 4 >= s) {
                if (ch->types[n - 4] == kCorner)
                    set_point(ch, n - 3, ch->x[n - 4], ch->y[n - 4]);
                float leg1, leg2, ss, sc, sa, es, ec, ea;
                bezier_legs(ch->x + n - 4, ch->y + n - 4, &leg1, &leg2, &ss, &sc, &sa, &es, &ec,
                            &ea);
                if (leg1 == 0.0f)
                    open_first_handle(ch, n - 4, tol2);
            }
            return 2;
        }
        return 0;
    case 6:
        if (tail == 1) {
            set_point(ch, e, x, y);
            return 1;
        }
        if (tail == 2 || tail == 4) {
            float px = x, py = y;
            dig_constrain_to_ray(ch->x[n - 3], ch->y[n - 3], ch->x[n - 2], ch->y[n - 2], &px,
                                 &py);
            set_point(ch, e, px, py);
            if (tail == 4)
                ch->types[n - 2] = kTangent;
            return 1;
        }
        if (tail == 3 && far && s + 1 < n) {
            float px = 2.0f * ch->x[s] - x, py = 2.0f * ch->y[s] - y;
            dig_constrain_to_ray(ch->x[s + 1], ch->y[s + 1], ch->x[s], ch->y[s], &px, &py);
            set_point(ch, n - 2, px, py);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int rwb_dig_release_be(RwsChar* ch, int kind, float x, float y, float tol2, dig_state* state)
{
    if (!ch)
        return 0;
    const int n = ch->npoints;
    if (kind == 3)
        pull_out_last_handle(ch, n, tol2);
    if (kind != 1 && kind != 2 && kind != 3 && kind != 5 && kind != 6)
        return 0;
    rwb_dig_release_vdx(ch, kind, x, y, tol2, state);
    if (!contour_open(ch))
        set_tangents_of_closed(ch);
    if (kind == 5)
        pull_out_last_handle(ch, n, tol2);
    return 1;
}
