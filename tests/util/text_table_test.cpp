/*
 * Exercises the delimited text table: reading files into rows and fields, writing them back,
 * editing, sorting, and the in-place string helpers. The table tests write a small temporary file,
 * read it with readtable or readtable_cut, compare the rows in a bracketed form, then free the
 * table and remove the file. Messages are caught by pointing the core's message sink at a local
 * string, and the sink must be reset before that string goes out of scope. A table is released
 * with readtable_free after failed reads too, since rows read before the failure may still be
 * held.
 */
#include "util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Collects the core's messages into the string at context.
void collect(void* context, const char* text)
{
    *static_cast<std::string*>(context) += text;
}

// The process id keeps test runs in parallel apart, and the name separates the cases within one
// run.
std::string write_temp(const std::string& name, const std::string& text)
{
    std::string p = testing::TempDir() + "texttable_" + std::to_string(::getpid()) + "_" + name;
    // The unnamed stream is closed at the end of this statement, so the file is complete when the
    // path is returned. Binary mode keeps the line ends exactly as given.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts each field in brackets, followed by the delimiter that ended it. A field ended by the line
// has delimiter 0 and shows none, so "a;b;" and "a;b" can be told apart.
std::string fields(const TextTable* t, int row)
{
    std::string out;
    for (int k = 0; k < t->rows[row].count; ++k)
        out += std::string("[") + t->rows[row].fields[k].text + "]" +
               (t->rows[row].fields[k].delimiter ? std::string(1, t->rows[row].fields[k].delimiter) : "");
    return out;
}

} // namespace

TEST(TextTable, SplitsAtDelimitersAndWritesTheSameLinesBack)
{
    std::string text = "a;b;\na;;b\n\nlast\n";
    std::string p = write_temp("semi", text);
    TextTable* t = nullptr;
    ASSERT_EQ(readtable(&t, p.c_str(), ";"), 0);
    ASSERT_EQ(t->count, 4);
    // A delimiter at the end of a line closes the last field without starting an empty one, while
    // the doubled one in the next row does give an empty field.
    EXPECT_EQ(fields(t, 0), "[a];[b];");
    EXPECT_EQ(fields(t, 1), "[a];[];[b]");
    EXPECT_EQ(t->rows[2].count, 0);
    EXPECT_STREQ(t->rows[1].text, "a;;b");
    std::string out = p + ".out";
    ASSERT_EQ(writetable(t, out.c_str()), 0);
    // The comparison covers the trailing delimiter and the empty line, which the writer can only
    // restore from the delimiters kept with the fields.
    EXPECT_EQ(slurp(out), text);
    readtable_free(&t);
    EXPECT_EQ(t, nullptr);
    std::remove(p.c_str());
    std::remove(out.c_str());

    EXPECT_EQ(readtable(&t, "/nonexistent/file", ";"), 1);
    readtable_free(&t);
    // A folder opens but cannot be read.
    std::string said;
    core_set_message_sink(collect, &said);
    EXPECT_EQ(readtable(&t, testing::TempDir().c_str(), ";"), 1);
    core_set_message_sink(nullptr, nullptr);
    EXPECT_EQ(said, std::string("cannot read input file ") + testing::TempDir() + "\n");
    readtable_free(&t);
}

TEST(TextTable, BlankDelimitersTrimAndSqueeze)
{
    std::string p = write_temp("blanks", "   one  two   three\nx # cut here\n");
    TextTable* t = nullptr;
    // Three blanks as the delimiters also drop leading blanks and reduce runs to one before the
    // line is split.
    ASSERT_EQ(readtable(&t, p.c_str(), "   "), 0);
    EXPECT_EQ(fields(t, 0), "[one] [two] [three]");
    readtable_free(&t);
    // The line is cut at the mark, but the blank in front of it stays, as ";" brings no trimming.
    ASSERT_EQ(readtable_cut(&t, p.c_str(), "#", ";"), 0);
    EXPECT_STREQ(t->rows[1].text, "x ");
    readtable_free(&t);
    std::remove(p.c_str());
}

TEST(TextTable, LinesEndAtLfCrOrCrLf)
{
    // Every line end, mixed; the last line needs none; trailing blanks in
    // front of a line end stay with the three-blank delimiters, as before.
    struct Case {
        const char* text;
        int rows;
    };
    // The texts differ in how the last line ends. "\r\n" is one line end, but "\n\r" is two, so
    // the last case has a fifth, empty row.
    for (const Case& c : {Case{"a;b\r\nc;d\re;f\n;g", 4}, Case{"a;b\r\nc;d\re;f\n;g\r\n", 4},
                          Case{"a;b\r\nc;d\re;f\n;g\r", 4}, Case{"a;b\r\nc;d\re;f\n;g\n\r", 5}}) {
        SCOPED_TRACE(c.text);
        std::string p = write_temp("ends", c.text);
        TextTable* t = nullptr;
        ASSERT_EQ(readtable(&t, p.c_str(), ";"), 0);
        ASSERT_EQ(t->count, c.rows);
        EXPECT_EQ(fields(t, 0), "[a];[b]");
        EXPECT_EQ(fields(t, 1), "[c];[d]");
        EXPECT_EQ(fields(t, 2), "[e];[f]");
        // The line starts with its delimiter, so an empty field comes first.
        EXPECT_EQ(fields(t, 3), "[];[g]");
        if (c.rows == 5) {
            EXPECT_EQ(t->rows[4].count, 0);  // a blank last line
        }
        readtable_free(&t);
        std::remove(p.c_str());
    }
    std::string p = write_temp("blank_end", " x  y \r\n z \r");
    TextTable* t = nullptr;
    ASSERT_EQ(readtable(&t, p.c_str(), "   "), 0);
    ASSERT_EQ(t->count, 2);
    // The leading blank goes and the two between x and y become one; the blank before the line end
    // remains.
    EXPECT_STREQ(t->rows[0].text, "x y ");
    EXPECT_STREQ(t->rows[1].text, "z ");
    readtable_free(&t);
    std::remove(p.c_str());
}

TEST(TextTable, LinesLongerThanTheLimitAreRefusedBeforeSplitting)
{
    // 10238 characters make a line; one more is refused with the rows read
    // before it kept for readtable_free.
    const std::string longest(static_cast<size_t>(kTableLineMax), ';');
    // Each ';' closes one empty field, so the row has as many fields as characters. The "\r\n"
    // does not count towards the limit.
    std::string p = write_temp("longest", "a;b\n" + longest + "\r\n");
    TextTable* t = nullptr;
    ASSERT_EQ(readtable(&t, p.c_str(), ";"), 0);
    ASSERT_EQ(t->count, 2);
    EXPECT_EQ(t->rows[1].count, kTableLineMax);
    readtable_free(&t);
    std::remove(p.c_str());

    // The first text is a single character too long, the second far beyond the limit, and neither
    // long line has a line end.
    for (const std::string& text : {"a;b\n" + longest + ";", "a;b\n" + std::string(10000000, ';')}) {
        p = write_temp("too_long", text);
        std::string said;
        core_set_message_sink(collect, &said);
        EXPECT_EQ(readtable(&t, p.c_str(), ";"), kTableLineTooLong);
        core_set_message_sink(nullptr, nullptr);
        EXPECT_NE(said.find("line 2 of"), std::string::npos) << said;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->count, 1);
        readtable_free(&t);
        std::remove(p.c_str());
    }
}

TEST(TextTable, EditingRowsAndColumns)
{
    std::string p = write_temp("edit", "a\nb\n");
    TextTable* t = nullptr;
    ASSERT_EQ(readtable(&t, p.c_str(), ";"), 0);
    EXPECT_EQ(delete_line(t, 2), 1); // no such line; nothing changes
    EXPECT_EQ(delete_line(t, -1), 1);
    // An insertion may go at most directly behind the last row, which is index 2 here.
    EXPECT_EQ(insert_line(t, 3), 1); // a gap
    ASSERT_EQ(insert_line(t, 2), 0); // appends an empty row
    EXPECT_EQ(t->count, 3);
    EXPECT_EQ(insert_column(t, 2, 1, "x", nullptr), 1); // leaves a gap
    ASSERT_EQ(insert_column(t, 2, 0, "x", ";"), 0);
    // An existing column is refused rather than moved to the right.
    EXPECT_EQ(insert_column(t, 2, 0, "y", nullptr), 1); // exists
    EXPECT_EQ(fields(t, 2), "[x];");
    ASSERT_EQ(delete_line(t, 0), 0);
    EXPECT_EQ(fields(t, 0), "[b]");
    // Each new row goes in at index 1 and pushes the "x" row one further, from 1 to 251.
    for (int i = 0; i < 250; ++i) // grows past several blocks of 100 rows
        ASSERT_EQ(insert_line(t, 1), 0);
    EXPECT_EQ(t->count, 252);
    EXPECT_EQ(fields(t, 251), "[x];");
    readtable_free(&t);
    std::remove(p.c_str());
}

TEST(TextTable, SortsByColumnAsNumbersOrText)
{
    std::string p = write_temp("sort", "x1F\n3\n20\n");
    TextTable* t = nullptr;
    ASSERT_EQ(readtable(&t, p.c_str(), ";"), 0);
    // The third argument 0 compares as numbers, with x1F read as hexadecimal 31, so the order is
    // 3, 20, 31. With 1 and direction -1 below, text order puts 'x' before '3' before '2'.
    ASSERT_EQ(table_sort_by_column(t, 0, 0, 1), 0);
    EXPECT_EQ(fields(t, 0) + fields(t, 1) + fields(t, 2), "[3][20][x1F]");
    ASSERT_EQ(table_sort_by_column(t, 0, 1, -1), 0);
    EXPECT_EQ(fields(t, 0) + fields(t, 1) + fields(t, 2), "[x1F][3][20]");
    ASSERT_EQ(table_sort(t), 0);
    EXPECT_EQ(fields(t, 0), "[20]");
    // Name tables need at least three fields in every row: a status, no exit.
    EXPECT_EQ(table_sort_names(t->rows, t->count), 2);
    readtable_free(&t);
    EXPECT_EQ(table_sort(nullptr), 1);
    std::remove(p.c_str());
}

TEST(TextTable, StringHelpers)
{
    char s[] = "  a  b\tc  ";
    str_remove_tabs(s);
    // The tab vanishes without a blank in its place, so b and c join.
    EXPECT_STREQ(s, "  a  bc  ");
    str_squeeze_blanks(s);
    EXPECT_STREQ(s, " a bc ");
    str_trim_left(s);
    str_trim_right(s);
    EXPECT_STREQ(s, "a bc");

    char text[] = "ab,cd";
    char* cur = text;
    // Starts as a value that is no delimiter here, so the checks show that the call stored one.
    char d = 'z';
    // Each token is a separate block the caller frees, and cur moves on past the delimiter. The
    // last token reports delimiter 0, and the call after it gives null.
    char* tok = str_next_token(&cur, ",", &d);
    EXPECT_STREQ(tok, "ab");
    EXPECT_EQ(d, ',');
    std::free(tok);
    tok = str_next_token(&cur, ",", &d);
    EXPECT_STREQ(tok, "cd");
    EXPECT_EQ(d, 0);
    std::free(tok);
    EXPECT_EQ(str_next_token(&cur, ",", &d), nullptr);
}
