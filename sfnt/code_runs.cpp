// Delta-coded code runs and their overlay onto a shared run.
#include "sfnt/code_runs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sfnt/sfnt_status.h"

int TtCodeRunInit(TtCodeRun* run, uint32_t n)
{
    if (!run)
        return TT_SYNTAX_ERR;
    std::memset(run, 0, sizeof *run);
    if (n < 2)
        return 0;
    const uint32_t room = std::min<uint32_t>(n - 1, 0xFFFF);
    void* block = std::malloc(size_t(room) * (sizeof(uint16_t) + sizeof(int16_t)));
    if (!block)
        return TT_NO_MEM_AVAIL;
    run->codeSteps = static_cast<uint16_t*>(block);
    run->glyphSteps = reinterpret_cast<int16_t*>(run->codeSteps + room);
    run->capacity = static_cast<uint16_t>(room);
    return 0;
}

void TtCodeRunFree(TtCodeRun* run)
{
    if (!run)
        return;
    if (run->capacity > 0)
        std::free(run->codeSteps);
    std::memset(run, 0, sizeof *run);
}

int TtCodeRunPush(TtCodeRun* run, uint16_t code, uint16_t glyph)
{
    if (run->entryCount == 0) {
        run->firstCode = run->lastCode = code;
        run->firstGlyph = run->lastGlyph = glyph;
        run->entryCount = 1;
        return 0;
    }
    if (code <= run->lastCode || run->steps >= run->capacity)
        return 1;
    run->codeSteps[run->steps] = static_cast<uint16_t>(code - run->lastCode);
    run->glyphSteps[run->steps] = static_cast<int16_t>(static_cast<uint16_t>(glyph - run->lastGlyph));
    ++run->steps;
    run->lastCode = code;
    run->lastGlyph = glyph;
    run->entryCount = static_cast<uint16_t>(code - run->firstCode + 1);
    return 0;
}

int TtCodeRunMatches(const TtCodeRun* run, const TtCodeRun* shared, int32_t offset)
{
    const int64_t first = std::max<int64_t>(0, -int64_t(offset));
    const int64_t last = std::min<int64_t>(run->steps, int64_t(shared->steps) - offset);
    for (int64_t j = first; j < last; ++j) {
        const int64_t k = offset + j;
        if (run->codeSteps[j] != shared->codeSteps[k] || run->glyphSteps[j] != shared->glyphSteps[k])
            return 0;
    }
    return 1;
}

int32_t TtCodeRunFindOffset(const TtCodeRun* run, const TtCodeRun* shared)
{
    const int32_t rs = run->steps, ss = shared->steps;
    const int32_t middle = (ss - rs) / 2;
    // Outwards from the middle: first up when the shared run is the longer
    // one, first down otherwise. An offset without overlap always matches, so
    // the walk ends within [-rs, ss].
    const int32_t sign = ss >= rs ? 1 : -1;
    if (TtCodeRunMatches(run, shared, middle))
        return middle;
    for (int32_t d = 1; d <= rs + ss + 1; ++d) {
        if (TtCodeRunMatches(run, shared, middle + sign * d))
            return middle + sign * d;
        if (TtCodeRunMatches(run, shared, middle - sign * d))
            return middle - sign * d;
    }
    return ss;
}

namespace {

// The first glyph of the shared run: every value it stores must be non-zero
// modulo 65536. With the running glyph sum s (starting at 1) spread over less
// than 65535, 2 - min(s) makes the values 1 and up; otherwise the first
// start from there on that avoids every zero is taken. False when none does.
bool choose_first_glyph(const TtCodeRun* shared, uint16_t* first)
{
    int64_t sum = 1, lo = 1, hi = 1;
    for (uint32_t k = 0; k < shared->steps; ++k) {
        sum += shared->glyphSteps[k];
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
    }
    if (hi - lo <= 65534) {
        *first = static_cast<uint16_t>(2 - lo);
        return true;
    }
    // Value of point k: first + s_k - 1. Forbidden firsts: 1 - s_k.
    uint64_t forbidden[65536 / 64] = {};
    auto forbid = [&](int64_t s) {
        const uint16_t f = static_cast<uint16_t>(1 - s);
        forbidden[f / 64] |= uint64_t(1) << (f % 64);
    };
    sum = 1;
    forbid(sum);
    for (uint32_t k = 0; k < shared->steps; ++k) {
        sum += shared->glyphSteps[k];
        forbid(sum);
    }
    const uint16_t start = static_cast<uint16_t>(2 - lo);
    for (uint32_t d = 0; d < 65536; ++d) {
        const uint16_t f = static_cast<uint16_t>(start + d);
        if (!(forbidden[f / 64] & (uint64_t(1) << (f % 64)))) {
            *first = f;
            return true;
        }
    }
    return false;
}

}  // namespace

int TtCodeRunMerge(const TtCodeRun* run, TtCodeRun* shared, int32_t* position)
{
    const int32_t o = TtCodeRunFindOffset(run, shared);
    const int64_t rs = run->steps, ss = shared->steps;
    const int64_t shift = o < 0 ? -int64_t(o) : 0;
    const int64_t total = std::max<int64_t>(o + rs, ss) + shift;
    if (total > shared->capacity)
        return 1;

    // The run's position, from the shared run's base.
    int64_t pos = shared->position;
    if (o >= 0) {
        for (int32_t k = 0; k < o; ++k)
            pos += shared->codeSteps[k];
    } else {
        for (int64_t j = 0; j < shift; ++j)
            pos -= run->codeSteps[j];
    }

    const uint16_t savedSteps = shared->steps;
    if (shift > 0 && ss > 0) {
        std::memmove(shared->codeSteps + shift, shared->codeSteps, size_t(ss) * sizeof(uint16_t));
        std::memmove(shared->glyphSteps + shift, shared->glyphSteps, size_t(ss) * sizeof(int16_t));
    }
    // Shared step k now lies at k + shift, run step j at o + j + shift; the
    // run fills what lies before or after the old shared steps.
    for (int64_t j = 0; j < rs; ++j) {
        const int64_t at = o + j + shift;
        if (at < shift || at >= shift + ss) {
            shared->codeSteps[at] = run->codeSteps[j];
            shared->glyphSteps[at] = run->glyphSteps[j];
        }
    }
    shared->steps = static_cast<uint16_t>(total);

    uint16_t first = 0;
    if (!choose_first_glyph(shared, &first)) {
        // Undo: the shared run keeps its old steps.
        if (shift > 0 && ss > 0) {
            std::memmove(shared->codeSteps, shared->codeSteps + shift, size_t(ss) * sizeof(uint16_t));
            std::memmove(shared->glyphSteps, shared->glyphSteps + shift, size_t(ss) * sizeof(int16_t));
        }
        shared->steps = savedSteps;
        return 1;
    }
    uint32_t span = 0;
    int32_t glyphSum = 0;
    for (uint32_t k = 0; k < shared->steps; ++k) {
        span += shared->codeSteps[k];
        glyphSum += shared->glyphSteps[k];
    }
    shared->firstCode = 1;
    shared->lastCode = static_cast<uint16_t>(1 + span);
    shared->entryCount = static_cast<uint16_t>(span + 1);
    shared->firstGlyph = first;
    shared->lastGlyph = static_cast<uint16_t>(first + glyphSum);
    if (o < 0)
        shared->position = static_cast<int32_t>(pos);
    if (position)
        *position = static_cast<int32_t>(pos);
    return 0;
}
