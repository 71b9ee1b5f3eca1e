// Delta-coded code runs: the glyph index array of a format-2 'cmap' subtable
// shares entries between the runs of different high bytes.
//
// A run holds a first code and a first glyph followed by one (code step,
// glyph step) pair per later entry. Runs whose steps agree where they overlap
// can be laid over one shared run; each then reads its glyphs from the
// shared array at its own position and differs only by its idDelta. Every
// value that the shared run stores is non-zero, since a zero array value
// means "no glyph" to a reader.
#pragma once

#include <cstdint>

struct TtCodeRun {
    int32_t position;     // first index in the glyph index array; for the shared run, its base
    uint16_t entryCount;  // last code - first code + 1
    int16_t storedFirst;  // the array value at the run's position
    uint16_t firstCode;
    uint16_t lastCode;
    uint16_t firstGlyph;
    uint16_t lastGlyph;
    uint16_t steps;        // steps held
    uint16_t* codeSteps;   // per later entry: its code minus the previous code
    int16_t* glyphSteps;   // its glyph minus the previous glyph; behind codeSteps in one block
    uint16_t capacity;     // steps that fit
};

// Clears the run; for n >= 2 makes room for n - 1 steps (at most 65535, as
// many as 16-bit codes can make). 0, or TT_NO_MEM_AVAIL (7002).
int TtCodeRunInit(TtCodeRun* run, uint32_t n);
// Releases the steps and clears the run.
void TtCodeRunFree(TtCodeRun* run);
// Appends an entry; 1, changing nothing, when the run is not empty and the
// code is not above its last code, or when the steps are full; else 0.
int TtCodeRunPush(TtCodeRun* run, uint16_t code, uint16_t glyph);
// 1 when the run's step j equals the shared run's step offset + j wherever
// both exist, else 0.
int TtCodeRunMatches(const TtCodeRun* run, const TtCodeRun* shared, int32_t offset);
// The offset, in steps, at which the run is laid over the shared run: the
// first that matches, searched from the middle outwards.
int32_t TtCodeRunFindOffset(const TtCodeRun* run, const TtCodeRun* shared);
// Lays the run over the shared run at its offset, extending the shared run,
// and stores the run's position in *position. 1, changing nothing, when the
// shared run has no room, else 0.
int TtCodeRunMerge(const TtCodeRun* run, TtCodeRun* shared, int32_t* position);
