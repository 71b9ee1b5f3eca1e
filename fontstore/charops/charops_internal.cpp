/*
 * Gives record operations an optional message channel, a test for finite numbers and an undo
 * snapshot. The receiver is one function and context pair shared by the whole process, and
 * messages are dropped while no function is set. The snapshot copies a record when it is
 * constructed and restore writes that copy back, so it has to be built before the first change.
 * Running out of memory while copying becomes a status, not an exception.
 */
#include "fontstore/charops/charops_internal.h"

#include "fontstore/charops/charops.h"

#include "fontstore/hint_code.h"
#include "fontstore/rws_char_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct RwbMessages {
    RwbMessageFunc func = nullptr;
    void* context = nullptr;
};

RwbMessages& rwb_messages()
{
    static RwbMessages messages;
    return messages;
}

} // namespace

void rwb_set_message_sink(RwbMessageFunc func, void* context)
{
    rwb_messages().func = func;
    rwb_messages().context = context;
}

namespace charops_detail {

void rwb_message(const char* format, ...)
{
    const RwbMessages& m = rwb_messages();
    if (!m.func)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut but still terminated. The buffer ends with this call, so a
    // receiver that keeps the message must copy it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m.func(m.context, text);
}

bool record_is_finite(const RwsChar* ch)
{
    if (!ch)
        return true;
    if (!std::isfinite(ch->advance) || !std::isfinite(ch->lsb) || !std::isfinite(ch->vadvance) ||
        !std::isfinite(ch->tsb))
        return false;
    // In scan format x and y hold integer words, whose bits could read as NaN or infinity, so the
    // check ends with the metrics.
    if ((ch->flags & RWS_FLAG_FORMAT_MASK) == RWS_FORMAT_SCAN || !ch->x || !ch->y)
        return true;
    // A count above the capacity is cut to it: 12 points with room for 8 checks 8. A negative
    // count checks none.
    const int n = ch->npoints < ch->points_cap ? ch->npoints : ch->points_cap;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(ch->x[i]) || !std::isfinite(ch->y[i]))
            return false;
    return true;
}

RecordBackup::RecordBackup(const RwsChar* ch)
{
    if (!ch)
        return;
    // This copies the pointers too, and they still belong to the caller's record. Only the plain
    // values of scalars_ may be used later.
    scalars_ = *ch;
    if (InstrBlockCopy(&instr_, ch->instr) != 0) {
        status_ = RWS_NO_MEMORY;
        return;
    }
    // arrays_ stays false here, so restore then puts back only the scalars and the hint code.
    if (!ch->head)
        return;
    try {
        arrays_ = true;
        head_.assign(ch->head, ch->head + RWS_HEAD_SIZE);
        // Six words per contour plus two, limited to the array's length: 3 contours need 20 words.
        const int words = std::min(6 * rws_char_contour_count(ch) + 2, ch->contours_len);
        if (ch->contours && words > 0)
            contours_.assign(ch->contours, ch->contours + words);
        if ((ch->flags & RWS_FLAG_FORMAT_MASK) == RWS_FORMAT_SCAN) {
            // Scan lines share the storage of x and y: keep it whole.
            scan_.assign(reinterpret_cast<const int32_t*>(ch->x),
                         reinterpret_cast<const int32_t*>(ch->x) + ch->points_cap);
            const int32_t* ly = reinterpret_cast<const int32_t*>(ch->y);
            scan_.insert(scan_.end(), ly, ly + ch->points_cap);
        } else {
            const int n = std::max(0, std::min(ch->npoints, ch->points_cap));
            types_.assign(ch->types, ch->types + n);
            x_.assign(ch->x, ch->x + n);
            y_.assign(ch->y, ch->y + n);
        }
        if (ch->sel)
            sel_.assign(ch->sel, ch->sel + ch->points_cap);
    } catch (const std::bad_alloc&) {
        // Because the exception ends here, the object counts as constructed and its destructor
        // still frees instr_.
        status_ = RWS_NO_MEMORY;
    }
}

RecordBackup::~RecordBackup() { InstrCodeFree(&instr_); }

int RecordBackup::restore(RwsChar* ch, int status)
{
    // An incomplete snapshot must not overwrite the record, so only the status is stored.
    if (status_ != 0 || !ch) {
        if (ch)
            ch->status = status;
        return status;
    }
    if (arrays_) {
        // The operation may have changed the capacity. It goes back first, because the copies
        // below are sized for the old one.
        rws_char_resize_points(ch, RWS_RESIZE_GROW | RWS_RESIZE_SHRINK, scalars_.points_cap);
        if (ch->points_cap == scalars_.points_cap && ch->head) {
            std::memcpy(ch->head, head_.data(), head_.size() * sizeof(float));
            if (!contours_.empty() && ch->contours &&
                static_cast<int>(contours_.size()) <= ch->contours_len)
                std::memcpy(ch->contours, contours_.data(), contours_.size() * sizeof(int16_t));
            if (!scan_.empty()) {
                std::memcpy(ch->x, scan_.data(), ch->points_cap * sizeof(int32_t));
                std::memcpy(ch->y, scan_.data() + ch->points_cap, ch->points_cap * sizeof(int32_t));
            } else if (!types_.empty()) {
                std::memcpy(ch->types, types_.data(), types_.size() * sizeof(int16_t));
                std::memcpy(ch->x, x_.data(), x_.size() * sizeof(float));
                std::memcpy(ch->y, y_.data(), y_.size() * sizeof(float));
            }
            // An empty copy means there was no selection, so one added since is freed.
            if (sel_.empty()) {
                std::free(ch->sel);
                ch->sel = nullptr;
            } else {
                // An operation may have freed the selection: it comes back.
                if (!ch->sel)
                    ch->sel = static_cast<int32_t*>(std::calloc(sel_.size(), sizeof(int32_t)));
                if (ch->sel)
                    std::memcpy(ch->sel, sel_.data(), sel_.size() * sizeof(int32_t));
            }
        }
    }
    ch->body = scalars_.body;
    ch->number = scalars_.number;
    ch->npoints = scalars_.npoints;
    ch->advance = scalars_.advance;
    ch->lsb = scalars_.lsb;
    ch->vadvance = scalars_.vadvance;
    ch->tsb = scalars_.tsb;
    ch->xorigin = scalars_.xorigin;
    ch->yorigin = scalars_.yorigin;
    ch->spare = scalars_.spare;
    ch->flags = scalars_.flags;
    // The record gets its own copy, since the destructor frees instr_.
    InstrBlockCopy(&ch->instr, instr_);
    rws_char_detail::reset_aliases(ch);
    ch->status = status;
    return status;
}

}  // namespace charops_detail
