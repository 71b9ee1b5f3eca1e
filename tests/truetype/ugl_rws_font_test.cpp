// The glyph repository over the maker's outline font files: opening each of
// the seven formats, glyph records in the source's form, changes, revert,
// saving in place and under another path, failed saves that leave the file as
// it was, and empty characters for a character set.
#include "ugl_test_util.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

using namespace ugltest;

namespace {

// The numbers are out of order on purpose, so that a sorted list after opening is the repository's
// work and not the file's.
const std::vector<int> kNumbers = {66, 65, 300, 97, 1000};

struct FontCase {
    const char* ext;
    int format;
    bool swap;
};

const FontCase kCases[] = {{"be", 2, false}, {"be", 2, true},  {"vdx", 1, false}, {"vdx", 1, true},
                           {"qq", 4, false}, {"qq", 4, true},  {"ib", 2, false},  {"ii", 1, false},
                           {"iq", 4, false}};

std::string fixture(const FontCase& c, const std::string& stem)
{
    // The swapped variant gets a file name of its own, for example "open_swapped.be" beside
    // "open.be", so the two cases never share a file.
    std::string path = temp_path(stem + (c.swap ? "_swapped." : ".") + c.ext);
    make_font(path, kNumbers);
    if (c.swap)
        swap_sequential_font(path);
    return path;
}

}  // namespace

TEST(UglRwsFont, OpensEveryFormatOrderedWithRecordsInTheSourceForm)
{
    for (const FontCase& c : kCases) {
        SCOPED_TRACE(std::string(c.ext) + (c.swap ? " swapped" : ""));
        const std::string path = fixture(c, "open");
        Repo r;
        ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_READ, &r.p), 0);
        ASSERT_EQ(uglNumGlyphs(r.p), kNumbers.size());
        EXPECT_EQ(uglSrcFontType(r.p), UGL_KIND_RWS);
        EXPECT_EQ(uglSrcFormat(r.p), c.format);
        EXPECT_EQ(uglSrcBodySize(r.p), 15000);
        EXPECT_EQ(uglTestFlags(r.p, UGL_STATE_SORTED | UGL_STATE_UNIQUE, 1), 1);
        // The test data in sorted order is what the glyph indices must follow: 65, 66, 97, 300,
        // 1000.
        std::vector<int> sorted = kNumbers;
        std::sort(sorted.begin(), sorted.end());
        for (uint32_t i = 0; i < uglNumGlyphs(r.p); ++i) {
            EXPECT_EQ(uglIndexNumber(r.p, static_cast<int32_t>(i)), sorted[i]);
            EXPECT_EQ(uglIndexInSrc(r.p, static_cast<int32_t>(i)), 1);
            RwsChar* rec = uglIndexRwbData(r.p, static_cast<int32_t>(i), 0);
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rws_char_status(rec), 0);
            EXPECT_EQ(rws_char_number(rec), sorted[i]);
            EXPECT_EQ(rws_char_outline_format(rec), c.format);
            // The test box has four corners and repeats the first one to close, which makes five
            // points.
            EXPECT_EQ(rws_char_npoints(rec), 5);
            // make_char gives character n the advance 3000 + n, so 3065 can only come from
            // character 65. This shows that the right record was read, in swapped files too.
            EXPECT_EQ(rec->advance, 3000 + sorted[i]);
            uglIndexRwbDataFree(r.p, static_cast<int32_t>(i), &rec);
            EXPECT_EQ(rec, nullptr);
        }
        // A block glyph of another form comes converted to the source's form.
        Char quad;
        ASSERT_EQ(rws_char_init_for_font(nullptr, quad.c, 5), 0);
        // Outline form 4 and body 1000 differ from the sources' body of 15000 and, except for the
        // form 4 files, from their outline form as well. The conversion below therefore has work
        // to do in each case.
        rws_char_set_outline_format(quad.c, 4);
        quad.c->body = 1000;
        const int16_t k[4] = {12, 14, 13, 12};
        const float x[4] = {0, 500, 1000, 0}, y[4] = {0, 800, 0, 0};
        ASSERT_EQ(rws_char_set_points(quad.c, 4, k, x, y), 0);
        size_t size = 0;
        // The first call has no buffer and only reports the size needed; the second one fills a
        // buffer of that size.
        ASSERT_EQ(rwb_to_block(quad.c, 1, nullptr, &size), 0);
        std::vector<uint8_t> block(size);
        ASSERT_EQ(rwb_to_block(quad.c, 1, block.data(), &size), 0);
        // Position 0xFFFFFFFF puts the new glyph at the end, where it is looked up next.
        ASSERT_EQ(uglRwbBlockInsert(r.p, 0xFFFFFFFFu, block.data(), size, 1), 0);
        const int32_t last = static_cast<int32_t>(uglNumGlyphs(r.p)) - 1;
        // Until a prepared record is asked for, the glyph reports the body and form of its own
        // block and not those of the opened file.
        EXPECT_EQ(uglIndexUnitsPerEm(r.p, last), 1000);
        EXPECT_EQ(uglIndexFormat(r.p, last), 4);
        EXPECT_EQ(uglIndexInSrc(r.p, last), 0);
        // Preparing brings the record to the source's form and rescales its body from 1000 to
        // 15000.
        RwsChar* conv = uglIndexRwbData(r.p, last, UGL_RWB_PREPARE);
        ASSERT_EQ(rws_char_status(conv), 0);
        EXPECT_EQ(rws_char_outline_format(conv), c.format);
        EXPECT_EQ(conv->body, 15000);
        EXPECT_FLOAT_EQ(rws_char_ymax(conv) > 0 ? 1.0f : 0.0f, 1.0f);
        uglIndexRwbDataFree(r.p, last, &conv);
    }
}

TEST(UglRwsFont, QuadraticRecordsGetTheirImpliedPointsOnRequest)
{
    const std::string path = temp_path("implied.iq");
    // A file left from an earlier run would otherwise be opened with its old characters.
    std::remove(path.c_str());
    {
        RwsFont* f = rws_font_new(0);
        ASSERT_EQ(rws_open(f, path.c_str(), nullptr, RWS_OPEN_WRITE_CREATE), 0);
        Char ch;
        ASSERT_EQ(rws_char_init_for_font(f, ch.c, 65), 0);
        // Two control points in a row imply an on-curve point between them.
        const int16_t k[6] = {12, 14, 14, 13, 13, 12};
        // The control points at (0, 1000) and (1000, 1000) follow each other, so the implied
        // on-curve point is their midpoint, (500, 1000).
        const float x[6] = {0, 0, 1000, 1000, 500, 0}, y[6] = {0, 1000, 1000, 0, -200, 0};
        ASSERT_EQ(rws_char_set_points(ch.c, 6, k, x, y), 0);
        ASSERT_EQ(rwbs_write(f, ch.c), 0);
        ASSERT_EQ(rwbs_save(f), 0);
        rws_close(f);
        rws_font_free(&f);
    }
    Repo r;
    ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_READ, &r.p), 0);
    RwsChar* plain = uglIndexRwbData(r.p, 0, 0);
    RwsChar* prepared = uglIndexRwbData(r.p, 0, UGL_RWB_PREPARE);
    // There is one such pair, hence exactly one point more in the prepared record than in the
    // plain one.
    EXPECT_EQ(rws_char_npoints(prepared), rws_char_npoints(plain) + 1);
    uglIndexRwbDataFree(r.p, 0, &plain);
    uglIndexRwbDataFree(r.p, 0, &prepared);
}

TEST(UglRwsFont, ChangesRevertAndNextChanged)
{
    const std::string path = fixture({"iq", 4, false}, "changes");
    Repo r;
    ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_WRITE, &r.p), 0);
    // 65 66 97 300 1000
    EXPECT_EQ(uglIndexNextChanged(r.p, -1, 1), -1);
    EXPECT_EQ(uglIndexNextChanged(r.p, 0, -1), -1);
    // Reverting an unchanged glyph gives -1, as does index 99 past the end, while a negative index
    // gives 1.
    EXPECT_EQ(uglIndexRevertGlyph(r.p, 1), -1);
    EXPECT_EQ(uglIndexRevertGlyph(r.p, -1), 1);
    EXPECT_EQ(uglIndexRevertGlyph(r.p, 99), -1);

    RwsChar* rec = uglIndexRwbData(r.p, 1, 0);
    ASSERT_EQ(rws_char_number(rec), 66);
    rws_char_set_advance(rec, 4444);
    EXPECT_EQ(uglIndexSetRwb(r.p, 1, rec, 0), 0);
    EXPECT_EQ(uglIndexSetRwb(r.p, 1, rec, 0), -1);  // equal: still changed
    // The last argument is the direction. 0 tests the given index itself, 1 looks after it and -1
    // before it. Start -1 means the whole list either way, so both directions find glyph 1 from
    // there, but neither finds it when starting at 1.
    EXPECT_EQ(uglIndexNextChanged(r.p, 1, 0), 1);
    EXPECT_EQ(uglIndexNextChanged(r.p, -1, 1), 1);
    EXPECT_EQ(uglIndexNextChanged(r.p, -1, -1), 1);
    EXPECT_EQ(uglIndexNextChanged(r.p, 1, -1), -1);
    EXPECT_EQ(uglIndexNextChanged(r.p, 1, 1), -1);
    // The edited glyph no longer counts as being in the source, while the wider query still finds
    // its character there.
    EXPECT_EQ(uglIndexInSrc(r.p, 1), 0);
    EXPECT_EQ(uglIndexInSrcAny(r.p, 1), 1);
    // Flag 2 reads the file whatever the edits.
    RwsChar* fresh = uglIndexRwbData(r.p, 1, UGL_RWB_FROM_SOURCE);
    EXPECT_EQ(fresh->advance, 3066);
    EXPECT_EQ(uglIndexRwbData(r.p, 1, 0)->advance, 4444);
    uglIndexRwbDataFree(r.p, 1, &fresh);

    // Without keepNumber the glyph keeps its number; with it the record's
    // number renumbers the glyph, and the order state follows.
    rws_char_set_number(rec, 2000);
    EXPECT_EQ(uglIndexSetRwb(r.p, 1, rec, 0), -1);  // equal but for the number
    EXPECT_EQ(rws_char_number(uglIndexRwb(r.p, 1)), 66);
    // The rejected number left the glyph at 66, so the list is still in order.
    EXPECT_EQ(uglTestFlags(r.p, UGL_STATE_SORTED, 0), 1);
    EXPECT_EQ(uglIndexSetRwb(r.p, 1, rec, 1), 0);
    EXPECT_EQ(uglIndexNumber(r.p, 1), 2000);
    // The list now reads 65, 2000, 97, 300, 1000, which is no longer sorted.
    EXPECT_EQ(uglTestFlags(r.p, UGL_STATE_SORTED, 0), 0);
    EXPECT_EQ(uglIndexNextChanged(r.p, -1, -1), 1);
    uglIndexRwbDataFree(r.p, 1, &rec);

    // Revert: the file's glyph 2000 does not exist, so the revert points at
    // number 2000 of the file: an empty record with its status.
    EXPECT_EQ(uglIndexRevertGlyph(r.p, 1), 0);
    EXPECT_EQ(uglIndexRwb(r.p, 1), nullptr);
    RwsChar* gone = uglIndexRwbData(r.p, 1, 0);
    // Failure shows in the record's status and not as a null pointer, so callers have to look at
    // the status and still free the record.
    EXPECT_NE(rws_char_status(gone), 0);
    EXPECT_EQ(rws_char_npoints(gone), 0);
    uglIndexRwbDataFree(r.p, 1, &gone);
    // The font has five glyphs, so index 7 does not exist.
    EXPECT_EQ(uglIndexSetRwb(r.p, 7, nullptr, 0), 1);
}

TEST(UglRwsFont, SavesInPlaceAndUnderAnotherPath)
{
    for (const FontCase& c : kCases) {
        SCOPED_TRACE(std::string(c.ext) + (c.swap ? " swapped" : ""));
        const std::string path = fixture(c, "save");
        Repo r;
        ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_WRITE, &r.p), 0);
        // 65 66 97 300 1000: change 97, name 66 "ZAQ65" after deleting 65,
        // delete 1000.
        RwsChar* rec = uglIndexRwbData(r.p, 2, 0);
        rws_char_set_advance(rec, 5555);
        ASSERT_EQ(uglIndexSetRwb(r.p, 2, rec, 0), 0);
        uglIndexRwbDataFree(r.p, 2, &rec);
        // The higher index goes first. Removing index 0 before it would move 1000 down to index 3,
        // and index 4 would no longer name it.
        ASSERT_EQ(uglRangeRemove(r.p, 4, 4), 0);
        ASSERT_EQ(uglRangeRemove(r.p, 0, 0), 0);
        ASSERT_EQ(uglIndexSetName(r.p, 0, "ZAQ65"), 0);
        // The number now comes from the name, while the source index still says where the
        // character is read from. Until the save, these two differ.
        EXPECT_EQ(uglIndexNumber(r.p, 0), 65);
        EXPECT_EQ(uglIndexSrcIndex(r.p, 0), 66);

        // Another path: the copy holds the changes, the file and the
        // repository stay as they were.
        const std::string other = path + ".copy." + c.ext;
        const std::vector<unsigned char> before = read_file(path);
        ASSERT_EQ(uglRwsFontSave(r.p, other.c_str()), 0);
        EXPECT_EQ(read_file(path), before);
        EXPECT_EQ(font_numbers(other), (std::vector<int>{65, 97, 300}));
        Char back;
        ASSERT_TRUE(read_char(other, 65, back.c));
        // 3066 is the advance of the old character 66. The old 65 had 3065, so this proves that
        // the renamed glyph was written under 65 and the deleted one did not come back.
        EXPECT_EQ(back.c->advance, 3066);
        ASSERT_TRUE(read_char(other, 97, back.c));
        EXPECT_EQ(back.c->advance, 5555);
        EXPECT_EQ(rws_font_path(uglRwsFont(r.p)), path);
        EXPECT_EQ(uglIndexSrcIndex(r.p, 0), 66);
        // The repository still reads this glyph from 66 in its own file, as the save elsewhere
        // must not move its source index.
        RwsChar* still = uglIndexRwbData(r.p, 0, 0);
        EXPECT_EQ(still->advance, 3066);
        uglIndexRwbDataFree(r.p, 0, &still);

        // In place.
        ASSERT_EQ(uglRwsFontSave(r.p, nullptr), 0);
        EXPECT_EQ(font_numbers(path), (std::vector<int>{65, 97, 300}));
        // Both saves start from the same edits and must give the same bytes.
        EXPECT_EQ(read_file(path), read_file(other));
        // The repository reads its file again, and the renamed glyph is in
        // place under its new number.
        EXPECT_EQ(uglIndexSrcIndex(r.p, 0), 65);
        RwsChar* again = uglIndexRwbData(r.p, 0, 0);
        EXPECT_EQ(rws_char_status(again), 0);
        EXPECT_EQ(again->advance, 3066);
        uglIndexRwbDataFree(r.p, 0, &again);
        // A single glyph saved: unchanged afterwards.
        rec = uglIndexRwbData(r.p, 2, UGL_RWB_FROM_SOURCE);
        rws_char_set_advance(rec, 7777);
        ASSERT_EQ(uglIndexSetRwb(r.p, 2, rec, 0), 0);
        uglIndexRwbDataFree(r.p, 2, &rec);
        ASSERT_EQ(uglIndexRwsGlyphSave(r.p, 2), 0);
        // Once written, the edit is dropped and the glyph is read from the file again.
        EXPECT_EQ(uglIndexRwb(r.p, 2), nullptr);
        ASSERT_TRUE(read_char(path, 300, back.c));
        EXPECT_EQ(back.c->advance, 7777);
        std::remove(other.c_str());
        std::remove(path.c_str());
    }
}

TEST(UglRwsFont, FailedSavesLeaveTheFileAndTheEdits)
{
    const std::string path = fixture({"be", 2, false}, "fail");
    const std::string other = temp_path("fail_other.be");
    // The other target exists beforehand, so the test can also tell that a failed save does not
    // replace a file already there.
    make_font(other, {5});
    const std::vector<unsigned char> before = read_file(path), otherBefore = read_file(other);
    Repo r;
    ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_WRITE, &r.p), 0);
    // A changed glyph, then a glyph without a valid number after it.
    RwsChar* rec = uglIndexRwbData(r.p, 0, 0);
    rws_char_set_advance(rec, 1234);
    ASSERT_EQ(uglIndexSetRwb(r.p, 0, rec, 0), 0);
    uglIndexRwbDataFree(r.p, 0, &rec);
    // Index 3 is character 300. It comes after the changed glyph 65, so the save has a valid edit
    // ahead of the glyph that makes it fail.
    r.p->glyphs[3].srcIndex = -1;
    // The cast gives both list entries one type; a bare nullptr beside a const char* would not
    // compile here.
    for (const char* target : {static_cast<const char*>(nullptr), other.c_str()}) {
        EXPECT_EQ(uglRwsFontSave(r.p, target), 1);
        EXPECT_EQ(read_file(path), before);
        EXPECT_EQ(read_file(other), otherBefore);
        EXPECT_EQ(uglIndexRwb(r.p, 0)->advance, 1234);
    }
    r.p->glyphs[3].srcIndex = 300;
    // A glyph that cannot be loaded (its number is not in the file).
    r.p->glyphs[3].name = strdup("ZAQ301");
    r.p->glyphs[3].srcIndex = 301;
    EXPECT_NE(uglRwsFontSave(r.p, nullptr), 0);
    EXPECT_EQ(read_file(path), before);
    // The name was set directly, so it is freed and cleared by hand to bring the glyph back to
    // plain 300.
    free(r.p->glyphs[3].name);
    r.p->glyphs[3].name = nullptr;
    r.p->glyphs[3].srcIndex = 300;
    // An unwritable folder.
    const std::string dir = temp_path("locked_dir");
    std::filesystem::create_directory(dir);
    ::chmod(dir.c_str(), 0500);
    const std::string locked = dir + "/x.be";
    // A privileged user can write in spite of mode 0500. The save would then succeed, so the check
    // is left out in that case.
    if (::access(dir.c_str(), W_OK) != 0) {
        EXPECT_NE(uglRwsFontSave(r.p, locked.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(locked));
    }
    ::chmod(dir.c_str(), 0700);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(uglIndexRwb(r.p, 0)->advance, 1234);
    // Nothing left beside the files (other tests running at the same time may have files of
    // their own being written in the same folder).
    const std::string mine = std::filesystem::path(temp_path("")).filename().string();
    for (const auto& e : std::filesystem::directory_iterator(testing::TempDir())) {
        const std::string name = e.path().filename().string();
        // Finding the prefix at position 0 means that the name starts with it.
        if (name.rfind(mine, 0) == 0) {
            EXPECT_EQ(name.find("_REO"), std::string::npos) << e.path();
        }
    }
    // With the glyph repaired the same repository saves normally, so the failures have cost
    // neither the edit nor the link to the file.
    ASSERT_EQ(uglRwsFontSave(r.p, nullptr), 0);
    Char back;
    ASSERT_TRUE(read_char(path, 65, back.c));
    EXPECT_EQ(back.c->advance, 1234);
}

TEST(UglRwsFont, CharacterSetAdjustAddsEmptyCharacters)
{
    const std::string path = fixture({"iq", 4, false}, "charset");
    Repo r;
    ASSERT_EQ(uglRwsFontOpen(path.c_str(), RWS_OPEN_WRITE, &r.p), 0);
    // 65 and 66 are already there, 67 is listed twice and 0 is no character number, so just one
    // glyph is added: 5 + 1 = 6.
    const uint32_t numbers[] = {65, 67, 66, 67, 0};
    ASSERT_EQ(uglCharSetAdjust(r.p, 5, numbers, 9000), 0);
    EXPECT_EQ(uglNumGlyphs(r.p), 6u);
    const int32_t i = uglIndexOfNumber(r.p, 0, 0, 67);
    ASSERT_GE(i, 0);
    // The file has no character 67, so the new glyph has a block as its source.
    EXPECT_EQ(uglIndexKind(r.p, i), UGL_KIND_BLOCK);
    RwsChar* rec = uglIndexRwbData(r.p, i, 0);
    EXPECT_EQ(rec->advance, 9000);
    // The empty character's left side bearing is half its advance: 9000 / 2 = 4500.
    EXPECT_EQ(rec->lsb, 4500);
    EXPECT_EQ(rws_char_npoints(rec), 0);
    uglIndexRwbDataFree(r.p, i, &rec);
    // The added glyph counts as changed although nobody edited it, and the save below writes it to
    // the file.
    EXPECT_EQ(uglIndexNextChanged(r.p, -1, 1), i);
    ASSERT_EQ(uglRwsFontSave(r.p, nullptr), 0);
    EXPECT_EQ(font_numbers(path), (std::vector<int>{65, 66, 67, 97, 300, 1000}));
    EXPECT_EQ(uglCharSetAdjust(nullptr, 1, numbers, 1), 1);
}
