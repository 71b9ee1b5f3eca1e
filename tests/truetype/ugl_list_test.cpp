// The glyph repository's records and glyph list: creation and freeing, font
// references that move, the order state, sorting with duplicate removal,
// searching, unique names, numbering, ranges and the small settings.
#include "ugl_test_util.h"

#include <cstring>

using namespace ugltest;

namespace {

// A repository whose source is an empty character block (kind 2) and whose
// glyphs carry the numbers given (0 = none) as their source numbers.
UGL* number_list(const std::vector<int>& numbers)
{
    // The block source holds no characters, so a glyph's number comes only from the srcIndex
    // written below.
    UGL* p = uglNew();
    UGLBlockSource* b = nullptr;
    EXPECT_EQ(uglBlockNew(&b, nullptr, 0, 1), 0);
    // The reference has to exist before the loop, because each glyph's src is set to the address
    // of fonts[0].
    EXPECT_EQ(uglAddFontRef(p, b, UGL_KIND_BLOCK), 0);
    EXPECT_EQ(uglResizeGlyphs(p, 0, static_cast<int32_t>(numbers.size())), 0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Source number 0 cannot stand for "no number" in the record, so it is stored as -1: {0,
        // 7} gives srcIndex -1 and 7.
        p->glyphs[i].srcIndex = numbers[i] ? numbers[i] : -1;
        p->glyphs[i].src = &p->fonts[0];
        p->glyphs[i].number = -1;
    }
    // The loop writes the glyph fields directly, so the order flags are brought up to date here;
    // the sort and search tests check them straight afterwards.
    uglUpdateState(p);
    return p;
}

std::vector<int> numbers_of(UGL* p)
{
    // Numbers are read through uglGlyphCharNum and not from srcIndex, so a number given by a name
    // or by the number field counts too. A glyph without one shows as -1.
    std::vector<int> out;
    for (uint32_t i = 0; i < uglNumGlyphs(p); ++i)
        out.push_back(uglGlyphCharNum(uglIndexGlyph(p, i)));
    return out;
}

}  // namespace

TEST(UglRepository, NewFreeAccessorsAndNullRepository)
{
    UGL* p = uglNew();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->notdefIndex, -1);
    EXPECT_EQ(p->currentGlyph, -1);
    EXPECT_EQ(p->encoding[0], -1);
    EXPECT_EQ(p->encoding[255], -1);
    EXPECT_EQ(p->fontCount, 0u);
    EXPECT_EQ(p->ocp.tol, 15.0f);
    EXPECT_EQ(uglSrcFont(p), nullptr);
    EXPECT_EQ(uglSrcFontType(p), 0u);
    EXPECT_EQ(uglSrcBodySize(p), 1000);
    EXPECT_EQ(uglIndexGlyph(p, 0), nullptr);
    // An index past the end gives null, even the largest 32-bit value.
    EXPECT_EQ(uglIndexGlyph(p, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(uglNumGlyphs(nullptr), 0u);
    EXPECT_EQ(uglSort(nullptr, 1), 0);
    // Null repositories do not share one answer: sorting reports 0, as for success, while
    // reverting reports 1.
    EXPECT_EQ(uglIndexRevertGlyph(nullptr, 0), 1);
    RwsChar* empty = uglIndexRwbData(nullptr, 0, 0);  // an empty record with its status
    EXPECT_NE(empty, nullptr);
    uglIndexRwbDataFree(nullptr, 0, &empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(uglGlyphNumber(nullptr), -1);
    EXPECT_EQ(uglGlyphKind(nullptr), 0u);
    EXPECT_EQ(uglFontRefUnitsPerEm(nullptr, 0), 1000);
    EXPECT_EQ(uglGlyphSize(), sizeof(UGLGlyph));
    // The empty kind 0 reference is freed as nothing.
    ASSERT_EQ(uglAddFontRef(p, nullptr, UGL_KIND_NONE), 0);
    // uglFree takes the pointer's address and clears it, so the second call meets a null pointer.
    // Both that and a null address must be accepted.
    uglFree(&p);
    EXPECT_EQ(p, nullptr);
    uglFree(&p);
    uglFree(nullptr);
}

TEST(UglRepository, EntriesFollowTheirReferenceWhenTheArrayMoves)
{
    Repo r;
    r.p = number_list({1, 2, 3});
    // number_list has already added one reference, so after the first addition fontCount is 2 and
    // index fontCount - 2 is valid from round 0 on.
    for (uint32_t k = 0; k < 40; ++k) {
        UGLBlockSource* b = nullptr;
        ASSERT_EQ(uglBlockNew(&b, nullptr, 0, 1), 0);
        const UGLFontRef* before = r.p->fonts;
        ASSERT_EQ(uglAddFontRef(r.p, b, UGL_KIND_BLOCK), 0);
        EXPECT_NE(before, r.p->fonts);  // always a new array
        // Glyph k % 3 now names the newest reference but one.
        r.p->glyphs[k % 3].src = &r.p->fonts[r.p->fontCount - 2];
        // Every glyph is checked, not only the one just assigned: the other two must have been
        // carried over to the new array, or their src would still point into the old one.
        for (uint32_t i = 0; i < 3; ++i) {
            const UGLFontRef* src = r.p->glyphs[i].src;
            ASSERT_GE(src, r.p->fonts);
            ASSERT_LT(src, r.p->fonts + r.p->fontCount);
        }
        EXPECT_EQ(r.p->glyphs[k % 3].src, &r.p->fonts[r.p->fontCount - 2]);
    }
}

TEST(UglRepository, ClampRangeTable)
{
    struct Case {
        uint32_t count, first, last, n, outFirst, outLast;
    } cases[] = {
        {10, 3, 20, 7, 3, 9}, {10, 12, 15, 0, 0xFFFFFFFFu, 0}, {10, 3, 1, 0, 0xFFFFFFFFu, 0},
        {0, 0, 0, 0, 0xFFFFFFFFu, 0}, {10, 0, 0, 1, 0, 0}, {10, 0, 0xFFFFFFFFu, 10, 0, 9},
    };
    for (const Case& c : cases) {
        // The call narrows f and l in place and returns how many entries they cover: 3 to 20 in a
        // list of 10 becomes 3 to 9, which is 7. An empty result is first 0xFFFFFFFF and last 0,
        // so a loop from first to last does not run.
        uint32_t f = c.first, l = c.last;
        EXPECT_EQ(uglClampRange(c.count, &f, &l), c.n) << c.count << " " << c.first << " " << c.last;
        EXPECT_EQ(f, c.outFirst);
        EXPECT_EQ(l, c.outLast);
    }
}

TEST(UglRepository, SortWithDuplicateRemoval)
{
    {
        // 5, 3, 5 with the second 5 changed: 3 and the changed 5 remain.
        Repo r;
        r.p = number_list({5, 3, 5});
        // A record of its own marks this glyph as changed. Its number is set to 5 so that it still
        // ties with the first glyph.
        r.p->glyphs[2].rwb = rws_char_new();
        rws_char_set_number(r.p->glyphs[2].rwb, 5);
        EXPECT_EQ(uglTestFlags(r.p, UGL_STATE_SORTED, 0), 0);
        ASSERT_EQ(uglSort(r.p, 1), 0);
        EXPECT_EQ(numbers_of(r.p), (std::vector<int>{3, 5}));
        // After sorting, 5 stands at index 1. The record being there shows that the changed glyph
        // survived and not the plain one.
        EXPECT_NE(r.p->glyphs[1].rwb, nullptr);
        EXPECT_EQ(uglTestFlags(r.p, UGL_STATE_SORTED | UGL_STATE_UNIQUE, 1), 1);
    }
    {
        // Three glyphs without number keep one; equal entries keep the last.
        Repo r;
        r.p = number_list({0, 7, 0, 0, 7});
        // The mark tells the two glyphs numbered 7 apart after the sort.
        r.p->glyphs[4].fdIndex = 44;
        ASSERT_EQ(uglSort(r.p, 1), 0);
        // Glyphs without a number go to the end, although -1 is smaller than 7.
        EXPECT_EQ(numbers_of(r.p), (std::vector<int>{7, -1}));
        EXPECT_EQ(r.p->glyphs[0].fdIndex, 44);
    }
    {
        // Without removal the flag tells whether the keys are unique.
        Repo r;
        r.p = number_list({9, 2, 9});
        int32_t flag = 0;
        EXPECT_EQ(uglNumberSort(r.p, &flag), 0);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(numbers_of(r.p), (std::vector<int>{2, 9, 9}));
    }
    {
        // A name "ZAQ70" sets the number whatever the source says; ZAQ0 does not.
        Repo r;
        r.p = number_list({80, 10});
        r.p->glyphs[0].name = strdup("ZAQ70");
        EXPECT_EQ(uglGlyphCharNum(&r.p->glyphs[0]), 70);
        r.p->glyphs[1].name = strdup("ZAQ0");
        EXPECT_EQ(uglGlyphCharNum(&r.p->glyphs[1]), 10);
        // The second argument is what comes back when the name gives no usable number: zero,
        // trailing text, or a value above the signed 32-bit maximum, which 2147483648 passes by
        // one.
        EXPECT_EQ(uglNumberOfName("ZAQ0", -5), -5);
        EXPECT_EQ(uglNumberOfName("ZAQ65x", -5), -5);
        EXPECT_EQ(uglNumberOfName("ZAQ2147483648", -5), -5);
        EXPECT_EQ(uglNumberOfName("ZAQ2147483647", -5), 2147483647);
    }
}

TEST(UglRepository, SortMessagesForSourcesThatKeepTheirOrder)
{
    std::vector<std::string> messages;
    // The sink is a plain function pointer with a context, so the lambda captures nothing and
    // reaches the vector through its first argument.
    uglSetMessageSink([](void* c, const char* t) { static_cast<std::vector<std::string>*>(c)->push_back(t); },
                      &messages);
    Repo r;
    r.p = uglNew();
    auto* glyf = static_cast<UGLGlyfSource*>(calloc(1, sizeof(UGLGlyfSource)));
    ASSERT_EQ(uglAddFontRef(r.p, glyf, UGL_KIND_GLYF), 0);
    // The source record is all zeros, so 2048 and 4 are the answers for a source with no field
    // filled in.
    EXPECT_EQ(uglSrcBodySize(r.p), 2048);
    EXPECT_EQ(uglSrcFormat(r.p), 4);
    EXPECT_EQ(uglSort(r.p, 1), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "UGL glyph list sorting not supported for OpenType 'glyf' table target font.");
    // The sink holds the address of a local vector and must be cleared before that vector goes
    // away.
    uglSetMessageSink(nullptr, nullptr);
}

TEST(UglRepository, SearchesByNumberAndName)
{
    Repo r;
    r.p = number_list({7, 3, 7, 1});
    EXPECT_EQ(uglTestFlags(r.p, UGL_STATE_SORTED, 0), 0);
    // The list is 7, 3, 7, 1 and unsorted. The third argument selects the direction, so the same
    // start value finds the last 7 going backwards and the first 7 going forwards.
    EXPECT_EQ(uglIndexOfNumber(r.p, 0xFFFFFFFFu, 1, 7), 2);  // backwards from the end
    EXPECT_EQ(uglIndexOfNumber(r.p, 0xFFFFFFFFu, 0, 7), 0);
    EXPECT_EQ(uglIndexOfNumber(r.p, 1, 0, 7), 2);
    // A start past the four glyphs finds nothing; the search does not wrap round to the front.
    EXPECT_EQ(uglIndexOfNumber(r.p, 9, 0, 7), -1);
    EXPECT_EQ(uglIndexOfNumber(r.p, 0, 0, -3), -1);
    ASSERT_EQ(uglSort(r.p, 1), 0);
    for (int n : {1, 3, 7})
        EXPECT_EQ(numbers_of(r.p)[static_cast<size_t>(uglIndexOfNumber(r.p, 0, 0, n))], n);
    // 2 falls between the sorted entries 1 and 3, and 8 lies after the last one. Neither may
    // return a neighbour.
    EXPECT_EQ(uglIndexOfNumber(r.p, 0, 0, 2), -1);
    EXPECT_EQ(uglIndexOfNumber(r.p, 0, 0, 8), -1);

    r.p->glyphs[0].name = strdup("A");
    r.p->glyphs[1].name = strdup("A1");
    // "A" at index 0 is a prefix of the name sought, so only a comparison of whole names gives 1.
    EXPECT_EQ(uglIndexOfName(r.p, "A1"), 1);
    EXPECT_EQ(uglIndexOfName(r.p, ""), -1);
    EXPECT_EQ(uglIndexOfName(r.p, nullptr), -1);
}

TEST(UglRepository, UniqueNamesTable)
{
    Repo r;
    r.p = number_list({1, 2, 3, 4});
    r.p->glyphs[0].name = strdup("A");
    r.p->glyphs[1].name = strdup("A1");
    r.p->glyphs[2].name = strdup("A7");
    r.p->glyphs[3].name = strdup("2024");
    // Blanks round the wish are dropped. If the name is taken, its trailing digits go and the
    // lowest free number is added: "A7" becomes "A", A1 is taken, so "A2" results. "2024" consists
    // of digits alone and is kept whole, giving "20241".
    struct Case {
        const char* wish;
        const char* name;
    } cases[] = {{"  A \t", "A2"}, {"A7", "A2"}, {"2024", "20241"}, {"", "noname"},
                 {nullptr, "noname"}, {"B", "B"}};
    for (const Case& c : cases)
        EXPECT_STREQ(uglUniqueName(r.p, c.wish), c.name) << (c.wish ? c.wish : "(null)");
    // A7 taken and A1 free gives A1.
    ASSERT_EQ(uglIndexSetName(r.p, 1, "Z"), 0);
    EXPECT_STREQ(uglUniqueName(r.p, "A7"), "A1");
    std::string longWish(3000, 'x');
    // An overlong wish is cut to 1000 characters.
    EXPECT_EQ(std::strlen(uglUniqueName(r.p, longWish.c_str())), 1000u);
    // With a name table the name is the table's copy.
    StrSidTable* t = StrSidNew();
    // The table stays the test's own, which frees it below.
    uglSetSids(r.p, t);
    const char* n = uglUniqueName(r.p, "A");
    EXPECT_STREQ(n, "A1");
    // This compares addresses, not text: the name returned has to be the very string the table
    // holds.
    EXPECT_EQ(n, StrSidIntern(t, "A1"));
    StrSidFree(&t);
}

TEST(UglRepository, NumberingNamesAndComparisons)
{
    Repo r;
    r.p = number_list({4, 5, 6});
    r.p->fonts[0].kind = UGL_KIND_UFS;  // numbers come from the number field then
    uglNumberGlyphs(r.p);
    // The first glyph receives the highest number and the others count up from 1.
    EXPECT_EQ(numbers_of(r.p), (std::vector<int>{3, 1, 2}));
    uglClearNumbers(r.p);
    EXPECT_EQ(numbers_of(r.p), (std::vector<int>{-1, -1, -1}));

    UGLGlyph a{}, b{};
    EXPECT_EQ(uglNameCompare(&a, &b), 0);
    b.name = const_cast<char*>("x");
    // A glyph without a name sorts after a named one, and two without names are equal.
    EXPECT_EQ(uglNameCompare(&a, &b), 1);
    EXPECT_EQ(uglNameCompare(&b, &a), -1);
    EXPECT_EQ(uglAddNamesToSids(r.p, nullptr), 1);

    // Renaming a block glyph to the name its SID gives keeps no copy.
    StrSidTable* t = StrSidNew();
    uglSetSids(r.p, t);
    const uint32_t sid = StrSidAdd(t, "alpha");
    r.p->glyphs[0].srcIndex = static_cast<int32_t>(sid);
    EXPECT_EQ(uglIndexSetName(r.p, 0, "beta"), 0);
    EXPECT_STREQ(r.p->glyphs[0].name, "beta");
    // The SID in srcIndex already leads to "alpha", so the stored name "beta" is dropped and the
    // name is read through the table again.
    EXPECT_EQ(uglIndexSetName(r.p, 0, "alpha"), 0);
    EXPECT_EQ(r.p->glyphs[0].name, nullptr);
    EXPECT_STREQ(uglIndexName(r.p, 0), "alpha");
    StrSidTable* all = StrSidNew();
    EXPECT_EQ(uglAddNamesToSids(r.p, all), 0);
    EXPECT_EQ(StrSidCount(all), 1u);
    StrSidFree(&all);
    StrSidFree(&t);
}

TEST(UglRepository, SettingsAndFlags)
{
    Repo r;
    r.p = uglNew();
    r.p->state = 1;
    // With state 1 and mask 3 just one of the two bits is set. A third argument of 1 asks for all
    // bits and fails, 0 asks for any and succeeds. Mode 2 gives 0 even for a bit that is set.
    EXPECT_EQ(uglTestFlags(r.p, 3, 1), 0);
    EXPECT_EQ(uglTestFlags(r.p, 3, 0), 1);
    EXPECT_EQ(uglTestFlags(r.p, 0, 0), 0);
    EXPECT_EQ(uglTestFlags(r.p, 1, 2), 0);
    EXPECT_EQ(uglTestFlags(nullptr, 1, 0), 0);
    // The two stem values are given in units of the last argument and scaled to the body: 20 *
    // 15000 / 1000 = 300 and 50 * 15000 / 1000 = 750.
    uglSetAutohintParams(r.p, 15000, 5, 20, 50, 1000);
    EXPECT_EQ(r.p->autohint.stemTolerance, 300.0f);
    EXPECT_EQ(r.p->autohint.stemLength, 750.0f);
    EXPECT_EQ(r.p->autohint.bodySize, 15000.0f);
    // With a unit of 0.5 the tolerance stays at 20, unscaled.
    uglSetAutohintParams(r.p, 15000, 5, 20, 50, 0.5);
    EXPECT_EQ(r.p->autohint.stemTolerance, 20.0f);
    ocp_param q;
    ocp_param_set(2, 40, 9, &q);
    uglSetOcpParams(r.p, &q);
    EXPECT_EQ(uglOcpParams(r.p)->tol, 9.0f);
    uglSetOcpParams(r.p, nullptr);
    EXPECT_EQ(uglOcpParams(r.p)->tol, 15.0f);
    auto* bytes = static_cast<uint8_t*>(malloc(8));
    uglSetOutData(r.p, bytes, 8, 1);
    EXPECT_EQ(r.p->outLength, 8u);
    // Null data forces the length to 0, whatever length is passed.
    uglSetOutData(r.p, nullptr, 5, 1);
    EXPECT_EQ(r.p->outLength, 0u);
    // Metric words: start 5 and one word reads words[5].
    ASSERT_EQ(uglResizeGlyphs(r.p, 0, 8), 0);
    uint32_t words[8] = {};
    // The high half holds the signed side bearing, the low half the advance: -7 is 0xFFF9 and 600
    // is 0x0258, so the word is 0xFFF90258. The 16-bit cast keeps the sign bits from spreading.
    words[5] = (static_cast<uint32_t>(static_cast<uint16_t>(-7)) << 16) | 600;
    uglReadHmtx(r.p, 5, words, 1);
    EXPECT_EQ(r.p->glyphs[5].advance, 600);
    EXPECT_EQ(r.p->glyphs[5].lsb, -7);
    uint32_t* out = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(uglHmtxArray(r.p, &out, &count), 0);
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(out[5], words[5]);
    // The array is allocated for the caller, who has to free it.
    free(out);
}

TEST(UglGlyphRecord, ListingGoesLineByLineToTheReceiver)
{
    UglGlyphRecord* rec = uglGlyphRecordNew(2, 1);
    ASSERT_NE(rec, nullptr);
    rec->hedges[0] = 0.0f;
    rec->hedges[1] = 80.5f;
    rec->vedges[0] = -12.0f;
    std::string listing;
    // The bar added after each call makes the line breaks visible in the expected text: two calls,
    // and no newline inside a line.
    const OutlineMessageFunc collect = [](void* c, const char* line) {
        *static_cast<std::string*>(c) += std::string(line) + "|";
    };
    uglGlyphRecordPrint(rec, collect, &listing);
    EXPECT_EQ(listing, "horizontal stem edges: 2 0 80.5|vertical stem edges: 1 -12|");
    uglGlyphRecordPrint(rec, nullptr, nullptr);  // no receiver: nothing happens
    uglGlyphRecordFree(rec);
}
