// Interpolation of two character records.
#include "fontstore/charops/record_interpolation.h"

#include "fontstore/charops/charops.h"
#include "fontstore/charops/charops_internal.h"
#include "fontstore/rws_char.h"
#include "fontstore/rws_char_queries.h"
#include "outline/outline.h"
#include "util/util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using charops_detail::rwb_message;

namespace {

// These values choose the routines below: 1 the vdx ones, 2 the be ones, 4 the qq ones.
bool known_format(int f)
{
    return f == 1 || f == 2 || f == 4;
}

// Points a contour selection at a's contours and clears it; nullptr when it cannot be had.
int32_t* clear_contour_selection(RwsChar* a)
{
    // The mode is set before the array is requested, so that the pointer belongs to a selection by
    // contour.
    rws_char_set_selection_mode(a, RWS_FLAG_SEL_CONTOURS);
    return rws_char_selection(a, 3);
}

// Turns every tangent point into a corner.
void tangents_to_corners(RwsChar* ch)
{
    int16_t* t = rws_char_types(ch);
    const int n = rws_char_npoints(ch);
    for (int i = 0; i < n; ++i)
        if (t[i] == 15)
            t[i] = 13;
}

// Makes room in the contour table and then runs one of the two fkhvdx routines over the points.
// Non-zero means that either step failed, and callers then give up preparing.
int rebuild_header(RwsChar* ch, bool precise)
{
    // At least one entry is requested, even for a record without contour starts.
    int st = rws_char_resize_contours(ch, RWS_RESIZE_GROW,
                                      std::max(rws_char_count_contour_starts(ch), 1));
    if (st != 0)
        return st;
    if (precise)
        fkhvdx_fix(rws_char_types(ch), rws_char_x(ch), rws_char_y(ch), rws_char_npoints(ch),
                   rws_char_contours(ch), *rws_char_contours_len(ch), &st);
    else
        fkhvdx(rws_char_types(ch), rws_char_x(ch), rws_char_y(ch), rws_char_npoints(ch),
               rws_char_contours(ch), *rws_char_contours_len(ch), &st);
    return st;
}

// The preparation routines take their switches as pointers to 16-bit values, so each option bit
// becomes a 0 or 1 of that type.
int16_t option_switch(int options, int bit)
{
    return static_cast<int16_t>((options & bit) != 0 ? 1 : 0);
}

// Copies a name into a 256-byte field.
void name_field(char (&field)[256], const char* name, const char* fallback)
{
    const char* s = name != nullptr ? name : fallback;
    std::strncpy(field, s, sizeof field - 1);
    // strncpy writes no terminator when the name fills the space; names over 255 characters are
    // cut.
    field[sizeof field - 1] = '\0';
}

} // namespace

// Returns 1 only when every contour matches. On a partial match it returns 0 but leaves the
// matching contours marked in a, and rwb_interpol can then blend just those. Two records without
// contours count as compatible.
int rwb_mark_compatible_contours(RwsChar* a, RwsChar* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    const int format = rws_char_outline_format(a);
    if (!known_format(format) || rws_char_outline_format(b) != format)
        return 0;
    // Points are compared by label, not by raw kind, so two different kinds match when the map
    // gives them the same label.
    const InpolLabelMap map = format == 1 ? inpol_label_vdx : inpol_label_be;
    const int nc = rws_char_contour_count(a);
    if (nc != rws_char_contour_count(b))
        return 0;
    int32_t* sel = clear_contour_selection(a);
    if (sel == nullptr)
        return 0;
    const int16_t* ta = rws_char_types(a);
    const int16_t* tb = rws_char_types(b);
    int marked = 0;
    for (int c = 0; c < nc; ++c) {
        int fa = 0, la = 0, ca = 0, fb = 0, lb = 0, cb = 0;
        // A contour whose range cannot be read stays unmarked, which also makes the final result
        // 0.
        if (rws_char_contour_range(a, c, &fa, &la, &ca) != 0 ||
            rws_char_contour_range(b, c, &fb, &lb, &cb) != 0)
            continue;
        if (ca != cb || la - fa != lb - fb)
            continue;
        bool same = true;
        // Ranges include their last point: first 4 and last 9 are six points, so k runs from 0 to
        // 5.
        for (int k = 0; k <= la - fa && same; ++k)
            same = map(ta[fa + k]) == map(tb[fb + k]);
        if (same) {
            sel[c] = 1;
            ++marked;
        }
    }
    return marked == nc ? 1 : 0;
}

// Marks the contours of a whose elements all have state 1 on both sides, and returns 1 only when
// none fell short.
int rwb_mark_inpol_contours(const inpol_status* status, RwsChar* a)
{
    if (status == nullptr || a == nullptr)
        return 0;
    int32_t* sel = clear_contour_selection(a);
    if (sel == nullptr)
        return 0;
    // Checked after the selection was cleared, so differing contour counts leave nothing marked in
    // a.
    if (status->ncont_a != status->ncont_b)
        return 0;
    // The selection may be shorter than the status. With five contours and three entries, at most
    // three are marked and the result is 0 from the start.
    const int nc = std::min(status->ncont_a, rws_char_selection_len(a));
    int result = status->ncont_a == nc ? 1 : 0;
    for (int c = 0; c < nc; ++c) {
        const inpol_contour& ca = status->cont_a[c];
        const inpol_contour& cb = status->cont_b[c];
        bool all = ca.count == cb.count;
        // Both sides are tested, and the index also stops at kInpolElements, the bound used for
        // the element array.
        for (int e = 0; all && e < ca.count && e < kInpolElements; ++e)
            all = ca.elements[e].state == 1;
        for (int e = 0; all && e < cb.count && e < kInpolElements; ++e)
            all = cb.elements[e].state == 1;
        if (all)
            sel[c] = 1;
        else
            result = 0;
    }
    return result;
}

// Compares the two records and hands the status structure to the caller; null means a missing
// record, an unsuitable or differing format, or a failed allocation or routine. As a side effect
// it replaces the contour selection of a.
inpol_status* rwb_inpol_status(RwsChar* a, RwsChar* b, int options, const char* name_a,
                               const char* name_b)
{
    if (a == nullptr || b == nullptr)
        return nullptr;
    const int format = rws_char_outline_format(a);
    if (!known_format(format) || rws_char_outline_format(b) != format)
        return nullptr;
    if (rws_char_alloc(a) != 0 || rws_char_alloc(b) != 0)
        return nullptr;
    char na[256], nb[256];
    name_field(na, name_a, "typefaceA");
    name_field(nb, name_b, "typefaceB");
    const int16_t on = 1;
    const float tolerance = 10.0f;
    const int32_t zero = 0;
    const int32_t debug = (options & 0x200) != 0 ? 2 : 0;
    rws_char_selection(a, 4);

    const int32_t num_a = rws_char_number(a), num_b = rws_char_number(b);
    const int32_t len_a = *rws_char_contours_len(a), len_b = *rws_char_contours_len(b);
    const int32_t cap_a = rws_char_points_cap(a), cap_b = rws_char_points_cap(b);
    const int32_t n_a = rws_char_npoints(a), n_b = rws_char_npoints(b);
    int32_t out = 0;
    // Only 1, 2 and 4 get past the format check, so the last branch stands for format 1.
    auto routine = format == 2 ? be_inpol_status : format == 4 ? qq_inpol_status
                                                               : vdx_inpol_status;
    // The routine takes its numbers by address, which is why constants such as on and zero are
    // named variables.
    inpol_status* s = routine(na, nb, &num_a, &num_b, rws_char_contours(a), &len_a,
                              rws_char_types(a), rws_char_x(a), rws_char_y(a), &cap_a,
                              rws_char_contours(b), &len_b, rws_char_types(b), rws_char_x(b),
                              rws_char_y(b), &cap_b, &n_a, &n_b, &on, &on, &on, &tolerance, &on,
                              &on, &on, &zero, &debug, &out);
    if (s == nullptr)
        return nullptr;
    if (debug == 2)
        dump_inpol_status(s);
    rwb_mark_inpol_contours(s, a);
    return s;
}

// Returns 0 when all contours are compatible afterwards, 1 when they are not, and 2 when nothing
// could be prepared. Both records are changed in place, so a caller that needs the originals must
// work on copies.
int rwb_interpol_prepare(RwsChar* a, RwsChar* b, int options)
{
    if (a == nullptr || b == nullptr || rws_char_alloc(a) != 0 || rws_char_alloc(b) != 0)
        return 2;
    const int format = rws_char_outline_format(a);
    const int n_a0 = rws_char_npoints(a), n_b0 = rws_char_npoints(b);
    // Failed checks clear this flag instead of returning, so every message that applies is given.
    // Two empty records trigger both the first and the second.
    bool on = true;
    if (n_a0 == 0 && n_b0 == 0) {
        rwb_message("No digs. Nothing to prepare");
        on = false;
    }
    if (n_a0 == 0 || n_b0 == 0) {
        rwb_message("One contour has no digs");
        on = false;
    }
    if (format != rws_char_outline_format(b)) {
        rwb_message("Different outline types");
        on = false;
    }
    const float body = static_cast<float>(rws_char_body(a, 15000));
    // 0x200 is missing from this row because it is the debug bit, read separately below.
    const int16_t s1 = option_switch(options, 0x8), s2 = option_switch(options, 0x10),
                  s3 = option_switch(options, 0x20), s4 = option_switch(options, 0x40),
                  s5 = option_switch(options, 0x80), s6 = option_switch(options, 0x100),
                  s7 = option_switch(options, 0x400);
    const int32_t debug = (options & 0x200) != 0 ? 2 : 0;
    const float tolerance = 10.0f;
    const float zero_f = 0.0f;
    const int32_t num_a = rws_char_number(a), num_b = rws_char_number(b);
    const int32_t cap_a = rws_char_points_cap(a), cap_b = rws_char_points_cap(b);

    // Stays 2 unless a branch below gets through its preparation.
    int result = 2;
    if (on && (format == 2 || format == 4)) {
        // Kind 15 becomes 13 in the stored points of both records and is not turned back here.
        tangents_to_corners(a);
        tangents_to_corners(b);
        if (rebuild_header(a, format == 2) == 0 && rebuild_header(b, format == 2) == 0) {
            // Read only after the headers are rebuilt, since the rebuild may enlarge the contour
            // tables.
            const int32_t len_a = *rws_char_contours_len(a), len_b = *rws_char_contours_len(b);
            int32_t n_a = n_a0, n_b = n_b0, error = 0;
            auto prepare = format == 2 ? be_interpol_prepare : interpol_prepare_qq;
            prepare(format == 2 ? "typA.be" : "typA.qq", format == 2 ? "typB.be" : "typB.qq",
                    &num_a, &num_b, rws_char_contours(a), &len_a, rws_char_types(a),
                    rws_char_x(a), rws_char_y(a), &cap_a, rws_char_contours(b), &len_b,
                    rws_char_types(b), rws_char_x(b), rws_char_y(b), &cap_b, &n_a, &n_b, &body,
                    &s1, &s2, &s3, &tolerance, &s4, &s5, &s6, &s7, &zero_f, &debug, &error);
            if (error == 0)
                result = rwb_mark_compatible_contours(a, b) != 0 ? 0 : 1;
            // The routine may change the point counts. They are stored even after an error,
            // limited to the range from 0 to the capacity.
            rws_char_set_npoints(a, std::max(0, std::min(n_a, cap_a)));
            rws_char_set_npoints(b, std::max(0, std::min(n_b, cap_b)));
        }
    } else if (on && format == 1) {
        std::vector<float> work_a, work_b;
        float* work[12];
        try {
            // Six work arrays per record, each as long as its point capacity: 30000 points need
            // 180000 floats.
            work_a.assign(static_cast<size_t>(cap_a) * 6, 0.0f);
            work_b.assign(static_cast<size_t>(cap_b) * 6, 0.0f);
        } catch (const std::bad_alloc&) {
            return 2;
        }
        // Entries 0 to 5 point into the block of a and 6 to 11 into that of b. With a capacity of
        // 30000, work[2] starts at float 60000.
        for (int k = 0; k < 6; ++k) {
            work[k] = work_a.data() + static_cast<size_t>(k) * static_cast<size_t>(cap_a);
            work[6 + k] = work_b.data() + static_cast<size_t>(k) * static_cast<size_t>(cap_b);
        }
        if (rebuild_header(a, false) != 0 || rebuild_header(b, false) != 0)
            return 2;
        // Adds the left side bearing to each stored x before the routine sees the points.
        for (RwsChar* ch : {a, b}) {
            const float lsb = static_cast<float>(rws_char_lsb(ch));
            float* x = rws_char_x(ch);
            for (int i = 0; i < rws_char_npoints(ch); ++i)
                x[i] += lsb;
        }
        const int32_t len_a = *rws_char_contours_len(a), len_b = *rws_char_contours_len(b);
        const int16_t five = 5;
        int32_t status = 0;
        float* head_a = rws_char_head(a);
        float* head_b = rws_char_head(b);
        interpol_prepare_vdx("typA.vdx", "typB.vdx", &num_a, &num_b, head_a,
                             rws_char_contours(a), &len_a, rws_char_types(a), rws_char_x(a),
                             rws_char_y(a), &cap_a, head_b, rws_char_contours(b), &len_b,
                             rws_char_types(b), rws_char_x(b), rws_char_y(b), &cap_b, work,
                             &five, &five, &s1, &s2, &s4, &s5, &s7, &zero_f, &debug, &status);
        for (RwsChar* ch : {a, b}) {
            // For this format the new count comes back as a float in the head, not through an
            // argument. A value that is not finite counts as 0.
            const float v = rws_char_head(ch)[RWS_HEAD_NPOINTS];
            int n = std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0;
            rws_char_set_npoints(ch, std::max(0, std::min(n, rws_char_points_cap(ch))));
        }
        result = rwb_mark_compatible_contours(a, b) != 0 ? 0 : 1;
    } else if (on) {
        // Matching formats other than 1, 2 and 4 have no preparation here.
        result = 1;
    }
    // Two empty records have nothing that could disagree, so they count as compatible in spite of
    // the messages.
    if (result == 2 && rws_char_npoints(a) == 0 && rws_char_npoints(b) == 0)
        result = 0;
    return result;
}

// Appends the blend of a and b after the points target already has. fx and fy are the weights of
// b: 0 gives a, 1 gives b. The point count is raised only at the end, so an early error return
// leaves the old count in force.
int rwb_interpol(RwsChar* target, RwsChar* a, RwsChar* b, float fx, float fy, float offx,
                 float offy, unsigned flags)
{
    if (target == nullptr || a == nullptr || b == nullptr)
        return RWS_NO_CHAR;
    const int format = rws_char_outline_format(a);
    auto blend = format == 1 ? inpol_blend_vdx : format == 2 ? inpol_blend_be
                                              : format == 4 ? inpol_blend_qq : nullptr;
    if (blend == nullptr)
        return 101;
    if (rws_char_alloc(target) != 0 || rws_char_alloc(a) != 0 || rws_char_alloc(b) != 0)
        return 100;
    const int m = rws_char_npoints(target);
    const int na = rws_char_npoints(a);
    const int nc = rws_char_contour_count(a);
    if (nc != rws_char_contour_count(b))
        return 101;
    // Grown before the array pointers are fetched below, because a resize may move the arrays.
    int st = rws_char_resize_points(target, RWS_RESIZE_GROW, m + na);
    if (st != 0)
        return st;

    // The origin lies at xmin less the left bearing, and dx_a and dx_b bring a and b onto the
    // target's. Target xmin 100 with bearing 20 gives 80; a with 50 and 30 gives 20, so dx_a is
    // 60.
    const float origin_t = rws_char_xmin(target) - static_cast<float>(rws_char_lsb(target));
    const float dx_a = origin_t - (rws_char_xmin(a) - static_cast<float>(rws_char_lsb(a)));
    const float dx_b = origin_t - (rws_char_xmin(b) - static_cast<float>(rws_char_lsb(b)));
    const unsigned mode = flags & 3u;
    // Pins the lower left corner of the blend: mode 1 to that of a, 2 to that of b, 3 midway. With
    // ax = 100, bx = 200 and fx = 0.25 the blend would start at 125, so mode 1 adds -25 to offx
    // and mode 3 adds 25.
    if (mode != 0) {
        const float ax = rws_char_xmin(a) + dx_a, bx = rws_char_xmin(b) + dx_b;
        const float ay = rws_char_ymin(a), by = rws_char_ymin(b);
        const float ix = fx * bx + (1.0f - fx) * ax, iy = fy * by + (1.0f - fy) * ay;
        float rx = ax, ry = ay;
        if (mode == 2) {
            rx = bx;
            ry = by;
        } else if (mode == 3) {
            rx = (ax + bx) / 2.0f;
            ry = (ay + by) / 2.0f;
        }
        offx += rx - ix;
        offy += ry - iy;
    }

    const int32_t* sel = rws_char_selection(a, 0);
    const int sel_len = sel != nullptr ? rws_char_selection_len(a) : 0;
    const bool contour_sel = (rws_char_flags(a) & RWS_FLAG_SELMODE_MASK) == RWS_FLAG_SEL_CONTOURS;
    int16_t* tt = rws_char_types(target);
    float* xt = rws_char_x(target);
    float* yt = rws_char_y(target);
    const int16_t* ta = rws_char_types(a);
    const int16_t* tb = rws_char_types(b);
    const float *xa = rws_char_x(a), *ya = rws_char_y(a), *xb = rws_char_x(b), *yb = rws_char_y(b);
    const int cap = rws_char_points_cap(target);
    int written = 0;
    for (int c = 0; c < nc; ++c) {
        // Contours left unmarked are skipped before any comparison, so an incompatible one does
        // not stop the blend. Without a selection by contour, or past its end, contours are all
        // taken.
        if (sel != nullptr && contour_sel && c < sel_len && sel[c] == 0)
            continue;
        int fa = 0, la = 0, ca = 0, fb = 0, lb = 0, cb = 0;
        if (rws_char_contour_range(a, c, &fa, &la, &ca) != 0 ||
            rws_char_contour_range(b, c, &fb, &lb, &cb) != 0)
            return 101;
        // The blend walks both contours point by point, so a contour that is taken must have equal
        // lengths in a and b.
        if (ca != cb || la - fa != lb - fb)
            return 101;
        const int count = la - fa + 1;
        if (m + written + count > cap)
            return 101;
        // Output goes behind the old points and the contours already written. The weights of a are
        // passed as 1 - fx and 1 - fy.
        st = blend(ta + fa, xa + fa, ya + fa, tb + fb, xb + fb, yb + fb, tt + m + written,
                   xt + m + written, yt + m + written, ca, count, fx, fy, 1.0f - fx, 1.0f - fy,
                   dx_a, dx_b, offx, offy);
        if (st != 0)
            return st;
        written += count;
    }
    rws_char_set_npoints(target, m + written);
    // Flag 0x4 blends the advance too, by the x weight: 500 in a and 600 in b with fx = 0.25 give
    // 525.
    if ((flags & 0x4u) != 0)
        rws_char_set_advance(target, static_cast<double>(fx) * rws_char_advance(b) +
                                         (1.0 - static_cast<double>(fx)) * rws_char_advance(a));
    // Runs after the new count is set, so that the appended points belong to the record it
    // receives.
    rwb_set_tangent_points(target);
    return 0;
}
