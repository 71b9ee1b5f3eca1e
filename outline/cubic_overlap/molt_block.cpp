// The packed contour block of the cubic overlap removal.
#include "outline/cubic_overlap/cubic_overlap.h"
#include "outline/geometry/geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void put16(uint8_t* b, long at, int v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(b + at, &w, 2);
}

int get_u16(const uint8_t* p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

int get_i16(const uint8_t* p)
{
    int16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

void put_ref(uint8_t* b, long at, const uint8_t* target)
{
    std::memcpy(b + at, &target, sizeof target);
}

const uint8_t* get_ref(const uint8_t* p)
{
    const uint8_t* target = nullptr;
    std::memcpy(&target, p, sizeof target);
    return target;
}

bool truncated16(float v, int* out)
{
    if (!(v > -32769.f && v < 32768.f))
        return false;
    *out = static_cast<int>(v);
    return true;
}

} // namespace

long molt_block_size(int n, int c)
{
    return 128L + 16L * c + 9L * n;
}

int molt_memobj_from_outline(const int16_t* kinds, const float* x, const float* y, int n,
                             int* contours, outline_memobj** block)
{
    *block = nullptr;
    *contours = 0;
    if (n < 0)
        return MOLT_TOO_LARGE;
    std::vector<int> first;
    for (int i = 0; i < n; ++i)
        if (i == 0 || kinds[i] == 12)
            first.push_back(i);
    const int c = static_cast<int>(first.size());
    const long size = molt_block_size(n, c);
    if (size >= 65536)
        return MOLT_TOO_LARGE;
    for (int i = 0; i < n; ++i) {
        int v;
        if (!truncated16(x[i], &v) || !truncated16(y[i], &v))
            return MOLT_BAD_COORDINATE;
    }
    auto* b = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(size)));
    if (!b) {
        outline_message("error: not enough space for MOLT MemObj\n");
        return MOLT_NO_MEMORY;
    }
    const long ctab = 96, xpair = 96 + 12L * c, ypair = 112 + 12L * c;
    const long xoff = 128 + 12L * c, yoff = 128 + 14L * c;
    const long xs = 128 + 16L * c, ys = xs + 2L * n, flags = xs + 4L * n;
    put16(b, 24, 1);
    put_ref(b, 32, b + 88);
    put_ref(b, 40, b + 92);
    put_ref(b, 48, b + ctab);
    put_ref(b, 56, b + xpair);
    put_ref(b, 64, b + ypair);
    put16(b, 72, 1);
    put_ref(b, 80, b + flags);
    put16(b, 88, 0);
    put16(b, 90, 1);
    put16(b, 92, 0);
    put16(b, 94, c);
    put_ref(b, xpair, b + xs);
    put_ref(b, xpair + 8, b + xoff);
    put_ref(b, ypair, b + ys);
    put_ref(b, ypair + 8, b + yoff);
    for (int k = 0; k < c; ++k) {
        const int f = first[static_cast<size_t>(k)];
        const int l = k + 1 < c ? first[static_cast<size_t>(k) + 1] - 1 : n - 1;
        int xmin = 32767, ymin = 32767, xmax = -32768, ymax = -32768;
        for (int s = 0; s <= l - f; ++s) {
            const int p = l - s;  // stored from the last point back to the first
            int px = 0, py = 0;
            truncated16(x[p], &px);
            truncated16(y[p], &py);
            xmin = px < xmin ? px : xmin;
            xmax = px > xmax ? px : xmax;
            ymin = py < ymin ? py : ymin;
            ymax = py > ymax ? py : ymax;
            put16(b, xs + 2L * (f + s), px);
            put16(b, ys + 2L * (f + s), py);
            b[flags + f + s] = p == f ? 0x87 : kinds[p] == 14 ? 0x00 : 0x80;
        }
        const long e = ctab + 12L * k;
        put16(b, e, f);
        put16(b, e + 2, l - f + 1);
        put16(b, e + 4, xmin);
        put16(b, e + 6, ymax);
        put16(b, e + 8, xmax - xmin);
        put16(b, e + 10, ymax - ymin);
    }
    *contours = c;
    *block = b;
    return MOLT_OK;
}

int molt_memobj_to_outline(const outline_memobj* block, int16_t* kinds, float* x, float* y,
                           int* n, int* contours, int capacity)
{
    const uint8_t* b = block;
    const uint8_t* groups = get_ref(b + 32);
    const uint8_t* subgroups = get_ref(b + 40);
    const uint8_t* table = get_ref(b + 48);
    const uint8_t* xpair = get_ref(b + 56);
    const uint8_t* ypair = get_ref(b + 64);
    const uint8_t* flags = get_ref(b + 80);
    const uint8_t* xs = get_ref(xpair);
    const uint8_t* xoffs = get_ref(xpair + 8);
    const uint8_t* ys = get_ref(ypair);
    const uint8_t* yoffs = get_ref(ypair + 8);
    const int group_count = get_u16(b + 24);
    // The points first: nothing is written when they do not fit.
    long total = 0;
    for (int g = 0; g < group_count; ++g) {
        const int s0 = get_u16(groups + 4 * g), sn = get_u16(groups + 4 * g + 2);
        for (int s = s0; s < s0 + sn; ++s) {
            const int c0 = get_u16(subgroups + 4 * s), cn = get_u16(subgroups + 4 * s + 2);
            for (int c = c0; c < c0 + cn; ++c) {
                const int first = get_u16(table + 12 * c), count = get_u16(table + 12 * c + 2);
                if (first + count > capacity)
                    return MOLT_NO_ROOM;
                total += count;
            }
        }
    }
    if (total > capacity)
        return MOLT_NO_ROOM;
    int points = 0, starts = 0;
    for (int g = 0; g < group_count; ++g) {
        const int s0 = get_u16(groups + 4 * g), sn = get_u16(groups + 4 * g + 2);
        for (int s = s0; s < s0 + sn; ++s) {
            const int c0 = get_u16(subgroups + 4 * s), cn = get_u16(subgroups + 4 * s + 2);
            for (int c = c0; c < c0 + cn; ++c) {
                const int first = get_u16(table + 12 * c), count = get_u16(table + 12 * c + 2);
                const int dx = get_i16(xoffs + 2 * c), dy = get_i16(yoffs + 2 * c);
                for (int l = 0; l < count; ++l) {
                    const int from = first + count - 1 - l, to = first + l;
                    x[to] = static_cast<float>(get_i16(xs + 2 * from) + dx);
                    y[to] = static_cast<float>(get_i16(ys + 2 * from) + dy);
                    const uint8_t f = flags[from];
                    if (f == 0x87) {
                        kinds[to] = 12;
                        ++starts;
                    } else if (!(f & 0x80)) {
                        kinds[to] = 14;
                    } else {
                        kinds[to] = to > 0 && kinds[to - 1] == 14 ? 15 : 13;
                    }
                }
                points += count;
            }
        }
    }
    *n = points;
    *contours = starts;
    return MOLT_OK;
}

void molt_memobj_free(outline_memobj** block)
{
    if (!block)
        return;
    std::free(*block);
    *block = nullptr;
}
