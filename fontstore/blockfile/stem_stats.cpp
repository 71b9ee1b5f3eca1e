/*
 * Counts how often the stem hints of the given characters refer to each value in the font's first
 * list, then reports the most used values per direction. One character record is reused for all
 * loads, and take_stems uses up the counters filled from it.
 */
#include "fontstore/blockfile/stem_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fontstore/blockfile/block_chars.h"

namespace {

double round_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Each round takes the highest count and clears it; on a tie the lower index wins. Counts 3, 0, 5
// for values 80, 90, 120 at scale 1 take 120, then 80, giving out[0] = 2, out[13] = 120, out[14] =
// 80 and out[15] = 120.
void take_stems(std::vector<int>& counter, const RwsFoglList& fort, double scale, int16_t* out)
{
    int16_t taken[12];
    int n = 0;
    for (int round = 0; round < 12; ++round) {
        int best = -1;
        for (size_t i = 0; i < counter.size(); ++i)
            if (counter[i] > 0 && (best < 0 || counter[i] > counter[static_cast<size_t>(best)]))
                best = static_cast<int>(i);
        if (best < 0)
            break;
        counter[static_cast<size_t>(best)] = 0;
        taken[n++] = static_cast<int16_t>(round_away(fort.values[best] * scale));
    }
    out[0] = static_cast<int16_t>(n);
    // These must be read before the sort, which loses the order by frequency.
    out[13] = n > 0 ? taken[0] : 0;
    int16_t second = n > 1 ? taken[1] : 0;
    out[14] = std::min(out[13], second);
    out[15] = std::max(out[13], second);
    std::sort(taken, taken + n);
    for (int i = 0; i < n; ++i)
        out[1 + i] = taken[i];
}

} // namespace

void rws_block_stem_stats(RwsBlockFile* file, const uint32_t* numbers, int count, double scale,
                          int16_t* horizontal, int16_t* vertical)
{
    // Cleared first so that an early return reports no stems; entries 1 to 12 are not touched
    // here.
    for (int16_t* r : {horizontal, vertical})
        if (r) {
            r[0] = 0;
            r[13] = r[14] = r[15] = 0;
        }
    if (!file || !file->fogl || !horizontal || !vertical)
        return;
    const RwsFoglList& fort = file->fogl->list[0];
    const int nfort = std::max<int>(fort.count, 0);
    RwsIiChar* ch = rws_iichar_new(1000, 10000);
    if (!ch)
        return;
    std::vector<int> hcount(static_cast<size_t>(nfort), 0), vcount(static_cast<size_t>(nfort), 0);
    for (int i = 0; numbers && i < count; ++i) {
        uint32_t num = numbers[i];
        // A character that cannot be loaded or has no hints is skipped without ending the count.
        if (rws_block_char_io(1, file, ch, &num) != 0 || !ch->hints)
            continue;
        for (int kind : {4, 9, 5, 10}) {
            const RwsHintList& l = ch->hints->list[kind - 1];
            std::vector<int>& counter = (kind == 4 || kind == 9) ? hcount : vcount;
            for (int k = 0; k < l.usNumOfInstr; ++k) {
                // The third word of each three-word item is the list index; the range check keeps
                // the increment inside the counter.
                uint16_t ref = static_cast<uint16_t>(l.items[3 * k + 2]);
                if (ref != 0xFFFF && ref < nfort)
                    ++counter[ref];
            }
        }
    }
    rws_iichar_free(&ch);
    take_stems(hcount, fort, scale, horizontal);
    take_stems(vcount, fort, scale, vertical);
}
