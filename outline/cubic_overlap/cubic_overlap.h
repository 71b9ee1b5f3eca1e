// Overlap removal of cubic outlines on a packed copy of the outline.
//
// Holds: the packed contour block (molt_block) that the cubic overlap removal
// works on, the removal behl itself and behl_run, which packs an outline,
// runs behl and unpacks the result.
// May use: util/ and the geometry core (outline/geometry/geometry.h).
// Entry points: behl_run; molt_memobj_from_outline / molt_memobj_to_outline.
//
// Packed contour block for n points and c contours, one zero-filled
// allocation of 128 + 16 c + 9 n bytes (the room beyond 128 + 16 c + 5 n
// takes a result of up to 9 n / 5 points). All counts and offsets are 16-bit:
// the block stays below 65536 bytes. Byte offsets; a reference is the full
// address of a place in the block, stored in 8 bytes:
//   24 number of groups (u16, 1); 32, 40, 48 references to the group table
//   (88), the subgroup table (92) and the contour table (96); 56 and 64 to
//   the x and y reference pairs (96 + 12 c, 112 + 12 c); 72 the value 1
//   (u16); 80 the reference to the flag bytes.
//   88 group table: first subgroup 0, subgroup count 1 (u16 each).
//   92 subgroup table: first contour 0, contour count c.
//   96 contour table, 12 bytes a contour: first point (u16), point count
//   (u16), xmin, ymax, width, height (i16).
//   A reference pair: the coordinates, then the per-contour offsets.
//   128 + 12 c per-contour x offsets, then y offsets (i16, all 0); 128 + 16 c
//   the x coordinates, then the y coordinates (i16), then one flag byte a
//   point.
// Each contour's points are stored from its last point back to its first
// (its start point, flag 0x87); a curve or control point (kind 14) has flag
// 0, any other point 0x80.
#pragma once

#include <cstdint>

// The packed contour block (its first byte).
typedef uint8_t outline_memobj;

// Bytes of the block for n points and c contours.
long molt_block_size(int n, int c);

// Statuses of the packing.
enum MoltStatus : int {
    MOLT_OK = 0,
    MOLT_NO_MEMORY = 1,     // "error: not enough space for MOLT MemObj" is printed
    MOLT_TOO_LARGE = 2,     // the block would reach 65536 bytes
    MOLT_BAD_COORDINATE = 3,  // a coordinate beyond the 16-bit range
    MOLT_NO_ROOM = 17,      // the arrays cannot take the block's points
};

// Packs the n points (kinds 12 start each contour; the first point always
// starts one) into a new block; the contours are counted from the kinds and
// contours receives their number. Coordinates are truncated to integers.
// 0, or a MoltStatus (nothing allocated). Free the block with molt_memobj_free.
int molt_memobj_from_outline(const int16_t* kinds, const float* x, const float* y, int n,
                             int* contours, outline_memobj** block);

// Writes all contours of the block back into the arrays (at most capacity
// points) in the order of the outline, with their offsets added: flag 0x87
// gives kind 12, a flag without bit 7 kind 14, 0x80 kind 15 after a point of
// kind 14, else 13. n and contours receive the counts. 0; 17 when the block
// holds more than capacity points (nothing written).
int molt_memobj_to_outline(const outline_memobj* block, int16_t* kinds, float* x, float* y,
                           int* n, int* contours, int capacity);

void molt_memobj_free(outline_memobj** block);

// The caller's work pool of the removal: 20000 bytes whose header holds its
// size and the next free offset (52 in a fresh pool).
constexpr int kHepsPoolBytes = 20000;
struct heps_pool {
    uint32_t size;
    uint32_t next_free;
};

// Unites the contours of the packed cubic outline: 0 done, 1 out of memory,
// 2 a ring end without a vertex, 3 the result does not fit the block, 4 the
// outline too large for the scaled coordinates. pool may be null; self
// switches the resolution of self-crossings; tolerance is the merge
// tolerance in units.
int behl(outline_memobj* mem, heps_pool* pool, int self, int tolerance);

// Packs the cubic outline (n points, at most capacity; capacity 0 or less:
// n), runs behl on it with a fresh pool, prints its result and its run time
// and unpacks the result into the same arrays. 0; the packing's status when
// the outline cannot be packed (arrays unchanged); 17 when the result would
// not fit (arrays unchanged).
int behl_run(int16_t* kinds, float* x, float* y, int* n, int* contours, int capacity, int mode);

// The run clock of behl_run: no clock is kept, the time is always 0.
void run_clock_start();
double run_clock_seconds();
