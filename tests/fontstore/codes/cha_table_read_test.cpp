// Code tables: reading character layout files whatever their line ends, the
// column queries and look-ups, the dump, the layout checks and the glyph
// name map.
#include "fontstore/fontstore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "codes_test_util.h"

using codestest::Messages;
using codestest::read_file;
using codestest::temp_path;
using codestest::write_file;

namespace {

// Header fields: INDEX and unknown spellings become UNKNOWN; an empty field
// too; the ";" at the line end starts no further field. Rows: comments (also
// a row that starts with c), a line without ";", numbers in decimal and x
// hexadecimal, 16-bit cells cut to their low bits, missing and surplus
// fields.
const char kLayout[] =
    "Starttable and a header; both come later\n"
    "c comment before the start\n"
    "Version 002.000\n"
    "Starttable\n"
    "C another comment\n"
    "INDEX ; UNINum;ANNum;PSName; uninum;;LSB;GlyInd;\n"
    "0041;x0041;65;A;1;2;-20;3\n"
    "comma;1;2;3\n"
    "no separator here\n"
    "x2022 ; 0x2022 ;70000; bullet ;;;;4;surplus;more\n"
    "abc;abc;;;;;;\n"
    "Endtable\n"
    "after the end; ignored\n";

// Worked results of kLayout. The header gives eight keys, three of them 74 (UNKNOWN): INDEX, the
// misspelt uninum and the empty field. "x0041" reads as 65, but "0x2022" reads as 0, since the
// digits stop at the x. 70000 in a 16-bit cell leaves 70000 - 65536 = 4464. Empty cells show as
// -1, except in LSB, where -1 could be a real bearing and -2147483648 stands for empty. The path
// is filled in by expected_dump.
const char kLayoutDump[] =
    "********  layout  ********\n"
    "\n"
    "pchName: %s\n"
    "sNoOfKeys: 8\n"
    "lNoOfEntries: 3\n"
    "pChaColomn: \n"
    "74 ; 11 ; 6 ; 4 ; 74 ; 74 ; 28 ; 19\n"
    "UNKNOWN ; UNINum ; ANNum ; PSName ; UNKNOWN ; UNKNOWN ; LSB ; GlyInd\n"
    "0041 ; 65 ; 65 ; A ; 1 ; 2 ; -20 ; 3\n"
    "x2022 ; 0 ; 4464 ; bullet ;  ;  ; -2147483648 ; 4\n"
    "abc ; -1 ; -1 ;  ;  ;  ; -2147483648 ; -1\n";

// Owns one table for the length of a test. The table is initialised before any read, so the free
// in the destructor is valid also when a read fails or an ASSERT leaves the test early.
struct Table {
    ChaTable t;
    Table() { cha_table_init(&t); }
    ~Table() { cha_table_free(&t); }
    int read(const std::string& path) { return cha_table_read(path.c_str(), &t); }
};

std::string expected_dump(const std::string& path)
{
    // "%s" is a plain marker here, not a printf format: its two characters are swapped for the
    // path, which differs from run to run.
    std::string s = kLayoutDump;
    s.replace(s.find("%s"), 2, path);
    return s;
}

} // namespace

TEST(ChaTableRead, AnyLineEndGivesTheSameTable)
{
    const std::string path = temp_path("layout.cha");
    const std::string dump = temp_path("layout.dump");
    for (const char* eol : {"\n", "\r", "\r\n"}) {
        // PrintToString escapes the control characters, so a failure names the line end instead of
        // printing it.
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        // write_file opens in binary mode, so the chosen line ends reach the disk unchanged.
        write_file(path, codestest::with_line_ends(kLayout, eol));
        Table t;
        ASSERT_EQ(t.read(path), 0);
        // Comparing the dump checks keys, column order, row count and every cell in one step, and
        // the same expected text serves all three line ends.
        ASSERT_EQ(cha_table_dump(dump.c_str(), "layout", &t.t), 0);
        EXPECT_EQ(read_file(dump), expected_dump(path));
        // The reader has to close its stream and clear the pointer before it returns.
        EXPECT_EQ(t.t.file, nullptr);
    }
    std::remove(path.c_str());
    std::remove(dump.c_str());
}

TEST(ChaTableRead, RejectsMissingMarkersAndUnreadablePaths)
{
    const std::string path = temp_path("bad.cha");
    // Each text breaks one rule of the format: Version, Starttable, a header line with a ";" and
    // Endtable must all be there, and the header must stand between the two table markers. All
    // these cases, the empty file included, give the same status.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"no version", "Starttable\nUNINum;GlyInd\n1;2\nEndtable\n"},
        {"no start", "Version 002.000\nUNINum;GlyInd\n1;2\nEndtable\n"},
        {"no header", "Version 002.000\nStarttable\nno fields\nEndtable\n"},
        {"header after the end", "Version 002.000\nStarttable\nEndtable\nUNINum;GlyInd\n"},
        {"no end", "Version 002.000\nStarttable\nUNINum;GlyInd\n1;2\n"},
        {"version only in a comment", "c Version 002.000\nStarttable\nUNINum;\nEndtable\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(path, c.text);
        Table t;
        EXPECT_EQ(t.read(path), CHA_BAD_FORMAT);
        // The name is stored even when the content is refused, so a caller can still report which
        // file was bad.
        EXPECT_STREQ(t.t.pchName, path.c_str());
        EXPECT_EQ(t.t.file, nullptr);
    }
    std::remove(path.c_str());
    Table t;
    EXPECT_EQ(t.read(temp_path("missing.cha")), CHA_CANNOT_OPEN);
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open is not enough to accept a path.
    EXPECT_EQ(t.read(testing::TempDir()), CHA_CANNOT_OPEN);  // a folder
    EXPECT_EQ(cha_table_read(nullptr, &t.t), CHA_CANNOT_OPEN);
    EXPECT_EQ(cha_table_read(path.c_str(), nullptr), CHA_CANNOT_OPEN);
}

TEST(ChaTableRead, LongLinesAreCutAt255Characters)
{
    const std::string path = temp_path("long.cha");
    // "1;" and 253 letters make exactly 255 characters, the longest piece read at once. What
    // follows on the same line is then treated as a line of its own.
    std::string a(253, 'a'), b(253, 'b');
    write_file(path, "Version 002.000\nStarttable\nUNINum;PSName\n"
                     "1;" + a + "tail without a separator\n"
                     "5;" + b + ";6\n"
                     "Endtable\n");
    Table t;
    ASSERT_EQ(t.read(path), 0);
    // Three rows from two long lines: the rest of the first has no ";" and is dropped, while the
    // rest of the second, ";6", counts as a row with an empty UNINum and the name "6".
    ASSERT_EQ(cha_table_rows(&t.t), 3);
    // A column comes back as an untyped array, so the caller must cast to the cell type of the
    // key: char* for text, int32_t for 32-bit numbers.
    auto* names = static_cast<char**>(cha_table_column(&t.t, CHA_PSName));
    auto* codes = static_cast<int32_t*>(cha_table_column(&t.t, CHA_UNINum));
    EXPECT_EQ(names[0], a);
    EXPECT_EQ(names[1], b);
    EXPECT_EQ(codes[2], -1);
    EXPECT_STREQ(names[2], "6");
    std::remove(path.c_str());
}

TEST(ChaTableQueries, KeysCountsMaximaAndNames)
{
    const std::string path = temp_path("queries.cha");
    write_file(path, kLayout);
    Table t;
    ASSERT_EQ(t.read(path), 0);
    const ChaTable* p = &t.t;
    EXPECT_EQ(cha_table_keys(p), 8);
    // INDEX has a key type although the header's INDEX field was stored as UNKNOWN; it stands for
    // the row number, not for a column of the file.
    EXPECT_EQ(cha_table_key_type(p, "INDEX"), 0);
    EXPECT_EQ(cha_table_key_type(p, "UNKNOWN"), 74);
    EXPECT_EQ(cha_table_key_type2(p, "GlyInd"), 19);
    // Key names are matched with their case, and an unlisted name gives -1.
    EXPECT_EQ(cha_table_key_type(p, "uninum"), -1);
    // The result is a number of columns, not a yes or no: three header fields became UNKNOWN.
    // INDEX counts as one without any column.
    EXPECT_EQ(cha_table_has_key(p, CHA_UNKNOWN), 3);
    EXPECT_EQ(cha_table_has_key(p, CHA_INDEX), 1);
    EXPECT_EQ(cha_table_has_key(p, CHA_CID), 0);

    // Every row has a row number, so the count for INDEX is the number of rows.
    EXPECT_EQ(cha_table_count_values(p, CHA_INDEX), 3);
    // The cells are 65, 0 and -1. The 0 counts as a value; -1 means empty and does not.
    EXPECT_EQ(cha_table_count_values(p, CHA_UNINum), 2);
    EXPECT_EQ(cha_table_count_values2(p, CHA_PSName), 2);
    EXPECT_EQ(cha_table_count_values(p, CHA_LSB), 1);
    EXPECT_EQ(cha_table_count_values(p, -1), 0);

    // Row numbers start at 0, so three rows have 2 as the highest.
    EXPECT_EQ(cha_table_max_value(p, CHA_INDEX), 2);
    EXPECT_EQ(cha_table_max_value(p, CHA_UNINum), 65);
    EXPECT_EQ(cha_table_max_value2(p, CHA_ANNum), 4464);
    // The largest value may lie below -1: a search that started from -1 would miss the -20, and
    // one that took the empty mark for a number would still have to let -20 win.
    EXPECT_EQ(cha_table_max_value(p, CHA_LSB), -20);
    EXPECT_EQ(cha_table_max_value(p, CHA_PSName), -1);  // text: no maximum
    EXPECT_EQ(cha_table_max_value(p, CHA_CID), -1);
    EXPECT_EQ(cha_table_max_value(p, -1), -1);

    EXPECT_STREQ(cha_table_key_name(p, 0), "INDEX");
    EXPECT_STREQ(cha_table_key_name(p, CHA_UNKNOWN), "UNKNOWN");
    EXPECT_EQ(cha_table_key_name(p, -3), nullptr);
    EXPECT_EQ(cha_table_key_name(p, CHA_CID), nullptr);
    // The _at functions take a position in the header, counted from 0, while the others take a key
    // type: position 7 is GlyInd, whose type is 19.
    EXPECT_STREQ(cha_table_key_name_at(p, 7), "GlyInd");
    EXPECT_EQ(cha_table_key_name_at(p, 8), nullptr);
    EXPECT_EQ(cha_table_key_type_at(p, 6), 28);
    EXPECT_EQ(cha_table_key_type_at(p, -1), -1);
    EXPECT_EQ(static_cast<int32_t*>(cha_table_column(p, CHA_GlyInd))[1], 4);
    // Row numbers are not stored as cells, so INDEX has no array to hand out, although it can be
    // counted and looked up.
    EXPECT_EQ(cha_table_column(p, CHA_INDEX), nullptr);

    EXPECT_EQ(cha_key_width(p, CHA_PSName), CHA_CELL_TEXT);
    EXPECT_EQ(cha_key_width(p, CHA_KernClass), CHA_CELL_TEXT);
    EXPECT_EQ(cha_key_width(p, CHA_QDNum), CHA_CELL_16);
    EXPECT_EQ(cha_key_width(p, 66), CHA_CELL_32);  // MACPSName holds numbers

    // A table without rows has no maximum for any key.
    write_file(path, "Version 002.000\nStarttable\nUNINum;PSName\nEndtable\n");
    // The same table is read into a second time, so the result must reflect the new file and not
    // the three rows read before.
    ASSERT_EQ(t.read(path), 0);
    // The keys are INDEX (0), PSName (4), UNINum (11) and one that the header lacks (26). With no
    // rows, INDEX too gives -1 instead of a row number.
    for (int32_t k : {0, 4, 11, 26})
        EXPECT_EQ(cha_table_max_value(&t.t, k), -1) << k;
    std::remove(path.c_str());
}

TEST(ChaTableQueries, LookupsByEveryKeyKind)
{
    const std::string path = temp_path("lookup.cha");
    // GlyInd appears twice on purpose: a look-up has to gather the values of all columns with the
    // wanted key, and skip the empty second cell of the middle row.
    write_file(path, "Version 002.000\nStarttable\nUNINum;ANNum;PSName;GlyInd;GlyInd\n"
                     "65;65;A;1;11\n"
                     "66;66;;2;\n"
                     "65;97;a;3;13\n"
                     "Endtable\n");
    Table t;
    ASSERT_EQ(t.read(path), 0);
    const ChaTable* p = &t.t;
    int32_t n = -1;
    int32_t out[8];
    int32_t key = 65;
    EXPECT_EQ(cha_table_lookup(p, CHA_UNINum, CHA_GlyInd, &key, &n, out, 8), 0);
    // The order is row by row, and within a row from left to right: 1 and 11 from the first row,
    // then 3 and 13 from the third.
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{1, 11, 3, 13}));
    // With room for one value the look-up stores that one, sets n to 1 and returns 1 to tell that
    // the room is used up.
    EXPECT_EQ(cha_table_lookup32(p, CHA_UNINum, CHA_GlyInd, &key, &n, out, 1), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(cha_table_lookup(p, CHA_UNINum, CHA_INDEX, &key, &n, out, 8), 0);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{0, 2}));

    // The key is passed by address and read in the width of its column, so a 16-bit key such as
    // ANNum needs an int16_t here.
    int16_t small = 97;
    EXPECT_EQ(cha_table_lookup(p, CHA_ANNum, CHA_UNINum, &small, &n, out, 8), 0);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{65}));

    char* names[4] = {};
    // For a text column the output array receives char pointers, so its elements must be char* and
    // the room is counted in pointers.
    EXPECT_EQ(cha_table_lookup(p, CHA_UNINum, CHA_PSName, &key, &n, names, 4), 0);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(names[0], "A");
    EXPECT_STREQ(names[1], "a");
    int32_t row = 1;
    EXPECT_EQ(cha_table_lookup(p, CHA_INDEX, CHA_PSName, &row, &n, names, 4), 0);
    // An empty cell is no result, yet the look-up itself succeeds: status 0 and a count of 0.
    EXPECT_EQ(n, 0);  // empty text
    EXPECT_EQ(cha_table_lookup(p, CHA_INDEX, CHA_GlyInd, &row, &n, out, 8), 0);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{2}));
    // A text key is passed as the string itself, not as the address of a pointer. The match heeds
    // case: "a" finds row 2 and not the "A" of row 0.
    EXPECT_EQ(cha_table_lookup(p, CHA_PSName, CHA_INDEX, "a", &n, out, 8), 0);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{2}));

    // No key, no column, no room.
    EXPECT_EQ(cha_table_lookup(p, -1, CHA_GlyInd, &key, &n, out, 8), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cha_table_lookup(p, CHA_CID, CHA_GlyInd, &key, &n, out, 8), 0);
    EXPECT_EQ(cha_table_lookup(p, CHA_UNINum, CHA_CID, &key, &n, out, 8), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cha_table_lookup(p, CHA_INDEX, CHA_INDEX, &row, &n, out, 8), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(cha_table_lookup(p, CHA_UNINum, CHA_GlyInd, &key, &n, out, 0), 1);
    EXPECT_EQ(n, 0);
    std::remove(path.c_str());
}

TEST(ChaTableQueries, FortyThousandRowsCountPast16Bits)
{
    const std::string path = temp_path("big.cha");
    std::string text = "Version 002.000\nStarttable\nUNINum;GlyInd\n";
    // Row 39999 repeats the 35000 of row 35000, which makes exactly one duplicate in UNINum. Both
    // that value and the row count lie above 32767, the largest signed 16-bit number.
    for (int i = 0; i < 40000; ++i)
        text += std::to_string(i == 39999 ? 35000 : i) + ";7\n";
    write_file(path, text + "Endtable\n");
    Table t;
    ASSERT_EQ(t.read(path), 0);
    EXPECT_EQ(cha_table_rows(&t.t), 40000);
    std::vector<int32_t> rows(40000);
    int32_t n = 0, seven = 7;
    // All 40000 results fit, yet the status is 1: it reports that the room was filled to the end,
    // not that something was left out. A caller that needs to tell the two apart must offer room
    // for one more.
    EXPECT_EQ(cha_table_lookup(&t.t, CHA_GlyInd, CHA_INDEX, &seven, &n, rows.data(), 40000), 1);
    EXPECT_EQ(n, 40000);
    EXPECT_EQ(rows[39999], 39999);

    Messages::list().clear();
    EXPECT_EQ(cha_layout_check(path.c_str(), "UNINum", Messages::sink, 4), CHA_CHECK_FAILED);
    // A failed check gives one general message first and then one message per finding, so the
    // duplicate is the second entry.
    ASSERT_EQ(Messages::list().size(), 2u);
    EXPECT_EQ(Messages::list()[1],
              "*** warning: value \"35000 (0x000088b8)\" is used 2 times for key \"UNINum\" ***");
    EXPECT_EQ(cha_layout_check(path.c_str(), "GlyInd", Messages::sink, 4), CHA_CHECK_FAILED);
    // The list is not cleared between the two checks, so the last entry is the one to compare.
    EXPECT_EQ(Messages::list().back(),
              "*** warning: value \"7 (0x00000007)\" is used 40000 times for key \"GlyInd\" ***");
    std::remove(path.c_str());
}

TEST(ChaLayoutCheck, DuplicateAndEmptyValues)
{
    const std::string path = temp_path("check.cha");
    write_file(path, "Version 002.000\nStarttable\nUNINum;ANNum;PSName\n"
                     "65;1;A\n"
                     ";2;B\n"
                     "65;1;A\n"
                     "66;3;\n"
                     "Endtable\n");
    const std::string general =
        "*** warning: missing or multiple used character codes found in layout file \"" + path +
        "\" ***";
    // In the flags, 4 asks for duplicates and 8 for empty values, so 12 asks for both. Rows in
    // messages are counted from 1: the empty UNINum stands in the second data row. Hexadecimal
    // values have eight digits for a 32-bit key and four for a 16-bit one. A key that is absent
    // passes with flag 1 but gives 1002 with flags 6.
    const struct {
        const char* key;
        int flags;
        int status;
        std::vector<std::string> messages;
    } cases[] = {
        {"UNINum", 12, 1003,
         {general, "*** warning: value \"65 (0x00000041)\" is used 2 times for key \"UNINum\" ***",
          "*** warning: empty value found for key \"UNINum\" in row 2 ***"}},
        {"UNINum", 8, 1003, {general, "*** warning: empty value found for key \"UNINum\" in row 2 ***"}},
        {"ANNum", 4, 1003,
         {general, "*** warning: value \"1 (0x0001)\" is used 2 times for key \"ANNum\" ***"}},
        {"PSName", 12, 1003,
         {general, "*** warning: value \"A\" is used 2 times for key \"PSName\" ***",
          "*** warning: empty value found for key \"PSName\" in row 4 ***"}},
        {"ANNum", 8, 0, {}},
        {"UNINum", 2, 0, {}},
        {"UNINum", 0, 0, {}},
        {"CID", 1, 0, {}},
        {"CID", 6, 1002, {"*** error: encoding key \"CID\" not in layout file \"" + path + "\" ***"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.flags));
        // The list is static and shared by all tests, so it must be emptied before each call whose
        // messages are compared.
        Messages::list().clear();
        EXPECT_EQ(cha_layout_check(path.c_str(), c.key, Messages::sink, c.flags), c.status);
        EXPECT_EQ(Messages::list(), c.messages);
    }
    Messages::list().clear();
    const std::string missing = temp_path("missing.cha");
    EXPECT_EQ(cha_layout_check(missing.c_str(), "UNINum", Messages::sink, 1), CHA_CANNOT_OPEN);
    EXPECT_EQ(Messages::list(), std::vector<std::string>{"*** error: character layout file \"" +
                                                         missing + "\" missing or invalid ***"});
    // Leaving out the message function silences the check but does not change its status.
    EXPECT_EQ(cha_layout_check(path.c_str(), "UNINum", nullptr, 12), 1003);  // no messages wanted
    std::remove(path.c_str());
}

TEST(ChaLayoutCheck, GlyphIndicesAndNamesReferToEachOther)
{
    const std::string path = temp_path("refs.cha");
    write_file(path, "Version 002.000\nStarttable\nGlyInd;PSName;UNINum\n"
                     "1;A;65\n"
                     "2;A;66\n"
                     "3;;67\n"
                     "4;;68\n"
                     "4;D;69\n"
                     "5;A;70\n"
                     "Endtable\n");
    Messages::list().clear();
    // Index 3 has no name and is reported. Index 4 has one row without a name but another with
    // "D", which is enough. "A" belongs to 1, 2 and 5, and each pair is reported once: 1 and 2, 1
    // and 5, 2 and 5. Unlike in cha_layout_check, the summary comes last.
    EXPECT_EQ(cha_layout_check_reference(path.c_str(), "GlyInd", "PSName", Messages::sink), 1003);
    EXPECT_EQ(Messages::list(),
              (std::vector<std::string>{
                  "*** \"GlyInd\" value 3 refers to no \"PSName\" value ***",
                  "*** \"PSName\" value \"A\" refered to by \"GlyInd\" value 1 and 2 ***",
                  "*** \"PSName\" value \"A\" refered to by \"GlyInd\" value 1 and 5 ***",
                  "*** \"PSName\" value \"A\" refered to by \"GlyInd\" value 2 and 5 ***",
                  "*** error: missing or multiple \"PSName\" values found for reference key "
                  "\"GlyInd\" in layout file \"" +
                      path + "\" ***"}));
    Messages::list().clear();
    EXPECT_EQ(cha_layout_check_reference(path.c_str(), "GlyInd", "CID", Messages::sink), 1002);
    EXPECT_EQ(Messages::list(),
              std::vector<std::string>{"*** error: encoding key \"CID\" not in layout file \"" +
                                       path + "\" ***"});
    // Only a 32-bit key against a text key is checked.
    EXPECT_EQ(cha_layout_check_reference(path.c_str(), "GlyInd", "UNINum", Messages::sink), 0);
    std::remove(path.c_str());
}

TEST(ChaGlyphNames, MapsGlyphIndicesToTheirFirstName)
{
    const std::string path = temp_path("names.cha");
    write_file(path, "Version 002.000\nStarttable\nGlyInd;PSName\n"
                     "2;two\n"
                     "0;zero\n"
                     "2;again\n"
                     "3;\n"
                     "Endtable\n");
    char** names = nullptr;
    int32_t count = -1;
    // A lambda converts to a plain function pointer only if it captures nothing, so the text it
    // fills must be static; the clear then removes what an earlier run of the test left.
    static std::string told;
    told.clear();
    const ChaMessageFunc collect = [](int32_t, const char* text) { told += text; told += '\n'; };
    // Standard output is captured to show that messages go to the given function alone and nothing
    // is printed besides.
    testing::internal::CaptureStdout();
    ASSERT_EQ(cha_glyph_names_read(path.c_str(), &names, &count, collect), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(told, "Mapping: GID 0 PSName zero\nNo PSName found for GID 1\n"
                    "Mapping: GID 2 PSName two\nNo PSName found for GID 3\n");
    // The array reaches from 0 to the highest glyph index, 3, also where that glyph has no name:
    // entries 1 and 3 are null. For index 2 the earlier row, "two", wins over "again".
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(names[0], "zero");
    EXPECT_EQ(names[1], nullptr);
    EXPECT_STREQ(names[2], "two");
    // This frees the names and sets the entries to null, but not the array, which the caller still
    // has to free. The result is the number of entries, null ones included.
    EXPECT_EQ(cha_glyph_names_free(names, count), 4);
    EXPECT_EQ(names[0], nullptr);
    std::free(names);

    write_file(path, "Version 002.000\nStarttable\nGlyInd;UNINum\n1;2\nEndtable\n");
    told.clear();
    EXPECT_EQ(cha_glyph_names_read(path.c_str(), &names, &count, collect), 1);
    EXPECT_EQ(told, "Cannot find column PSName/GlyInd in cha file\n");
    // The count is set to 0 on failure, so the 4 of the earlier call does not survive.
    EXPECT_EQ(count, 0);
    std::remove(path.c_str());
}

TEST(ChaTableText, DumpFailureAndCopiesOfBytes)
{
    ChaTable t;
    cha_table_init(&t);
    EXPECT_EQ(cha_table_dump((temp_path("no_folder") + "/x.dump").c_str(), nullptr, &t), 1);
    const std::string dump = temp_path("empty.dump");
    // Without a title the dump has no heading lines, and a table that was never read has no name,
    // no keys and no rows.
    EXPECT_EQ(cha_table_dump(dump.c_str(), nullptr, &t), 0);
    EXPECT_EQ(read_file(dump), "pchName: (null)\nsNoOfKeys: 0\nlNoOfEntries: 0\npChaColomn: \n");
    std::remove(dump.c_str());

    char* s = str_dup_len("abc", 2);
    EXPECT_STREQ(s, "ab");
    std::free(s);
    // 32768 is one more than the largest signed 16-bit number. That length and the length 0 give
    // null; 32767 is the longest copy made.
    std::string big(32768, 'x');
    EXPECT_EQ(str_dup_len(big.c_str(), 32768), nullptr);
    EXPECT_EQ(str_dup_len(big.c_str(), 0), nullptr);
    s = str_dup_len(big.c_str(), 32767);
    EXPECT_EQ(std::string(s).size(), 32767u);
    std::free(s);
}
