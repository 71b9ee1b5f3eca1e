// Characters of an open font through the handle: reading with array growth,
// writing, deleting, the character-number index and character sets.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fontstore/blockfile/block_chars.h"
#include "fontstore/blockfile/block_file.h"
#include "fontstore/blockfile/block_vdx.h"
#include "fontstore/charops/charops_internal.h"
#include "fontstore/hint_code.h"
#include "fontstore/rws_char.h"
#include "fontstore/rws_font.h"
#include "fontstore/seqfile/seqfile.h"
#include "util/util.h"

namespace {

char tag_letter(const RwsFont* f, int i) { return static_cast<char>(std::tolower(static_cast<unsigned char>(f->fmt[i]))); }
// The tag is lower-cased but t is not, so t must be given in lower case.
bool tag_is(const RwsFont* f, const char* t) { return tag_letter(f, 0) == t[0] && tag_letter(f, 1) == t[1]; }

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5)
// alone would turn -2.5 into -2.
double round_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

int set_char_status(RwsChar* ch, int st)
{
    ch->status = st;
    return st;
}

// The sequential coders, by the font's format; 105 for another tag.
int seq_coder(RwsFont* font, RwsChar* ch, const char* command, int32_t* number)
{
    int32_t st = 0, size = static_cast<int32_t>(font->hdr_size);
    int32_t dcap = static_cast<int32_t>(font->buf2_size);
    // The coders take capacities by address. These copies keep whatever a coder stores there out
    // of the record's own capacity fields.
    int32_t kcap = ch->contours_len, pcap = ch->points_cap;
    const int32_t clen = static_cast<int32_t>(std::strlen(command));
    if (tag_is(font, "be") || tag_is(font, "qq")) {
        rws_be_qq_record_io(command, &font->unit, number, &font->kind, font->fmt, nullptr,
                            font->hdr, &size, ch->head, ch->contours, &kcap, font->buf2, &dcap,
                            ch->types, ch->x, ch->y, &pcap, &st, clen, 1, 2);
    } else if (tag_is(font, "vx")) {
        rwbvdx(command, &font->unit, number, &font->kind, font->fmt, font->hdr, &size, ch->head,
               ch->contours, &kcap, font->buf2, &dcap, ch->types, ch->x, ch->y, &pcap, &st, clen,
               1, 2);
    } else if (tag_is(font, "sc")) {
        // At most 7 of the 8 zeroed bytes are filled, so the command stays terminated.
        char cmd[8] = {};
        std::memcpy(cmd, command, static_cast<size_t>(std::min<int32_t>(clen, 7)));
        int32_t rcap = ch->scan_runs_cap;
        rws_sc_char_io(cmd, &font->unit, number, &font->kind, font->hdr, &size, ch->head,
                       ch->contours, &kcap, font->buf2, &dcap, ch->scan_runs, &rcap,
                       ch->scan_lines, &st, clen, 1);
    } else {
        st = RWS_WRONG_FORMAT;
    }
    return st;
}

// One read attempt into the record's current arrays.
int read_once(RwsFont* font, RwsChar* ch, int number, int next, int* found)
{
    int st;
    if (font->block) {
        // A "next" request with a negative number starts from 0; a plain read passes the number on
        // unchanged.
        int32_t num = number < 0 && next ? 0 : number;
        int32_t status = 0;
        rwbiic(next ? 2 : 1, &font->block, &num, ch->head, ch->contours, ch->contours_len,
               ch->types, ch->x, ch->y, ch->points_cap, &status);
        st = status;
        // Hint code is fetched only after the outline was read without error, and any failure to
        // build it is reported as lack of memory.
        if (!st && InstrCodeFromStored(font->block, font->block->table.read.part[3], &ch->instr))
            st = RWS_NO_MEMORY;
        // Format and body are set even when the read failed, because rwbs_read derives the
        // vertical metrics from the body in both cases.
        rws_char_set_outline_format(ch, tag_is(font, "ib") ? 2 : tag_is(font, "iq") ? 4 : 1);
        ch->body = rws_font_body_size(font);
        *found = num;
        return st;
    }
    if (!font->hdr)
        return RWS_WRONG_FORMAT;
    int32_t num = number;
    if (tag_is(font, "sc")) {
        // The scan-line coder fills a line table of a fixed size.
        rws_char_set_outline_format(ch, RWS_FORMAT_SCAN);
        // Line words live in the storage of y, so the table's capacity is points_cap and growing
        // the points is what makes room for it.
        if (ch->points_cap < kScanLineTableCap &&
            (st = rws_char_resize_points(ch, RWS_RESIZE_GROW, kScanLineTableCap)))
            return st;
    }
    st = seq_coder(font, ch, next ? "next " : "read ", &num);
    // The sequential branch loads no hint code, so code left in a reused record must go or it
    // would appear to belong to this character.
    InstrCodeFree(&ch->instr);
    const int fmt = tag_is(font, "be") ? 2 : tag_is(font, "qq") ? 4 : tag_is(font, "vx") ? 1
                  : tag_is(font, "sc") ? 5 : 0;
    if (fmt == 0)
        st = RWS_WRONG_FORMAT;
    // Only the format and scan type bits are replaced; selection mode, autohint and vertical
    // metrics bits survive the read.
    ch->flags &= ~static_cast<uint32_t>(RWS_FLAG_FORMAT_MASK | RWS_FLAG_SCAN_TYPE_MASK);
    ch->flags |= static_cast<uint32_t>(fmt);
    if (fmt == 5) {
        ch->flags |= rws_scan_type_to_flags(rws_font_scan_type(font));
        // The point count of a scan-line character is its run words minus its line words: 500 and
        // 120 give 380. It goes into the header because rwbs_read takes npoints from there.
        float n = static_cast<float>(ch->scan_lines[0] - ch->scan_lines[1]);
        if (ch->head[RWS_HEAD_NPOINTS] != n)
            ch->head[RWS_HEAD_NPOINTS] = n;
    }
    ch->body = font->hdr[60];
    *found = charnum_from_stored(num);
    return st;
}

int base_distance(RwsFont* font)
{
    // This default stands if the query stores nothing.
    int32_t v = 3750;
    RwsFontItems it;
    it.BaseDistance = &v;
    rws_font_info_items(font, 0, it);
    return v;
}

// The numbers of the font in directory order.
std::vector<uint32_t> directory_numbers(const RwsFont* font)
{
    std::vector<uint32_t> out;
    if (!font || !font->path)
        return out;
    if (font->block) {
        uint32_t n;
        for (uint32_t i = 0; rws_block_entry(&font->block->table, i, &n, nullptr, nullptr); ++i)
            out.push_back(n);
        return out;
    }
    SeqHeaderInfo info;
    // A header that cannot be parsed yields an empty list, which callers cannot tell from a font
    // without characters.
    if (!font->hdr || seq_header_parse(font->hdr, font->hdr_size, &info) != 0)
        return out;
    // Directory entries are three words apart, with the number at offset 3 from info.dir for the
    // first one; entry 2 is read at info.dir + 9.
    for (int32_t k = 0; k < info.entries; ++k)
        out.push_back(static_cast<uint32_t>(charnum_from_stored(font->hdr[info.dir + 3 + 3 * k])));
    return out;
}

} // namespace

// ---- Reading and writing ----

int rwbs_read(RwsFont* font, RwsChar* ch, int number, int next)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    int found = -1;
    // Each pass repeats the whole read with larger arrays. Only the two "does not fit" codes lead
    // to another pass; success and other errors leave the loop at once.
    for (;;) {
        ch->status = 0;
        st = read_once(font, ch, number, next, &found);
        if (st != RWS_SEQ_NO_FIT && st != RWS_BLOCK_NO_FIT)
            break;
        // These limits end the retries. Points go from 30000 in steps of 30000 and stop growing at
        // 300000; once neither array may grow, the no-fit status is the result.
        const bool more_contours = ch->contours_len <= 60019;
        const bool more_points = ch->points_cap <= 299999;
        if (!more_contours && !more_points)
            break;
        int g = 0;
        // The length is in words but the request is in contours of six words. The sum rounds up
        // and adds 1000 contours: 6000 words ask for 2000 contours.
        if (more_contours)
            g = rws_char_resize_contours(ch, RWS_RESIZE_GROW, (ch->contours_len + 6005) / 6);
        if (!g && more_points)
            g = rws_char_resize_points(ch, RWS_RESIZE_GROW, ch->points_cap + 30000);
        // A failed enlargement replaces the no-fit status, so the caller sees why the read could
        // not go on.
        if (g) {
            st = g;
            break;
        }
    }
    if (!st) {
        ch->number = found;
        ch->npoints = static_cast<int32_t>(std::trunc(ch->head[RWS_HEAD_NPOINTS]));
        ch->advance = ch->head[RWS_HEAD_TWIDTH];
        ch->lsb = ch->head[RWS_HEAD_LSB];
    } else {
        // A failed read leaves a consistent empty character instead of the remains of a partial
        // one. The scan counts are cleared before the header is recomputed, and the header number
        // is set to -1 afterwards so that the recomputation cannot override it.
        ch->number = -1;
        ch->npoints = 0;
        ch->advance = 0;
        ch->lsb = 0;
        if (rws_char_outline_format(ch) == RWS_FORMAT_SCAN && ch->scan_lines) {
            ch->scan_lines[0] = 0;
            ch->scan_lines[1] = 0;
        }
        rws_char_update_header(ch, 0, 1);
        ch->head[RWS_HEAD_NUMBER] = -1;
    }
    // Vertical metrics are derived, not read: the advance is the body size, and tsb is what
    // remains above the box. Body 15000, ymax 11000 and base distance 3750 give 250.
    ch->vadvance = ch->body;
    ch->tsb = ch->body - ch->head[RWS_HEAD_YMAX] - base_distance(font);
    InstrCodeDropEmpty(&ch->instr);
    // The status is stored last because the header update on the failure path records its own.
    return set_char_status(ch, st);
}

// Writes the character under ch->number. Block fonts store it in the block and then save it;
// sequential fonts go through the coder for their tag. The header is recomputed from the record
// first in both cases, so edits made directly to header entries may not survive.
int rwbs_write(RwsFont* font, RwsChar* ch)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    int st = rws_char_alloc(ch);
    if (st)
        return st;
    // A number not in the index may be about to join the font, so the index is dropped and rebuilt
    // on the next rws_font_has_char. Overwriting an indexed number leaves the set as it is.
    // Dropping too early costs only a rebuild.
    if (!rws_font_find_charnum(font, ch->number))
        rws_font_clear_charnum_index(font);
    if (font->block) {
        if ((st = rws_char_update_header(ch, 1, 1)))
            return st;
        if (font->block->access == BLK_ACCESS_READ_ONLY)
            return set_char_status(ch, RWS_READ_ONLY);
        // This must precede the cast, which would turn -1 into 0xFFFFFFFF.
        if (ch->number < 0)
            return set_char_status(ch, RWS_BAD_ARGUMENT);
        uint32_t num = static_cast<uint32_t>(ch->number);
        st = rws_block_set_char(font->block, num, ch->head, ch->contours, ch->contours_len, ch->x,
                                ch->y, ch->types, ch->instr);
        if (!st)
            st = SaveIIChar(font->block, 3, &num);
        return set_char_status(ch, st);
    }
    if (!font->path || !font->hdr)
        return set_char_status(ch, RWS_WRONG_FORMAT);
    const bool sc = tag_is(font, "sc");
    // Scan-line records are updated without rebuilding the contour header; other formats have it
    // rebuilt.
    if ((st = rws_char_update_header(ch, 1, sc ? 0 : 1)))
        return st;
    float* h = ch->head;
    // The sequential file gets whole widths while the record keeps its fractions, so the four
    // entries are saved here and put back after the write, whether or not it succeeded.
    float saved[4] = {h[8], h[9], h[10], h[11]};
    h[8] = static_cast<float>(round_away(h[8]));
    h[9] = static_cast<float>(round_away(h[9]));
    h[10] = static_cast<float>(round_away(h[10]));
    // The right bearing is the remainder, not rounded by itself, so the parts still add up to the
    // advance. Advance 1000.4, lsb 50.5 and width 899.6 become 1000, 51 and 900, leaving 49;
    // rounding 50.3 separately would give 50 and a sum of 1001.
    h[11] = h[8] - h[9] - h[10];
    int32_t num = ch->number;
    st = seq_coder(font, ch, "write", &num);
    std::memcpy(&h[8], saved, sizeof saved);
    return set_char_status(ch, st);
}

// The result is also kept in font->status. The number index is edited only after a successful
// deletion, so a failed one leaves it matching the font.
int rws_delete_char(RwsFont* font, int number)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    int32_t st = 0;
    if (font->block) {
        int32_t num = number;
        rwbiic(6, &font->block, &num, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, &st);
    } else if (font->path && font->hdr) {
        // The delete command uses the full coder interface, so it gets minimal arrays with their
        // true capacities. Sequential fonts take this route whatever their tag.
        float head[100] = {};
        int16_t khead[8] = {0, 2};
        int16_t types[1] = {};
        float x[1] = {}, y[1] = {};
        int32_t size = static_cast<int32_t>(font->hdr_size), kcap = 8, pcap = 1;
        int32_t dcap = static_cast<int32_t>(font->buf2_size), num = number;
        rwbvdx("del", &font->unit, &num, &font->kind, font->fmt, font->hdr, &size, head, khead,
               &kcap, font->buf2, &dcap, types, x, y, &pcap, &st, 3, 1, 2);
    } else {
        st = RWS_WRONG_FORMAT;
    }
    if (st == 0 && font->charnums.count > 0) {
        // A deleted number leaves the index, so that it is never reported again.
        uint32_t key = static_cast<uint32_t>(number);
        auto* hit = static_cast<uint32_t*>(
            ste_bsearch_sub(&font->charnums, 0, ste_uint32_info, &key, nullptr));
        // The distance from the start of the data is the element's position. Removing one element
        // keeps the rest sorted, so no new sort is needed.
        if (hit)
            ste_delete_sub(&font->charnums, 0, ste_uint32_info,
                           static_cast<uint64_t>(hit - static_cast<uint32_t*>(font->charnums.data)), 1);
    }
    font->status = st;
    return st;
}

// ---- Character numbers ----

int rws_font_index_of_charnum(RwsFont* font, int number)
{
    if (!font || !font->path || number <= 0)
        return -1;
    if (font->block)
        return rws_font_index_of_charnum_block(font, number);
    std::vector<uint32_t> all = directory_numbers(font);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == static_cast<uint32_t>(number))
            return static_cast<int>(i);
    return -1;
}

// Inverse of rws_font_index_of_charnum, with 0-based directory positions. The second bound check
// matters when the directory cannot be parsed and the list is shorter than the character count.
int rws_zaqnum_by_index(RwsFont* font, int index)
{
    if (!font || !font->path || index < 0 || index >= rws_font_char_count(font))
        return -1;
    if (font->block)
        return rws_font_charnum_at_block(font, index);
    std::vector<uint32_t> all = directory_numbers(font);
    return index < static_cast<int>(all.size()) ? static_cast<int>(all[static_cast<size_t>(index)]) : -1;
}

int rws_font_charnum_at_block(RwsFont* font, int index)
{
    uint32_t n;
    if (!font || !font->block || index < 0 ||
        !rws_block_entry(&font->block->table, static_cast<uint32_t>(index), &n, nullptr, nullptr))
        return -1;
    return static_cast<int>(n);
}

int rws_font_index_of_charnum_block(RwsFont* font, int number)
{
    RwsCharLoc loc;
    if (!font || !font->block || number <= 0 ||
        GetActIIChar(&font->block->table, static_cast<uint32_t>(number), &loc) != 0)
        return -1;
    return static_cast<int>(loc.index);
}

// A count of 0 doubles as "not built", so an existing index is kept and must be cleared before it
// can be refreshed.
void rws_font_build_charnum_index(RwsFont* font)
{
    if (!font || font->charnums.count > 0 || rws_font_char_count(font) == 0)
        return;
    std::vector<uint32_t> all = directory_numbers(font);
    if (ste_resize_sub(&font->charnums, 0, ste_uint32_info, all.size()) != 0)
        return;
    std::memcpy(font->charnums.data, all.data(), all.size() * sizeof(uint32_t));
    // Directory order need not be numeric, but the lookups are binary searches.
    ste_sort_sub(&font->charnums, 0, ste_uint32_info, nullptr);
}

void rws_font_clear_charnum_index(RwsFont* font)
{
    if (!font)
        return;
    free_and_null(&font->charnums.data);
    // The count has to be reset with the data, since the other index functions test only the
    // count.
    font->charnums.count = 0;
}

// An index that was never built also answers 0. Use rws_font_has_char for a real membership test,
// as it builds the index first.
int rws_font_find_charnum(RwsFont* font, int number)
{
    if (!font || font->charnums.count == 0)
        return 0;
    uint32_t key = static_cast<uint32_t>(number);
    return ste_bsearch_sub(&font->charnums, 0, ste_uint32_info, &key, nullptr) ? 1 : 0;
}

int rws_font_has_char(RwsFont* font, int number)
{
    rws_font_build_charnum_index(font);
    return rws_font_find_charnum(font, number);
}

// Block fonts accept 1 to 0x7FFFFFFF, sequential fonts 1 to 0xFFFE, so 65534 is valid in both and
// 65535 only in a block font.
int rws_charnum_valid(int number, int block)
{
    return number >= 1 && (block ? number <= 0x7FFFFFFF : number <= 0xFFFE) ? 1 : 0;
}

// A null font is judged by the sequential range.
int rws_font_charnum_valid(const RwsFont* font, int number)
{
    return rws_charnum_valid(number, font && font->block ? 1 : 0);
}

// Valid numbers sort ascending and come before invalid ones, which are all equal to each other.
// The wide block range is used, so 70000 counts as valid here even for a sequential font.
int rws_charnum_compare(const void* a, const void* b)
{
    int x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    bool vx = rws_charnum_valid(x, 1), vy = rws_charnum_valid(y, 1);
    if (!vx || !vy)
        return vx == vy ? 0 : (vx ? -1 : 1);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The caller owns the list and releases it with std::free. An empty font returns 0 with a null
// list. Pass sorted when the list will be searched with rws_charnum_compare.
int rws_font_charnum_list(RwsFont* font, int sorted, int32_t** numbers, int* count)
{
    if (numbers)
        *numbers = nullptr;
    if (count)
        *count = 0;
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (!numbers || !count)
        return RWS_FONT_BAD_ARGUMENT;
    std::vector<uint32_t> all = directory_numbers(font);
    if (all.empty())
        return 0;
    auto* out = static_cast<int32_t*>(zaqmalloc(all.size() * sizeof(int32_t)));
    if (!out)
        return RWS_FONT_NO_MEMORY;
    for (size_t i = 0; i < all.size(); ++i)
        out[i] = static_cast<int32_t>(all[i]);
    if (sorted && all.size() >= 2)
        std::qsort(out, all.size(), sizeof(int32_t), rws_charnum_compare);
    *numbers = out;
    *count = static_cast<int>(all.size());
    return 0;
}

// Flag 1 selects the block range, flag 2 restricts results to 65537 and above and enables the
// wish, and flag 4 says the list is already in rws_charnum_compare order. A free wish is returned
// as it is; otherwise the search goes to the ends of the run around it. Returns -1 when the range
// is full.
int rws_charnum_find_free(const int32_t* numbers, int count, int wish, int flags)
{
    // Flag 2 needs the block range, because 65537 lies beyond 0xFFFE.
    if (!(flags & 1))
        flags &= ~2;
    const bool has_wish = (flags & 2) && wish > 0;
    const int64_t lo = (flags & 2) ? 65537 : 1;
    const int64_t hi = (flags & 1) ? 0x7FFFFFFF : 0xFFFE;
    // The wish is clamped into the range: 100 with flags 3 becomes 65537.
    int64_t w = has_wish ? std::min(std::max<int64_t>(wish, lo), hi) : -1;
    std::vector<int32_t> v(numbers && count > 0 ? numbers : nullptr,
                           numbers && count > 0 ? numbers + count : nullptr);
    if (!(flags & 4))
        std::sort(v.begin(), v.end(), [](int32_t a, int32_t b) { return rws_charnum_compare(&a, &b) < 0; });
    // Unusable numbers are at the back in this order. With the sequential range, 70000 followed by
    // -1 are both removed here.
    while (!v.empty() && !rws_charnum_valid(v.back(), flags & 1))
        v.pop_back();
    size_t start = 0;
    while (start < v.size() && v[start] < lo)
        ++start;
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(start));
    if (v.empty())
        return static_cast<int>(w > 0 ? w : lo);
    // Without a wish the search starts at the top, so {1, 2, 3, 7} gives 8, one past the largest
    // number and not the first gap.
    if (!has_wish)
        w = hi;
    int j = -1;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] <= w)
            j = static_cast<int>(i);
    // All used numbers lie above w, so w itself is free.
    if (j < 0)
        return static_cast<int>(w);
    if (has_wish && w >= lo && w <= hi && w != v[static_cast<size_t>(j)])
        return static_cast<int>(w);
    const auto upper = [](int64_t n) { return n >> 16; };
    // Up from numbers[j] to the end of its run.
    size_t k = static_cast<size_t>(j);
    // Equal neighbours count as part of the run, so duplicates do not end it early.
    while (k + 1 < v.size() && (v[k + 1] == v[k] || v[k + 1] == v[k] + 1))
        ++k;
    int64_t remembered = -1;
    if (v[k] < hi) {
        int64_t cand = static_cast<int64_t>(v[k]) + 1;
        // A candidate whose upper 16 bits differ from the wish's is held back while the other
        // direction is tried. If 131070 and 131071 are used and 131071 is wished, 131072 is
        // remembered and 131069 is returned if it is free.
        if ((flags & 2) && has_wish && upper(cand) != upper(w))
            remembered = cand;
        else
            return static_cast<int>(cand);
    }
    // Down from numbers[j] to the start of its run.
    k = static_cast<size_t>(j);
    while (k > 0 && (v[k - 1] == v[k] || v[k - 1] == v[k] - 1))
        --k;
    if (v[k] > lo) {
        int64_t cand = static_cast<int64_t>(v[k]) - 1;
        if ((flags & 2) && has_wish && upper(cand) != upper(w) && remembered >= 0)
            return static_cast<int>(remembered);
        return static_cast<int>(cand);
    }
    return static_cast<int>(remembered >= 0 ? remembered : -1);
}

// Walks the font's sorted numbers and the keep list side by side, so keep must be ascending. The
// first invalid entry ends it: with characters 3, 5, 9 and keep 5, 0, 9, both 3 and 9 are deleted.
// An empty keep list removes every character.
int rws_delete_obsolete(RwsFont* font, const int32_t* keep, int n)
{
    if (!font)
        return RWS_FONT_NO_HANDLE;
    if (n < 0 || (!keep && n != 0))
        return RWS_FONT_BAD_ARGUMENT;
    int32_t* numbers = nullptr;
    int count = 0;
    int st = rws_font_charnum_list(font, 1, &numbers, &count);
    if (st)
        return st;
    int cursor = 0;
    bool keeping = n > 0 && rws_font_charnum_valid(font, keep[0]);
    // The numbers are a separate copy, so deletions do not disturb the walk. The first failed
    // deletion ends it.
    for (int i = 0; i < count && st == 0; ++i) {
        const int c = numbers[i];
        while (keeping && cursor < n && rws_font_charnum_valid(font, keep[cursor]) &&
               keep[cursor] < c)
            ++cursor;
        if (keeping && cursor < n && !rws_font_charnum_valid(font, keep[cursor]))
            keeping = false;
        if (!keeping || cursor >= n || keep[cursor] > c) {
            st = rws_delete_char(font, c);
            charops_detail::rwb_message(
                "rws_delete_obsolete() : character %d removed from font file \"%s\".", c,
                font->path ? font->path : "");
        }
    }
    std::free(numbers);
    return st;
}

// An empty font gives a null list, and then all n numbers count as missing. A number listed twice
// is counted twice.
int rws_font_count_missing(RwsFont* font, const int32_t* numbers, int n)
{
    int32_t* have = nullptr;
    int count = 0;
    if (rws_font_charnum_list(font, 1, &have, &count) != 0)
        return RWS_FONT_NO_MEMORY;
    int missing = 0;
    for (int i = 0; numbers && i < n; ++i)
        if (!have || !std::bsearch(&numbers[i], have, static_cast<size_t>(count), sizeof(int32_t),
                                   rws_charnum_compare))
            ++missing;
    std::free(have);
    return missing;
}

// A font that cannot be opened returns the open status in place of a count.
int rws_count_missing_chars(const char* path, const int32_t* numbers, int n)
{
    RwsFont* font = rws_font_new(0);
    if (!font)
        return n;
    int st = rws_open(font, path, nullptr, RWS_OPEN_READ);
    int result = st ? st : rws_font_count_missing(font, numbers, n);
    rws_font_free(&font);
    return result;
}

// Writes a blank character for each valid number the font lacks; numbers already present enter
// none of the counts. Returns -1 when nothing changed, which lets rwsfont_charset_adjust skip the
// save.
int rws_charset_fill(RwsFont* font, int body, double advance, const int32_t* numbers, int n,
                     const void* /*ignored*/, int* added, int* invalid, int* failed)
{
    int n_added = 0, n_invalid = 0, n_failed = 0;
    RwsChar* ch = rws_char_new();
    if (!ch)
        return RWS_FONT_NO_MEMORY;
    int32_t* have = nullptr;
    int count = 0;
    int st = rws_font_charnum_list(font, 1, &have, &count);
    bool body_changed = false;
    // Only a font without characters takes the new body size, so existing outlines keep their
    // scale. The other values follow from it: 15000 gives cap height 10000, x-height 7500 and base
    // distance 3750.
    if (!st && count == 0 && rws_font_body_size(font) != body) {
        int32_t cap = 2 * body / 3, xh = body / 2, base = body / 4, zero = 0, b = body;
        RwsFontItems it;
        it.CapHeight = &cap;
        it.BodySize = &b;
        it.xHeight = &xh;
        it.BaseDistance = &base;
        it.LineDistance = &zero;
        it.StrokeWidth = &zero;
        it.PointSize = &zero;
        it.MediumWidth = &zero;
        it.xResolution = &b;
        it.yResolution = &b;
        it.CellWidth = &b;
        it.CellHeight = &b;
        rws_font_info_items(font, 1, it);
        body_changed = true;
    }
    if (!st) {
        // One blank record serves the whole loop; only its number changes between writes.
        rws_char_init_for_font(font, ch, -1);
        rws_char_set_number_widths(ch, -1, advance, advance * 0.5);
        bool full = false;
        for (int i = 0; numbers && i < n && !st; ++i) {
            if (have && std::bsearch(&numbers[i], have, static_cast<size_t>(count),
                                     sizeof(int32_t), rws_charnum_compare))
                continue;
            if (!rws_font_charnum_valid(font, numbers[i])) {
                ++n_invalid;
                continue;
            }
            if (full) {
                ++n_failed;
                continue;
            }
            rws_char_set_number(ch, numbers[i]);
            int w = rwbs_write(font, ch);
            if (w == 0)
                ++n_added;
            else if (w == RWS_SEQ_NO_FIT) {
                // A full sequential file is not an error here. The remaining valid missing numbers
                // are counted as failed without another attempt, and st stays 0 so that the
                // characters already added can be saved.
                ++n_failed;
                full = true;
            } else
                st = w;
        }
    }
    std::free(have);
    rws_char_free(&ch);
    if (added)
        *added = n_added;
    if (invalid)
        *invalid = n_invalid;
    if (failed)
        *failed = n_failed;
    if (st == 0 && !body_changed && n_added == 0)
        return -1;
    return st;
}

int rwsfont_charset_adjust(const char* path, int body, double advance, const int32_t* numbers,
                           int n, const void* ignored, int* added, int* invalid, int* failed)
{
    RwsFont* font = rws_font_new(0);
    if (!font)
        return RWS_FONT_NO_MEMORY;
    int st = rws_open(font, path, nullptr, RWS_OPEN_WRITE_CREATE);
    if (!st)
        st = rws_charset_fill(font, body, advance, numbers, n, ignored, added, invalid, failed);
    // Both an error and the -1 for "nothing changed" skip the save and are returned to the caller.
    if (st == 0)
        st = rwbs_save(font);
    rws_font_free(&font);
    return st;
}
