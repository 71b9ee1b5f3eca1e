/*
 * Copies the header values of a block font into a 100-word array and back, with both functions
 * using the same word positions. The name passes as raw bytes, the numbers pass through the font's
 * header values, and word 64 goes through a callback pair that may be absent. A null font or array
 * leaves everything untouched.
 */
#include "fontstore/blockfile/block_header_words.h"

#include <cstdlib>
#include <cstring>

#include "fontstore/blockfile/block_file.h"

void block_header_to_words(const RwsBlockFile* file, int16_t* words)
{
    if (!file || !words)
        return;
    words[0] = 72;
    words[1] = 55;
    words[56] = 12;
    words[57] = 1;
    words[68] = 1;
    words[69] = 3;
    words[70] = 1;
    words[71] = 1024;
    auto* bytes = reinterpret_cast<uint8_t*>(words);
    const RwsBlockDesc& fohd = file->table.fohd;
    if (fohd.buffer && fohd.capacity >= 80) {
        std::memcpy(bytes + 20, fohd.buffer, 78);
    }
    bytes[98] = 'V';
    bytes[99] = 'X';
    const RwsHeaderValues& h = file->header;
    words[59] = static_cast<int16_t>(h.cap_height);
    // A size below 1 becomes 15000 in both directions.
    words[60] = static_cast<int16_t>(h.body_size < 1 ? 15000 : h.body_size);
    words[61] = static_cast<int16_t>(h.x_height);
    words[62] = static_cast<int16_t>(h.base_distance);
    words[65] = h.italic_angle;
    int16_t w64;
    if (file->word64_read && file->word64_read(file->word64_user, &w64))
        words[64] = w64;
}

void words_to_block_header(const int16_t* words, RwsBlockFile* file)
{
    if (!file || !words)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    RwsBlockDesc& fohd = file->table.fohd;
    if (fohd.buffer && fohd.capacity >= 80) {
        std::memcpy(fohd.buffer, bytes + 20, 78);
    }
    RwsHeaderValues& h = file->header;
    h.cap_height = words[59];
    h.body_size = words[60] < 1 ? 15000 : words[60];
    h.x_height = words[61];
    // The distance is kept as a magnitude: a word of -300 is stored as 300.
    h.base_distance = std::abs(static_cast<int>(words[62]));
    h.italic_angle = words[65];
    h.angle2 = words[65];
    if (file->word64_write)
        file->word64_write(file->word64_user, words[64]);
    rws_fogl_set_heights(file);
}
