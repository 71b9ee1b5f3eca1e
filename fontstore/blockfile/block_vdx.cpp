// Characters of block fonts to and from the arrays of the digitised form.
#include "fontstore/blockfile/block_vdx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fontstore/blockfile/block_chars.h"
#include "fontstore/blockfile/ii_coding.h"
#include "fontstore/charops/charops_internal.h"
#include "outline/geometry/geometry.h"
#include "util/util.h"

namespace {

uint32_t rd32(const RwsBlockTable* t, const uint8_t* p)
{
    uint32_t v;
    t->get32(&v, p);
    return v;
}
int16_t rdi16(const RwsBlockTable* t, const uint8_t* p)
{
    uint16_t v;
    t->get16(&v, p);
    return static_cast<int16_t>(v);
}

double round_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

bool fits16(double v) { return v >= -32767.0 && v <= 32767.0; }

// Makes part i of the write buffers ready for n bytes, reusing a buffer that is large enough.
// Growing drops the old contents, so a part is filled after this call. The capacity goes to 0
// before the allocation, so a failure leaves no stale size beside a null pointer.
int grow_write(RwsBlockTable* t, int i, uint32_t n)
{
    RwsRecordBuffers* b = &t->write;
    if (b->capacity[i] < n || !b->part[i]) {
        free_and_null(&b->part[i]);
        b->capacity[i] = 0;
        b->part[i] = static_cast<uint8_t*>(zaqmalloc(n ? n : 1));
        if (!b->part[i])
            return BLK_NO_MEMORY;
        b->capacity[i] = n;
    }
    b->length[i] = n;
    return 0;
}

// The header values and the width and height ranges coded with unit u fit.
bool header_fits(const float* head, int u)
{
    // head[10] and head[11] are passed over because rws_vdx_put_head does not store them;
    // rws_ii_to_vdx derives them from the others.
    for (int i = 8; i <= 15; ++i)
        if (i != 10 && i != 11 && !fits16(round_away(head[i] / u)))
            return false;
    return fits16(round_away(1 + (head[13] - head[12]) / u)) &&
           fits16(round_away(1 + (head[15] - head[14]) / u));
}

} // namespace

// Estimates the unit by division, then steps it up until header_fits agrees. For a largest value
// of 100000 the quotient is about 3.05, the two candidates are 3 and 4, and 4 is taken. A null
// header gives 1.
void rws_vdx_unit(const float* head, int* unit)
{
    int u = 1;
    if (head) {
        double vals[9];
        for (int i = 0; i < 8; ++i)
            vals[i] = head[8 + i];
        vals[8] = static_cast<double>(head[15]) - head[14];
        for (double v : vals) {
            double a = std::fabs(v);
            // Phrased as a negated test so that a NaN is capped like a huge value, which keeps the
            // conversion to int below in range.
            if (!(a <= 1e12))
                a = 1e12;
            if (a > 32767) {
                double b = a / 32767;
                int cand = static_cast<int>(std::max(round_away(b), round_away(b + 0.5)));
                u = std::max(u, cand);
            }
        }
        // The point codes carry an offset of 1: a range of 32767 needs unit 2.
        while (u < 65535 && !header_fits(head, u))
            ++u;
    }
    if (unit)
        *unit = std::min(u, 65535);
}

// Raises the header's unit until the farthest point to the right and top also fits, since points
// may lie outside the stated box. Points left of or below the box do not count here;
// rws_vdx_put_points refuses them when their code falls below 1.
int rws_vdx_unit_points(const float* head, const float* x, const float* y, int32_t n)
{
    int u;
    rws_vdx_unit(head, &u);
    double wx = 0, wy = 0;
    for (int32_t i = 0; i < n; ++i) {
        wx = std::max(wx, static_cast<double>(x[i]) - head[12]);
        wy = std::max(wy, static_cast<double>(y[i]) - head[14]);
    }
    if (!(wx < 1e12) || !(wy < 1e12))
        return 65535;
    while (u < 65535 && (!fits16(round_away(1 + wx / u)) || !fits16(round_away(1 + wy / u))))
        ++u;
    return u;
}

// Writes part 1 as its own length followed by 12 bytes per contour, so two contours take 28 bytes.
// A null khead gives just the length, 4.
int rws_vdx_put_contours(RwsBlockTable* t, const int16_t* khead, uint32_t* bytes)
{
    const int nc = khead ? khead_contour_count(khead) : 0;
    const uint32_t len = 4 + 12u * static_cast<uint32_t>(nc);
    int st = grow_write(t, 1, len);
    if (st)
        return st;
    uint8_t* p = t->put32(len, t->write.part[1]);
    // Start indexes are rebuilt as a running sum of the point counts: contours of 4 and 3 points
    // start at 0 and 4. The two address words at the front of a khead record are not stored, as
    // rws_ii_to_vdx computes them from this index.
    uint32_t first = 0;
    for (int c = 0; c < nc; ++c) {
        const int16_t* r = khead + 2 + 6 * c;
        p = t->put32(first, p);
        p = t->put16(static_cast<uint16_t>(r[2]), p);  // sense
        p = t->put16(static_cast<uint16_t>(r[3]), p);  // depth, as the contour flags
        p = t->put16(static_cast<uint16_t>(r[4]), p);  // spare
        p = t->put16(static_cast<uint16_t>(r[5]), p);  // points
        first += static_cast<uint16_t>(r[5]);
    }
    if (bytes)
        *bytes = len;
    return 0;
}

// Codes a coordinate as 1 plus its distance from the box edge in units, with the signs of the pair
// holding the kind. It has to run before rws_vdx_put_head, which stores the box as moved here. If
// a point is refused, x and head stay moved.
int rws_vdx_put_points(RwsBlockTable* t, float* head, float* x, float* y, const int16_t* kinds,
                       int unit, uint32_t* bytes)
{
    const double hn = head[7];
    // The negated test refuses a NaN count too, and a count under 1e9 keeps the length 4 + 4n
    // within 32 bits.
    if (!(hn >= 0 && hn < 1e9))
        return BLK_BAD_RECORD;
    const uint32_t n = static_cast<uint32_t>(hn);
    const uint64_t len = 4 + 4ull * n;
    int st = grow_write(t, 2, static_cast<uint32_t>(len));
    if (st)
        return st;
    const float x0 = head[12];
    for (uint32_t i = 0; i < n; ++i)
        x[i] -= x0;
    head[13] -= std::trunc(x0);
    head[12] = 0;
    uint8_t* p = t->put32(static_cast<uint32_t>(len), t->write.part[2]);
    for (uint32_t i = 0; i < n; ++i) {
        // With unit 2, an x of 100 becomes 51. A point on the edge becomes 1 and not 0, because 0
        // has no sign to hold the kind.
        double cx = round_away(1 + x[i] / unit);
        double cy = round_away(1 + (y[i] - head[14]) / unit);
        // A point left of or below the header's box would lose its kind.
        if (cx < 1 || cy < 1 || cx > 32767 || cy > 32767)
            return BLK_BAD_RECORD;
        int16_t sx = static_cast<int16_t>(cx), sy = static_cast<int16_t>(cy);
        int k = kinds[i];
        // Kind 12 negates x, 15 negates y and 13 negates both. Other kinds leave the pair
        // positive, so they read back as 14.
        if (k == 12 || k == 13)
            sx = static_cast<int16_t>(-sx);
        if (k == 13 || k == 15)
            sy = static_cast<int16_t>(-sy);
        p = t->put16(static_cast<uint16_t>(sx), p);
        p = t->put16(static_cast<uint16_t>(sy), p);
    }
    if (bytes)
        *bytes = static_cast<uint32_t>(len);
    return 0;
}

// The empty hint part is still written, as a length of 4, since rws_ii_to_vdx refuses a record
// with an absent part.
int rws_vdx_put_no_hints(RwsBlockTable* t, uint32_t* bytes)
{
    int st = grow_write(t, 3, 4);
    if (st)
        return st;
    t->put32(4, t->write.part[3]);
    if (bytes)
        *bytes = 4;
    return 0;
}

// Field order and widths must match the offsets in rws_ii_to_vdx: number, 4 bytes of record
// length, a zero word, point count, six box values, unit. Together they take 24 bytes plus the
// number, which char_head_bytes has to cover.
int rws_vdx_put_head(RwsBlockTable* t, uint32_t number, const float* head, int unit,
                     uint32_t record_length)
{
    const uint32_t chb = t->char_head_bytes;
    int st = grow_write(t, 0, chb);
    if (st)
        return st;
    std::memset(t->write.part[0], 0, chb);
    uint8_t* p = t->char_name_bytes == 2 ? t->put16(static_cast<uint16_t>(number), t->write.part[0])
                                         : t->put32(number, t->write.part[0]);
    p = t->put32(record_length, p);
    p = t->put16(0, p);
    p = t->put32(static_cast<uint32_t>(head[7]), p);
    for (int i : {8, 9, 12, 13, 14, 15})
        p = t->put16(static_cast<uint16_t>(static_cast<int16_t>(round_away(head[i] / unit))), p);
    t->put16(static_cast<uint16_t>(unit), p);
    return 0;
}

// The parts are built first and the head last, because the head needs the chosen unit, the moved
// box and the summed lengths.
int rws_vdx_to_ii(RwsBlockTable* t, uint32_t number, float* head, const int16_t* khead, float* x,
                  float* y, const int16_t* kinds)
{
    if (!t || !head || !khead || (head[7] > 0 && (!x || !y || !kinds)))
        return BLK_BAD_RECORD;
    const double hn = head[7];
    if (!(hn >= 0 && hn < 1e9))
        return BLK_BAD_RECORD;
    const int32_t n = static_cast<int32_t>(hn);
    int covered = 0, nc = 0;
    get_contour_count(khead, &nc, &covered);
    if (covered > n)
        return BLK_BAD_RECORD;
    const float x0 = head[12];
    // The unit has to be known before rws_vdx_put_points moves the caller's arrays, so it is
    // worked out on copies already moved to a left edge of 0.
    float h[16];
    std::memcpy(h, head, sizeof h);
    h[13] -= x0;
    h[12] = 0;
    std::vector<float> xs(x, x + n);
    for (float& v : xs)
        v -= x0;
    const int unit = rws_vdx_unit_points(h, xs.data(), y, n);
    uint32_t cb = 0, pb = 0, hb = 0;
    int st = rws_vdx_put_contours(t, khead, &cb);
    if (!st)
        st = rws_vdx_put_points(t, head, x, y, kinds, unit, &pb);
    if (!st)
        st = rws_vdx_put_no_hints(t, &hb);
    if (st)
        return st;
    // The 24 is the head without its number: 4 for the length, 2 reserved, 4 for the point count,
    // 12 for box values and 2 for the unit.
    return rws_vdx_put_head(t, number, head, unit, hb + t->char_name_bytes + cb + pb + 24);
}

// Both capacities are tested before anything is written, so a result of 30 leaves the arrays as
// they were. A bad contour found later can leave khead partly filled.
int rws_ii_to_vdx(const RwsBlockTable* t, float* head, int16_t* khead, int32_t khead_cap,
                  float* x, float* y, int16_t* kinds, int32_t point_cap)
{
    const RwsRecordBuffers& r = t->read;
    for (int i = 0; i < 4; ++i)
        if (!r.part[i])
            return BLK_BAD_RECORD;
    const uint32_t m = (r.length[1] - 4) / 12;
    const uint64_t L = 6ull * m + 2;
    if (L > static_cast<uint64_t>(std::max(khead_cap, 0)))
        return 30; // the arrays are too small: grow and read again
    const uint32_t n = (r.length[2] - 4) / 4;
    if (n > static_cast<uint32_t>(std::max(point_cap, 0)))
        return 30; // the arrays are too small: grow and read again
    const uint8_t* h = r.part[0] + t->char_name_bytes + 6;
    const uint32_t hn = rd32(t, h);
    int16_t sv[6];
    for (int i = 0; i < 6; ++i)
        sv[i] = rdi16(t, h + 4 + 2 * i);
    const int unit = static_cast<uint16_t>(rdi16(t, h + 16));
    if (hn > n || unit == 0)
        return BLK_BAD_RECORD;
    // Contour header.
    const uint8_t* c = r.part[1] + 4;
    uint64_t covered = 0;
    for (uint32_t k = 0; k < m; ++k, c += 12) {
        uint32_t first = rd32(t, c);
        int16_t count = rdi16(t, c + 10);
        covered += static_cast<uint64_t>(count < 0 ? 0x10000 : count);
        // The address of a contour's first point, split by 2048: index 0 gives 3, stored as 0 and
        // 3, and index 1023 gives 2049, stored as 1 and 1.
        uint64_t a = 2ull * first + 3;
        if (count < 0 || covered > hn || a / 2048 > 32767)
            return BLK_BAD_RECORD;
        int16_t* rec = khead + 2 + 6 * k;
        rec[0] = static_cast<int16_t>(a / 2048);
        rec[1] = static_cast<int16_t>(a % 2048);
        rec[2] = rdi16(t, c + 4);
        rec[3] = rdi16(t, c + 6);
        rec[4] = rdi16(t, c + 8);
        rec[5] = count;
    }
    khead_split(static_cast<int>(L), &khead[0], &khead[1]);
    // Points.
    const uint8_t* p = r.part[2] + 4;
    for (uint32_t i = 0; i < n; ++i, p += 4) {
        int sx = rdi16(t, p), sy = rdi16(t, p + 2);
        kinds[i] = static_cast<int16_t>(sx < 0 ? (sy < 0 ? 13 : 12) : (sy < 0 ? 15 : 14));
        // Undoes the coding: unit 2, left edge 0 and code 51 give 2 * (0 + 51 - 1) = 100.
        x[i] = static_cast<float>(unit * (sv[2] + std::abs(sx) - 1));
        y[i] = static_cast<float>(unit * (sv[4] + std::abs(sy) - 1));
    }
    // Header.
    std::fill(head, head + 17, 0.0f);
    const uint64_t words = 17 + L + 2ull * (n + 1);
    head[0] = static_cast<float>(words / 2048);
    head[1] = static_cast<float>(words % 2048);
    head[2] = 3;
    head[3] = static_cast<float>(t->char_name_bytes == 2
                                     ? static_cast<uint16_t>(rdi16(t, r.part[0]))
                                     : rd32(t, r.part[0]));
    head[4] = 0;
    head[5] = 12;
    head[6] = 1;
    head[7] = static_cast<float>(hn);
    head[8] = static_cast<float>(sv[0] * unit);
    head[9] = static_cast<float>(sv[1] * unit);
    head[10] = static_cast<float>((sv[3] - sv[2]) * unit);
    head[11] = static_cast<float>((sv[0] - sv[1] - (sv[3] - sv[2])) * unit);
    head[12] = 0;
    head[13] = head[10];
    head[14] = static_cast<float>(sv[4] * unit);
    head[15] = static_cast<float>(sv[5] * unit);
    head[16] = 1;
    return 0;
}

// Needs the write buffers filled by rws_vdx_to_ii beforehand, and replaces the read buffers. A
// character that cannot be found or read counts as different, so code 3 of rwbiic goes on to save
// it.
int rws_vdx_char_differs(RwsBlockFile* file, uint32_t number)
{
    RwsBlockTable* t = &file->table;
    RwsCharLoc loc;
    if (GetActIIChar(t, number, &loc) != 0 || GetIIChar(file, &loc) != 0)
        return 1;
    const RwsRecordBuffers& r = t->read;
    const RwsRecordBuffers& w = t->write;
    const uint32_t skip = t->char_name_bytes + 6u;
    if (r.length[0] != w.length[0] || r.length[0] < skip ||
        std::memcmp(r.part[0] + skip, w.part[0] + skip, r.length[0] - skip) != 0)
        return 1;
    // The hint part is left out of the comparison, so code 3 leaves a character with the same
    // outline alone, along with its stored hints.
    for (int i = 1; i <= 2; ++i)
        if (r.length[i] != w.length[i] || std::memcmp(r.part[i], w.part[i], r.length[i]) != 0)
            return 1;
    return 0;
}

namespace {

// Reads a character into the arrays; with the font open for writing a stored
// box that does not match the points is repaired first.
int read_vdx(RwsBlockFile* file, int code, uint32_t* number, float* head, int16_t* khead,
             int32_t khead_cap, int16_t* kinds, float* x, float* y, int32_t point_cap)
{
    RwsBlockTable* t = &file->table;
    RwsCharLoc loc;
    int st = code == 1 ? GetActIIChar(t, *number, &loc)
                       : code == 2 ? rws_block_next_char(t, number, &loc)
                                   : rws_block_prev_char(t, number, &loc);
    if (!st)
        st = GetIIChar(file, &loc);
    if (!st)
        st = rws_ii_to_vdx(t, head, khead, khead_cap, x, y, kinds, point_cap);
    if (st || file->access == BLK_ACCESS_READ_ONLY)
        return st;
    const int n = static_cast<int>(head[7]);
    if (n <= 0)
        return 0;
    float bx0, bx1, by0, by1;
    array_minmax(x, n, &bx0, &bx1);
    array_minmax(y, n, &by0, &by1);
    // Exact float equality works because both sides are converted from whole multiples of the
    // unit.
    if (bx0 == head[12] && bx1 == head[13] && by0 == head[14] && by1 == head[15])
        return 0;
    const int contours = (2048 * khead[0] + khead[1] - 2) / 6;
    RwsIiChar* ii = rws_iichar_new(static_cast<uint32_t>(std::max(contours, 0)),
                                   static_cast<uint32_t>(n));
    if (!ii)
        return BLK_NO_MEMORY;
    // The repair goes through a decoded character: replace its box, encode it, save it. Then the
    // number is looked up and read again, because loc and the arrays still describe the record
    // before the repair.
    st = rws_iichar_decode(file, ii);
    if (!st) {
        ii->xmin = bx0;
        ii->xmax = bx1;
        ii->ymin = by0;
        ii->ymax = by1;
        st = rws_iichar_encode(ii, file);
    }
    rws_iichar_free(&ii);
    if (st)
        return st;
    uint32_t num = *number;
    if ((st = SaveIIChar(file, 3, &num))) {
        charops_detail::rwb_message("    SaveIIChar failed");
        return st;
    }
    if ((st = GetActIIChar(t, *number, &loc))) {
        charops_detail::rwb_message("    GetActIIChar failed");
        return st;
    }
    if ((st = GetIIChar(file, &loc))) {
        charops_detail::rwb_message("    GetIIChar failed");
        return st;
    }
    if ((st = rws_ii_to_vdx(t, head, khead, khead_cap, x, y, kinds, point_cap))) {
        charops_detail::rwb_message("    VDXtoII failed");
        return st;
    }
    return 0;
}

} // namespace

void rwbiic(int code, RwsBlockFile** file, int32_t* number, float* head, int16_t* khead,
            int32_t khead_cap, int16_t* kinds, float* x, float* y, int32_t point_cap,
            int32_t* status)
{
    int32_t dummy = 0;
    if (!status)
        status = &dummy;
    // An unknown code returns before status is written, so the caller's earlier value stays.
    if (code < 1 || code > 8)
        return;
    if (!file || !*file || !number) {
        *status = BLK_NOT_FOUND;
        return;
    }
    RwsBlockFile* f = *file;
    uint32_t num = static_cast<uint32_t>(*number);
    int st = 0;
    switch (code) {
    case 1:
    case 2:
    case 7:
        if (!head || !khead || !kinds || !x || !y) {
            st = BLK_NOT_FOUND;
            break;
        }
        st = read_vdx(f, code, &num, head, khead, khead_cap, kinds, x, y, point_cap);
        if (!st)
            *number = static_cast<int32_t>(num);
        break;
    case 6:
        st = rws_block_delete_char(f, num);
        break;
    default: { // 3, 4, 5, 8
        // Tested before encoding, so a refused code 4 leaves the caller's x and head unmoved.
        if (code == 4 && GetActIIChar(&f->table, num, nullptr) == 0) {
            st = BLK_CHAR_EXISTS;
            break;
        }
        if (f->access == BLK_ACCESS_READ_ONLY && code != 8) {
            st = BLK_READ_ONLY;
            break;
        }
        if (!head || !khead || khead_length(khead) > khead_cap ||
            static_cast<double>(head[7]) > point_cap) {
            st = BLK_BAD_RECORD;
            break;
        }
        // Moves the caller's x and box even for code 8, which stores nothing in the font.
        if ((st = rws_vdx_to_ii(&f->table, num, head, khead, x, y, kinds)))
            break;
        if (code == 8) {
            st = rws_vdx_char_differs(f, num) ? 9999 : 0;
        } else if (code == 3) {
            if (rws_vdx_char_differs(f, num))
                st = SaveIIChar(f, 3, &num);
        } else {
            st = SaveIIChar(f, code, &num);
            // Code 5 is the one write where the font picks the number, so it is the one that hands
            // a number back.
            if (!st && code == 5)
                *number = static_cast<int32_t>(num);
        }
        break;
    }
    }
    *status = st;
}
