// Shared helpers of the record operations.
#pragma once

#include "fontstore/rws_char.h"

#include <cstdint>
#include <vector>

struct RwsHintCode;

namespace charops_detail {

// Sends a formatted message to the receiver set with rwb_set_message_sink.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void rwb_message(const char* format, ...);


// The status a record operation reports for a record whose coordinates or metrics are not
// finite numbers.
constexpr int kNotFinite = RWS_BAD_ARGUMENT;

// True when every coordinate in use and the metrics are finite.
bool record_is_finite(const RwsChar* ch);

// A snapshot of a record taken before an operation (its scalars, header, contour header,
// points in use, selection and hint code), put back when the operation fails, so that a failed
// operation leaves the caller's record exactly as it was. Taking it costs as much as the points
// in use.
class RecordBackup {
public:
    explicit RecordBackup(const RwsChar* ch);
    ~RecordBackup();
    RecordBackup(const RecordBackup&) = delete;
    RecordBackup& operator=(const RecordBackup&) = delete;
    // 0 when the snapshot was taken, else its status (the operation must not start).
    int status() const { return status_; }
    // Restores the record from the snapshot and stores status in it; returns status.
    int restore(RwsChar* ch, int status);

private:
    int status_ = 0;
    bool arrays_ = false;
    RwsChar scalars_{};
    std::vector<float> head_;
    std::vector<int16_t> contours_;
    std::vector<int16_t> types_;
    std::vector<float> x_, y_;
    std::vector<int32_t> sel_;
    std::vector<int32_t> scan_;
    RwsHintCode* instr_ = nullptr;
};

}  // namespace charops_detail
