// Shared helpers of the record operations.
#pragma once

#include "fontstore/rws_char.h"

namespace charops_detail {

// The status a record operation reports for a record whose coordinates or metrics are not
// finite numbers.
constexpr int kNotFinite = RWS_BAD_ARGUMENT;

// True when every coordinate in use and the metrics are finite.
bool record_is_finite(const RwsChar* ch);

// A copy of a record taken before an operation, put back when the operation fails, so that
// a failed operation leaves the caller's record exactly as it was.
class RecordBackup {
public:
    explicit RecordBackup(const RwsChar* ch);
    ~RecordBackup();
    RecordBackup(const RecordBackup&) = delete;
    RecordBackup& operator=(const RecordBackup&) = delete;
    // 0 when the copy was made, else its status (the operation must not start).
    int status() const { return status_; }
    const RwsChar* copy() const { return copy_; }
    // Restores the record from the copy and stores status in it; returns status.
    int restore(RwsChar* ch, int status);

private:
    RwsChar* copy_ = nullptr;
    int status_ = 0;
};

}  // namespace charops_detail
