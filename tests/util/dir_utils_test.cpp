// Directory trees: suffix matching, copies and removals that stay inside
// their roots, listings; and the whole-file read, blank-padded fields and
// the feature names of the core's small routines.
#include "util/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a path under gtest's temporary folder with the process id in it, so test processes
// running side by side do not share files. Anything left at that path is removed first; the result
// is ignored because a missing path makes duRemoveTree return non-zero. Nothing is created here:
// callers run mkdir themselves, or pass the path to duDirCopy, which refuses a target that already
// exists.
std::string temp_dir(const std::string& name)
{
    const std::string d = testing::TempDir() + "du_" + std::to_string(::getpid()) + "_" + name;
    duRemoveTree(d.c_str(), 1);
    return d;
}

// ASSERT_NE needs a void function and leaves only this helper, so a calling test runs on after a
// failed open. Binary mode keeps the bytes exactly as given.
void write_text(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A file that cannot be opened reads as an empty string, just like an empty file. Tests that must
// tell the two apart use exists().
std::string read_text(const std::string& path)
{
    std::string s;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// lstat looks at the entry itself, so a symbolic link counts as existing even when its target is
// gone. A false result therefore means that no link was left under that name either.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A tree: a.glif, b.PLIST, noext, sub/c.glif, sub/deeper/d.txt.
void make_tree(const std::string& root)
{
    // mkdir creates one level at a time, so each parent comes before its child.
    ASSERT_EQ(::mkdir(root.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((root + "/sub").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((root + "/sub/deeper").c_str(), 0777), 0);
    write_text(root + "/a.glif", "a");
    write_text(root + "/b.PLIST", std::string(16384, 'b'));  // exactly one read
    write_text(root + "/noext", "n");
    write_text(root + "/sub/c.glif", "c");
    // With the read size implied by b.PLIST, 40000 bytes take two full reads of 16384 and a last
    // one of 7232, so the copy loop has to handle a short final block.
    write_text(root + "/sub/deeper/d.txt", std::string(40000, 'd'));
}

// Returns the names sorted, because a directory is read in no fixed order. An empty suffix match
// and a failed listing both give an empty vector, but the failure is also recorded by the EXPECT.
std::vector<std::string> listing(const std::string& dir, const char* suffixes)
{
    SteMember names{0, nullptr};
    EXPECT_EQ(duListDir(dir.c_str(), suffixes, &names), 0);
    std::vector<std::string> v;
    for (uint64_t i = 0; i < names.count; ++i)
        v.push_back(static_cast<char**>(names.data)[i]);
    // ste_strptr_info describes the name list through view, and ste_free releases it through that
    // description. The strings were copied into v before this point, so nothing reads the list
    // afterwards.
    SteArray view;
    ste_strptr_info(&names, 0, &view, 0);
    ste_free(&view, STE_WHOLE);
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// The table fixes the matching rules. Case is ignored, suffixes are separated by blanks, and an
// empty item, from a trailing or doubled blank, stands for names without a dot: "noext" matches
// "glif " but "a.b" does not. A null list accepts "any.thing", yet an empty or null name is still
// refused.
TEST(DirUtils, NameMatches)
{
    struct Case {
        const char* name;
        const char* list;
        int match;
    } cases[] = {
        {"contents.GLIF", "glif plist", 1}, {"x.plist", "glif plist", 1},
        {"x.txt", "glif plist", 0},         {"noext", "glif ", 1},
        {"a.b", "glif ", 0},                {"noext", "glif  plist", 1},
        {"glif", "glif", 1},                {"lif", "glif", 0},
        {"", nullptr, 0},                   {nullptr, "glif", 0},
        {"any.thing", nullptr, 1},          {"any", "", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(duNameMatches(c.name, c.list), c.match)
            << (c.name ? c.name : "null") << " / " << (c.list ? c.list : "null");
}

TEST(DirUtils, CopyListRemove)
{
    const std::string src = temp_dir("src"), dst = temp_dir("dst");
    make_tree(src);
    const std::string log = temp_dir("trace.log");
    // The log is opened just before the copy, so that the trace covers it, and closed before the
    // file is read, so that buffered lines have reached it. Closing a second time is harmless and
    // also returns 0.
    ASSERT_NE(duLogOpen(log.c_str()), nullptr);
    ASSERT_EQ(duDirCopy(src.c_str(), dst.c_str()), 0);
    EXPECT_EQ(duLogClose(), 0);
    EXPECT_EQ(duLogClose(), 0);
    const std::string trace = read_text(log);
    // Single lines are searched for instead of comparing the whole trace, since the order of
    // entries follows the directory.
    EXPECT_NE(trace.find("make directory \"" + dst + "\"\n"), std::string::npos);
    EXPECT_NE(trace.find("duFileCopy( \"" + src + "/a.glif\" -> \"" + dst + "/a.glif\" )\n"),
              std::string::npos);
    EXPECT_NE(trace.find("duDirCopy( \"" + src + "/sub\" -> \"" + dst + "/sub\" )\n"),
              std::string::npos);
    EXPECT_EQ(read_text(dst + "/b.PLIST"), std::string(16384, 'b'));
    EXPECT_EQ(read_text(dst + "/sub/deeper/d.txt"), std::string(40000, 'd'));
    EXPECT_EQ(listing(dst, "glif plist"), (std::vector<std::string>{"a.glif", "b.PLIST"}));
    // The trailing blank in the list admits names without a dot, which brings in the folder "sub"
    // as well as "noext". The entries "." and ".." stay out here and appear only in the unfiltered
    // listing below.
    EXPECT_EQ(listing(dst, "glif "), (std::vector<std::string>{"a.glif", "noext", "sub"}));
    EXPECT_EQ(listing(dst, nullptr),
              (std::vector<std::string>{".", "..", "a.glif", "b.PLIST", "noext", "sub"}));
    // The same filter feeds a StrSidTable: a matching name gets an identifier, while a name
    // filtered out is unknown to the table.
    StrSidTable* ids = StrSidNew();
    EXPECT_EQ(duListDirIds(dst.c_str(), "glif", ids), 0);
    EXPECT_NE(StrSidFind(ids, "a.glif"), kStrSidNone);
    EXPECT_EQ(StrSidFind(ids, "noext"), kStrSidNone);
    StrSidFree(&ids);
    SteMember none{0, nullptr};
    EXPECT_EQ(duListDir((dst + "/missing").c_str(), nullptr, &none), 1);
    // The missing folder is reported even though no table is given.
    EXPECT_EQ(duListDirIds((dst + "/missing").c_str(), nullptr, nullptr), 1);

    // Into an existing folder: refused at the make-directory step.
    EXPECT_EQ(duDirCopy(src.c_str(), dst.c_str()), EEXIST);
    // The same string: nothing done. A target inside the source: refused.
    EXPECT_EQ(duDirCopy(src.c_str(), src.c_str()), 0);
    EXPECT_EQ(duDirCopy(src.c_str(), (src + "/sub/copy").c_str()), kDuTargetInsideSource);
    // This path names the source folder itself but is spelled differently, so it does not count as
    // the same string and is refused like a target below the source.
    EXPECT_EQ(duDirCopy(src.c_str(), (src + "/./").c_str()), kDuTargetInsideSource);
    // The refusal comes before anything is created.
    EXPECT_FALSE(exists(src + "/sub/copy"));
    EXPECT_EQ(duDirCopy((src + "/missing").c_str(), (dst + "2").c_str()), 1);

    // Without the flag only the emptied folder stays.
    EXPECT_EQ(duRemoveTree(dst.c_str(), 0), 0);
    EXPECT_TRUE(exists(dst));
    EXPECT_EQ(listing(dst, nullptr), (std::vector<std::string>{".", ".."}));
    EXPECT_EQ(duRemoveTree(dst.c_str(), 1), 0);
    EXPECT_FALSE(exists(dst));
    // Removing a tree that is already gone is reported as a failure.
    EXPECT_NE(duRemoveTree(dst.c_str(), 1), 0);
    duRemoveTree(src.c_str(), 1);
    std::remove(log.c_str());
}

// The tree holds three links: to a folder outside, to a file outside and back to the tree itself.
// Copying takes the content behind the file link and leaves out both folder links; removal deletes
// the links and not what they point to.
TEST(DirUtils, LinksAreNotFollowedOutOfTheTree)
{
    const std::string outside = temp_dir("outside"), tree = temp_dir("tree"),
                      copy = temp_dir("copy");
    ASSERT_EQ(::mkdir(outside.c_str(), 0777), 0);
    write_text(outside + "/keep.txt", "keep");
    ASSERT_EQ(::mkdir(tree.c_str(), 0777), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "/dirlink").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/keep.txt").c_str(), (tree + "/filelink").c_str()), 0);
    // A copy that descended through this link would enter the same tree again and again.
    ASSERT_EQ(::symlink(tree.c_str(), (tree + "/loop").c_str()), 0);
    ASSERT_EQ(duDirCopy(tree.c_str(), copy.c_str()), 0);
    EXPECT_EQ(read_text(copy + "/filelink"), "keep");  // copied as a file
    EXPECT_FALSE(exists(copy + "/dirlink"));
    EXPECT_FALSE(exists(copy + "/loop"));
    EXPECT_EQ(duRemoveTree(tree.c_str(), 1), 0);
    EXPECT_FALSE(exists(tree));
    // The file behind both outside links must survive the removal of the tree.
    EXPECT_EQ(read_text(outside + "/keep.txt"), "keep");
    duRemoveTree(copy.c_str(), 1);
    duRemoveTree(outside.c_str(), 1);
}

// Failures come back as errno values. A missing source and a missing target folder both give
// ENOENT, so the code alone does not tell which side failed.
TEST(DirUtils, FileCopyErrors)
{
    const std::string dir = temp_dir("fc");
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    write_text(dir + "/a", "abc");
    EXPECT_EQ(duFileCopy((dir + "/missing").c_str(), (dir + "/b").c_str()), ENOENT);
    EXPECT_EQ(duFileCopy((dir + "/a").c_str(), (dir + "/no/b").c_str()), ENOENT);
    EXPECT_EQ(duFileCopy((dir + "/a").c_str(), (dir + "/b").c_str()), 0);
    EXPECT_EQ(read_text(dir + "/b"), "abc");
    // An empty source has no bytes to write, but the target must still be created. read_text could
    // not show that, hence the exists() check.
    write_text(dir + "/empty", "");
    EXPECT_EQ(duFileCopy((dir + "/empty").c_str(), (dir + "/c").c_str()), 0);
    EXPECT_TRUE(exists(dir + "/c"));
    duRemoveTree(dir.c_str(), 1);
}

TEST(CoreStrings, WholeFileFieldsAndNames)
{
    const std::string dir = temp_dir("wf");
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    write_text(dir + "/empty", "");
    write_text(dir + "/data", std::string(10000, 'q'));
    char* buffer = nullptr;
    // Starting size and status at -1 shows that the call really stores its zeros.
    int64_t size = -1;
    int status = -1;
    EXPECT_EQ(read_whole_file((dir + "/empty").c_str(), &buffer, &size, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(size, 0);
    // An empty file still yields an allocated buffer, which the caller has to free like any other.
    ASSERT_NE(buffer, nullptr);
    std::free(buffer);
    EXPECT_EQ(read_whole_file((dir + "/data").c_str(), &buffer, &size, &status), 0);
    EXPECT_EQ(size, 10000);
    EXPECT_EQ(std::string(buffer, 10000), std::string(10000, 'q'));
    buffer[10099] = 0;  // the 100 extra bytes belong to the caller
    std::free(buffer);
    std::string messages;
    // The sink gets the pointer registered with it as its first argument, here the string that
    // collects the text. A lambda without captures is needed, as it converts to a plain function
    // pointer.
    core_set_message_sink([](void* m, const char* t) { *static_cast<std::string*>(m) += t; },
                          &messages);
    EXPECT_EQ(read_whole_file((dir + "/missing").c_str(), &buffer, &size, &status), 1);
    EXPECT_EQ(status, 1);
    // The pointer still held the address freed above, so the call itself must have set it to null.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(messages, ">>> ERROR: Cannot open " + dir + "/missing\n");
    messages.clear();
    // Opening a folder for reading works on Linux and the read then fails, so this case gives 9
    // and not the 1 of a failed open.
    EXPECT_EQ(read_whole_file(dir.c_str(), &buffer, &size, &status), 9);  // a folder
    EXPECT_NE(messages.find(">>> ERROR: read error on key file\n"), std::string::npos);
    // The sink is removed while messages still exists; a later message would otherwise write to a
    // dead string.
    core_set_message_sink(nullptr, nullptr);
    duRemoveTree(dir.c_str(), 1);

    char field[6];
    // The field has no terminator: it is filled with blanks up to its length, or cut there. The
    // checks therefore build their strings with an explicit length of 6.
    cstr_to_fstr("ab", field, 6);
    EXPECT_EQ(std::string(field, 6), "ab    ");
    cstr_to_fstr("abcdefgh", field, 6);
    EXPECT_EQ(std::string(field, 6), "abcdef");
    cstr_to_fstr("", field, 6);
    char* back = fstr_to_cstr(field, 6);
    EXPECT_STREQ(back, "");
    std::free(back);

    // Tags must match exactly, including case, so "KERN" finds nothing. The stylistic sets share
    // one text stored under "ss01", and "ss02" has none of its own. Unknown and null tags get the
    // same fallback text.
    EXPECT_STREQ(feature_friendly_name("ss01"), "to 'ss20' Stylistic Set 1 to 20");
    EXPECT_STREQ(feature_friendly_name("ss02"), "no_friendly_name_available");
    EXPECT_STREQ(feature_friendly_name("aalt"), "Access All Alternates");
    EXPECT_STREQ(feature_friendly_name("ccmp"), "Glyph Composition / Decomposition");
    EXPECT_STREQ(feature_friendly_name("falt"), "Final Glyph on Line Alternates");
    EXPECT_STREQ(feature_friendly_name("fin2"), "Terminal Forms #2");
    EXPECT_STREQ(feature_friendly_name("mset"), "Mark Positioning via Substitution");
    EXPECT_STREQ(feature_friendly_name("size"), "Optical size");
    EXPECT_STREQ(feature_friendly_name("zero"), "Slashed Zero");
    EXPECT_STREQ(feature_friendly_name("KERN"), "no_friendly_name_available");
    EXPECT_STREQ(feature_friendly_name("cv01"), "no_friendly_name_available");
    EXPECT_STREQ(feature_friendly_name(nullptr), "no_friendly_name_available");

    auto* block = static_cast<unsigned char*>(calloc_bytes(64));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(block, block + 64, 0), 64);
    std::free(block);

    int16_t kinds[4] = {1, 2, 3, 4};
    int32_t a[3] = {1, 1, 1}, b[3] = {2, 2, 2}, c[3] = {3, 3, 3}, n1 = 5, n2 = 6;
    // The first count, 3, covers kinds, and the second, 2, covers a, b and c. The elements just
    // past those counts, kinds[3], a[2] and c[2], must keep their values, while both counters are
    // set to zero.
    clear_part_arrays(kinds, 3, a, b, c, 2, &n1, &n2);
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 0);
    EXPECT_EQ(kinds[2], 0);
    EXPECT_EQ(kinds[3], 4);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 1);
    EXPECT_EQ(c[2], 3);
}
