// Character blocks: writing, reading back, refusing short or inconsistent blocks, and searching
// block lists.
#include "record_fixture.h"

#include "fontstore/charops/charops_internal.h"

#include <cstring>
#include <vector>

using namespace charops_test;

namespace {

// Asks for the size with a null buffer first, then writes into a buffer of exactly that size. The
// size argument works both ways: it brings the room available and returns the bytes written. Since
// the second call gets no spare room, the helper also checks that the two passes agree.
std::vector<unsigned char> write_block(RwsChar* ch, int with_instr = 1)
{
    size_t need = 0;
    EXPECT_EQ(rwb_to_block(ch, with_instr, nullptr, &need), 0);
    std::vector<unsigned char> out(need);
    size_t size = need;
    EXPECT_EQ(rwb_to_block(ch, with_instr, out.data(), &size), 0);
    EXPECT_EQ(size, need);
    return out;
}

// A hint code of the given length with recognisable bytes.
std::vector<uint32_t> hint_code(uint32_t length)
{
    // The length counts bytes and includes the length word itself, while storage is rounded up to
    // whole words: 10 bytes take 3 words, of which the last 2 bytes are padding. The length must
    // be at least 1, or there is no first word to store it in.
    std::vector<uint32_t> w((length + 3) / 4, 0xA5A5A5A5u);
    w[0] = length;
    return w;
}

// Five points, fractional metrics and a negative top bearing, so that a field rounded or dropped
// on the way through a block shows up in a comparison.
CharPtr square_char(int number)
{
    Points p;
    add_square(p, 10, 20, 300);
    CharPtr ch = make_char(RWS_FORMAT_CUBIC, p, 1000, 420.5, 10.25);
    rws_char_set_number(ch.get(), number);
    rws_char_set_vadvance(ch.get(), 1200);
    rws_char_set_tsb(ch.get(), -3.5);
    return ch;
}

// Callers name T explicitly because it sets how many bytes are overwritten: a plain 1 at offset 48
// would replace only four of the eight. memcpy is used because offsets such as 66 are not aligned
// for a float. The caller keeps at + sizeof(T) within the block.
template <typename T>
void poke(std::vector<unsigned char>& b, size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

}  // namespace

TEST(CharBlock, RoundTripWithHintCodeAndExactSize)
{
    CharPtr ch = square_char(65);
    auto code = hint_code(10);
    rws_char_set_instr(ch.get(), reinterpret_cast<const RwsHintCode*>(code.data()));
    // A selection is made in the source only to show, at the end of the first read, that blocks do
    // not carry it.
    rws_char_set_selection_mode(ch.get(), 1);
    rws_char_selection(ch.get(), 5);
    auto block = write_block(ch.get());
    // A 56-byte header, then 5 points of 10 bytes (a 2-byte kind and two 4-byte coordinates), then
    // the hint code's 10 bytes without padding: 116 in all.
    ASSERT_EQ(block.size(), 56u + 10 * 5 + 10);

    // One byte short: 109 on writing, 110 on reading; nothing is read into the record.
    size_t size = block.size() - 1;
    std::vector<unsigned char> small(size);
    EXPECT_EQ(rwb_to_block(ch.get(), 1, small.data(), &size), RWB_BLOCK_NO_ROOM);
    EXPECT_EQ(size, 0u);
    CharPtr back(rws_char_new());
    size = block.size() - 1;
    EXPECT_EQ(rwb_from_block(back.get(), block.data(), &size), RWB_BLOCK_BAD);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(rws_char_npoints(back.get()), 0);

    size = block.size() + 7;  // bytes after the block are not consumed
    block.resize(size);
    ASSERT_EQ(rwb_from_block(back.get(), block.data(), &size), 0);
    // The size comes back as the bytes consumed, 116 of the 123 offered, which lets a caller step
    // on to a following block.
    EXPECT_EQ(size, block.size() - 7);
    expect_same_record(ch.get(), back.get());
    EXPECT_EQ(rws_char_number(back.get()), 65);
    ASSERT_NE(back->instr, nullptr);
    EXPECT_EQ(std::memcmp(back->instr, code.data(), 10), 0);
    EXPECT_EQ(rws_char_selection_array(back.get()), nullptr);

    // Without the hint code the block is shorter and reads back without one.
    auto bare = write_block(ch.get(), 0);
    EXPECT_EQ(bare.size(), 106u);
    size = bare.size();
    // back still holds the hint code of the previous read, so the null below proves that reading a
    // bare block clears an old code.
    ASSERT_EQ(rwb_from_block(back.get(), bare.data(), &size), 0);
    EXPECT_EQ(back->instr, nullptr);
}

TEST(CharBlock, EmptyRecordGivesHeaderOnly)
{
    CharPtr ch(rws_char_new());
    rws_char_set_outline_format(ch.get(), RWS_FORMAT_QUADRATIC);
    rws_char_set_metrics(ch.get(), 7, 500, 40, 0, 0);
    auto block = write_block(ch.get());
    ASSERT_EQ(block.size(), 56u);
    // The target starts out filled, with five points and number 1, so the checks show that a
    // header-only block replaces old contents.
    CharPtr back = square_char(1);
    size_t size = block.size();
    ASSERT_EQ(rwb_from_block(back.get(), block.data(), &size), 0);
    EXPECT_EQ(rws_char_npoints(back.get()), 0);
    EXPECT_EQ(rws_char_outline_format(back.get()), RWS_FORMAT_QUADRATIC);
    EXPECT_EQ(rws_char_advance(back.get()), 500);
    EXPECT_EQ(rws_char_number(back.get()), 7);
}

// Blocks from outside: every inconsistency is refused with its status and the record stays.
TEST(CharBlock, RefusesBadBlocksLeavingRecord)
{
    CharPtr src = square_char(66);
    auto code = hint_code(8);
    rws_char_set_instr(src.get(), reinterpret_cast<const RwsHintCode*>(code.data()));
    // Offsets used by the cases: point count at 0, flags at 4, a metric at 16, hint length at 48.
    // With five points the kinds start at 56, the x values at 66 and the hint code at 106, where
    // its own length word must agree with the header's.
    const auto good = write_block(src.get());
    struct Case {
        const char* what;
        void (*spoil)(std::vector<unsigned char>&);
        int status;
    } cases[] = {
        {"instruction length 1", [](auto& b) { poke<uint64_t>(b, 48, 1); }, 110},
        {"instruction length 3", [](auto& b) { poke<uint64_t>(b, 48, 3); }, 110},
        {"instruction length beyond", [](auto& b) { poke<uint64_t>(b, 48, ~0ull); }, 110},
        {"code word differs", [](auto& b) { poke<uint32_t>(b, 56 + 50, 4000); }, 110},
        {"negative count", [](auto& b) { poke<int32_t>(b, 0, -1); }, 110},
        {"count too large", [](auto& b) { poke<int32_t>(b, 0, 0x7fffffff); }, 110},
        {"count one too many", [](auto& b) { poke<int32_t>(b, 0, 6); }, 110},
        {"unknown kind", [](auto& b) { poke<int16_t>(b, 56 + 2, 3); }, 110},
        {"not a number", [](auto& b) { poke<float>(b, 56 + 10, std::nanf("")); }, 110},
        {"metrics not finite", [](auto& b) { poke<double>(b, 16, HUGE_VAL); }, 110},
        {"format 3", [](auto& b) { poke<uint32_t>(b, 4, 3); }, 110},
        {"scan counts beyond",
         [](auto& b) {
             // The last two cases turn the square's block into a scan-line one, whose counts sit
             // at 56 and 64. The hint length is zeroed so that it plays no part in the refusal.
             poke<uint32_t>(b, 4, 5 | rws_scan_type_to_flags(12));
             poke<uint64_t>(b, 48, 0);
             // 2^62 line words of 4 bytes make 2^64 bytes, which wraps to 0 in 64 bits. A size
             // check that simply multiplied would accept this count.
             poke<uint64_t>(b, 56, 1ull << 62);
         },
         110},
        {"scan type 11",
         [](auto& b) {
             poke<uint32_t>(b, 4, 5 | rws_scan_type_to_flags(11));
             poke<uint64_t>(b, 48, 0);
             // Two line words and two runs need 72 + 8 + 4 + 4 = 88 bytes, which the block has, so
             // the scan type alone is at fault and gets its own status.
             poke<uint64_t>(b, 56, 2);
             poke<uint64_t>(b, 64, 2);
         },
         112},
    };
    for (const Case& c : cases) {
        auto b = good;
        c.spoil(b);
        // The target is numbered 9 and the block 66, so a header applied before the refusal would
        // show.
        CharPtr ch = square_char(9);
        CharPtr before(rws_char_dup(ch.get()));
        size_t size = b.size();
        EXPECT_EQ(rwb_from_block(ch.get(), b.data(), &size), c.status) << c.what;
        EXPECT_EQ(size, 0u) << c.what;
        expect_same_record(before.get(), ch.get());
        EXPECT_EQ(rws_char_number(ch.get()), 9) << c.what;
    }
    size_t size = good.size();
    EXPECT_EQ(rwb_from_block(nullptr, good.data(), &size), RWS_NO_CHAR);
    CharPtr ch(rws_char_new());
    // 40 bytes do not even hold the 56-byte header.
    size = 40;
    EXPECT_EQ(rwb_from_block(ch.get(), good.data(), &size), 110);
    EXPECT_EQ(rwb_from_block(ch.get(), good.data(), nullptr), 110);
}

TEST(CharBlock, StoredFlagsCannotStartDigitising)
{
    CharPtr src = square_char(70);
    auto b = write_block(src.get());
    // The cubic format and autohint are legitimate stored flags, the digitising bits are not.
    // Reading has to drop the latter and still keep autohint, so clearing the whole word would
    // fail here.
    poke<uint32_t>(b, 4, RWS_FORMAT_CUBIC | DIG_BITS | RWS_FLAG_AUTOHINT);
    CharPtr ch(rws_char_new());
    size_t size = b.size();
    ASSERT_EQ(rwb_from_block(ch.get(), b.data(), &size), 0);
    EXPECT_EQ(rws_char_flags(ch.get()) & DIG_BITS, 0u);
    EXPECT_NE(rws_char_autohint(ch.get()), 0);
}

TEST(CharBlock, ScanLineCharacter)
{
    // Scan type 12: two lines, runs 5, 9, 32000 (left out of the range), ymin 100.
    const int32_t lines[2] = {2, 1};
    const int16_t runs[3] = {5, 9, 32000};
    for (int type : {12, 21}) {
        // 72 bytes of header with the two counts, 2 line words of 4 bytes, 3 runs of 2 bytes and
        // the float ymin, 90 in all. That puts ymin at 72 + 8 + 6 = 86.
        std::vector<unsigned char> b(72 + 8 + 6 + 4, 0);
        poke<int32_t>(b, 0, 3);
        poke<uint32_t>(b, 4, RWS_FORMAT_SCAN | rws_scan_type_to_flags(type));
        poke<double>(b, 16, 600);
        poke<uint64_t>(b, 56, 2);
        poke<uint64_t>(b, 64, 3);
        std::memcpy(b.data() + 72, lines, 8);
        std::memcpy(b.data() + 80, runs, 6);
        poke<float>(b, 86, 100.0f);
        CharPtr ch(rws_char_new());
        size_t size = b.size();
        ASSERT_EQ(rwb_from_block(ch.get(), b.data(), &size), 0) << type;
        EXPECT_EQ(size, b.size());
        EXPECT_EQ(rws_char_scan_first_count(ch.get()), 3);
        EXPECT_EQ(rws_char_scan_line_count(ch.get()), 2);
        EXPECT_EQ(rws_char_ymin(ch.get()), 100.0f);
        // The same data gives different boxes by scan type. For type 12 the x range comes from the
        // runs below 32000, from 5 to 9 - 1 = 8, and ymax is 100 + 2 lines - 1.
        if (type == 12) {
            EXPECT_EQ(rws_char_xmin(ch.get()), 5.0f);
            EXPECT_EQ(rws_char_xmax(ch.get()), 8.0f);
            EXPECT_EQ(rws_char_ymax(ch.get()), 101.0f);
        } else {
            EXPECT_EQ(rws_char_xmin(ch.get()), 1.0f);
            EXPECT_EQ(rws_char_xmax(ch.get()), 2.0f);
            EXPECT_EQ(rws_char_ymax(ch.get()), 103.0f);
        }
        // Written back, the block is the same bytes.
        EXPECT_EQ(write_block(ch.get()), b) << type;
    }
    // No run below 32000: scan type 12 gives xmin = xmax = 1.
    std::vector<unsigned char> b(72 + 2 + 4, 0);
    // The line count stays 0, so the single run follows the header directly at 72.
    poke<uint32_t>(b, 4, RWS_FORMAT_SCAN | rws_scan_type_to_flags(12));
    poke<uint64_t>(b, 64, 1);
    poke<int16_t>(b, 72, 32001);
    CharPtr ch(rws_char_new());
    size_t size = b.size();
    ASSERT_EQ(rwb_from_block(ch.get(), b.data(), &size), 0);
    EXPECT_EQ(rws_char_xmin(ch.get()), 1.0f);
    EXPECT_EQ(rws_char_xmax(ch.get()), 1.0f);
}

TEST(CharBlock, ListSearch)
{
    std::vector<unsigned char> list;
    std::vector<size_t> starts;
    for (int number : {65, 66, 67}) {
        CharPtr ch = square_char(number);
        // Only the middle block has a hint code, making it 112 bytes against 106 for its
        // neighbours. The blocks start at 0, 106 and 218, so a search stepping by a fixed size
        // would go astray.
        if (number == 66) {
            auto code = hint_code(6);
            rws_char_set_instr(ch.get(), reinterpret_cast<const RwsHintCode*>(code.data()));
        }
        starts.push_back(list.size());
        auto b = write_block(ch.get());
        list.insert(list.end(), b.begin(), b.end());
    }
    EXPECT_EQ(rwb_blocks_count(list.data(), list.size()), 3);
    // With its last byte cut off the third block is incomplete and is not counted; the two before
    // it still are.
    EXPECT_EQ(rwb_blocks_count(list.data(), list.size() - 1), 2);
    EXPECT_EQ(rwb_blocks_number_at(2, list.data(), list.size()), 67);
    EXPECT_EQ(rwb_blocks_index_of(66, list.data(), list.size()), 1);
    EXPECT_EQ(rwb_blocks_index_of(70, list.data(), list.size()), -1);
    EXPECT_EQ(rwb_blocks_number_at(3, list.data(), list.size()), -1);

    int32_t key = -5;
    const void* block = list.data();
    size_t length = list.size();
    // Finding nothing is not an error: the status is 0 and the key is left alone, so the null
    // block pointer is what tells the caller.
    EXPECT_EQ(rwb_blocks_find(1, &key, &block, &length), 0);
    EXPECT_EQ(key, -5);
    EXPECT_EQ(block, nullptr);

    CharPtr ch(rws_char_new());
    key = 66;
    length = list.size();
    // With 1 as the second argument the key goes in as a character number and comes back as a
    // zero-based index: 66 becomes 1. The length comes back as the offset just past the block,
    // 218, not as the block's own 112 bytes.
    ASSERT_EQ(rwb_blocks_get_char(ch.get(), 1, &key, list.data(), &length), 0);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(length, starts[2]);
    EXPECT_NE(ch->instr, nullptr);

    int32_t n = 0;
    key = 2;
    length = list.size();
    // With 0 before the key the roles swap: index 2 goes in and number 67 comes out. Null outputs
    // are skipped, and the length ends just after the third block's header, at 218 + 56.
    ASSERT_EQ(rwb_blocks_get_info(&n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, 0, &key, list.data(), &length),
              0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(key, 67);
    EXPECT_EQ(length, starts[2] + 56);
    EXPECT_EQ(rwb_blocks_get_char(ch.get(), 0, &key, nullptr, &length), 110);
}
