#include "fontstore/charops/charops_internal.h"

#include <cmath>

namespace charops_detail {

bool record_is_finite(const RwsChar* ch)
{
    if (!ch)
        return true;
    if (!std::isfinite(ch->advance) || !std::isfinite(ch->lsb) || !std::isfinite(ch->vadvance) ||
        !std::isfinite(ch->tsb))
        return false;
    if ((ch->flags & RWS_FLAG_FORMAT_MASK) == RWS_FORMAT_SCAN || !ch->x || !ch->y)
        return true;
    const int n = ch->npoints < ch->points_cap ? ch->npoints : ch->points_cap;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(ch->x[i]) || !std::isfinite(ch->y[i]))
            return false;
    return true;
}

RecordBackup::RecordBackup(const RwsChar* ch)
{
    copy_ = rws_char_new();
    if (!copy_) {
        status_ = RWS_NO_MEMORY;
        return;
    }
    status_ = rws_char_copy(copy_, ch);
}

RecordBackup::~RecordBackup() { rws_char_free(&copy_); }

int RecordBackup::restore(RwsChar* ch, int status)
{
    if (copy_ && status_ == 0)
        rws_char_copy(ch, copy_);
    ch->status = status;
    return status;
}

}  // namespace charops_detail
