/*
 * Builds a Unihan database in memory, either from the binary image or line by line from text
 * files, and turns it back into the binary image or into a key and value list for one code point.
 * The binary path goes through a bounds-checked cursor that fills one record at a time, while the
 * text path adds single fields and grows the arrays as needed. The keyword table ties the two
 * together: the image stores positions in it, memory holds the tag names. A database owns
 * separately allocated copies of its strings, so input buffers can be released once reading ends,
 * and the counts always cover just the entries that may be freed.
 */
#include "formats/unihan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "util/util.h"

namespace {

// The position of a name is its keyword number in the binary file: 1 is kAccountingNumeric, 14
// kDefinition, 90 kZVariant. Inserting, removing or reordering names would change the meaning of
// files already written. Entry 0 only fills the place of the number that stands for no keyword.
const char* const kKeywords[kUnihanKeywordCount] = {
    "UnknownKeyword", "kAccountingNumeric", "kBigFive", "kCangjie", "kCantonese", "kCCCII",
    "kCheungBauer", "kCheungBauerIndex", "kCihaiT", "kCNS1986", "kCNS1992",
    "kCompatibilityVariant", "kCowles", "kDaeJaweon", "kDefinition", "kEACC", "kFenn",
    "kFennIndex", "kFourCornerCode", "kFrequency", "kGB0", "kGB1", "kGB3", "kGB5", "kGB7", "kGB8",
    "kGradeLevel", "kGSR", "kHangul", "kHanYu", "kHanyuPinlu", "kHanyuPinyin", "kHDZRadBreak",
    "kHKGlyph", "kHKSCS", "kIBMJapan", "kIICore", "kIRGDaeJaweon", "kIRGDaiKanwaZiten",
    "kIRG_GSource", "kIRGHanyuDaZidian", "kIRG_HSource", "kIRG_JSource", "kIRGKangXi",
    "kIRG_KPSource", "kIRG_KSource", "kIRG_MSource", "kIRG_TSource", "kIRG_USource",
    "kIRG_VSource", "kJapaneseKun", "kJapaneseOn", "kJis0", "kJIS0213", "kJis1", "kKangXi",
    "kKarlgren", "kKorean", "kKPS0", "kKPS1", "kKSC0", "kKSC1", "kLau", "kMainlandTelegraph",
    "kMandarin", "kMatthews", "kMeyerWempe", "kMorohashi", "kNelson", "kOtherNumeric",
    "kPhonetic", "kPrimaryNumeric", "kPseudoGB1", "kRSAdobe_Japan1_6", "kRSJapanese",
    "kRSKangXi", "kRSKanWa", "kRSKorean", "kRSUnicode", "kSBGY", "kSemanticVariant",
    "kSimplifiedVariant", "kSpecializedSemanticVariant", "kTaiwanTelegraph", "kTang",
    "kTotalStrokes", "kTraditionalVariant", "kVietnamese", "kXerox", "kXHC1983", "kZVariant",
};

// Copies n bytes and adds the terminator, so s itself needs none; the values in the binary image
// have none. The caller frees the result, which is null when memory runs out.
char* copyText(const char* s, size_t n)
{
    char* out = static_cast<char*>(std::malloc(n + 1));
    if (!out)
        return nullptr;
    if (n)
        std::memcpy(out, s, n);
    out[n] = '\0';
    return out;
}

// A reader that never reads past the end of its data.
struct Cursor {
    const unsigned char* data;
    size_t size;
    size_t pos;

    // Cannot wrap around, because pos starts at 0 and is moved only after a check that enough
    // bytes are left.
    size_t left() const { return size - pos; }
    // Reads big-endian: the bytes 00 00 4E 00 give 0x4E00. When fewer than four bytes are left,
    // neither the position nor *v changes.
    bool u32(uint32_t* v)
    {
        if (left() < 4)
            return false;
        const unsigned char* p = data + pos;
        *v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        pos += 4;
        return true;
    }
    // The cast to int16_t keeps the sign, so FF FF gives -1 and the callers can refuse negative
    // counts and lengths.
    bool i16(int* v)
    {
        if (left() < 2)
            return false;
        const unsigned char* p = data + pos;
        *v = static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1]));
        pos += 2;
        return true;
    }
};

// Walks count entries, so count must not exceed the filled part of tags. The fields are reset
// afterwards, which makes a second call harmless.
void freeChar(UnihanChar* c)
{
    for (uint32_t k = 0; k < c->count; ++k) {
        std::free(c->tags[k].tag);
        std::free(c->tags[k].value);
    }
    std::free(c->tags);
    c->tags = nullptr;
    c->count = 0;
}

// Returns false so that a reader can report the short data and fail in one statement.
bool cutShort(const Cursor& in, const char* name)
{
    core_message("Error: Unihan data ends early at offset %zu in: %s\n", in.pos, name);
    return false;
}

// Reads one code point record into c (which the caller frees also on failure).
bool readChar(Cursor& in, UnihanChar* c, const char* name)
{
    int m = 0;
    if (!in.u32(&c->code) || !in.i16(&m))
        return cutShort(in, name);
    if (m < 0) {
        // The count has already been consumed, so pos - 2 is the offset where it starts.
        core_message("Error: bad number of fields %d at offset %zu in: %s\n", m, in.pos - 2, name);
        return false;
    }
    // Every field takes at least four bytes.
    if (size_t(m) * 4 > in.left())
        return cutShort(in, name);
    // At least one element is requested because calloc may return null for a size of 0, and null
    // has to mean that memory ran out. Count is still 0 here and rises with each field, so a
    // failure halfway frees only what was filled.
    c->tags = static_cast<UnihanTag*>(std::calloc(m ? size_t(m) : 1, sizeof(UnihanTag)));
    if (!c->tags) {
        core_message("Error: no memory for the Unihan data of: %s\n", name);
        return false;
    }
    for (int k = 0; k < m; ++k) {
        int keyword = 0, length = 0;
        if (!in.i16(&keyword) || !in.i16(&length))
            return cutShort(in, name);
        const char* tag = unihan_keyword_name(keyword);
        // Number 0 does have a name in the table, so testing the name alone would let it through.
        if (keyword < 1 || !tag) {
            core_message("bad keyword, exiting.\n");
            return false;
        }
        if (length < 0) {
            core_message("Error: bad value length %d at offset %zu in: %s\n", length, in.pos - 2,
                         name);
            return false;
        }
        // This must come before the copy, which reads length bytes straight from the data.
        if (size_t(length) > in.left())
            return cutShort(in, name);
        UnihanTag& t = c->tags[c->count];
        t.tag = copyText(tag, std::strlen(tag));
        t.value = copyText(reinterpret_cast<const char*>(in.data + in.pos), size_t(length));
        // Counted before the null test so that freeChar also releases the one copy that may have
        // succeeded.
        ++c->count;
        if (!t.tag || !t.value) {
            core_message("Error: no memory for the Unihan data of: %s\n", name);
            return false;
        }
        in.pos += size_t(length);
    }
    return true;
}

} // namespace

// Gives 0 for a null or unknown tag and also for the table's own entry 0, so callers need only
// test for a positive number. The case of letters matters.
int unihan_keyword_number(const char* tag)
{
    if (!tag)
        return 0;
    for (int i = 0; i < kUnihanKeywordCount; ++i)
        if (std::strcmp(kKeywords[i], tag) == 0)
            return i;
    return 0;
}

// The result points into the static table and must not be freed; readChar makes its own copy.
// Number 0 gives the name of entry 0, not null.
const char* unihan_keyword_name(int number)
{
    return number >= 0 && number < kUnihanKeywordCount ? kKeywords[number] : nullptr;
}

UnihanDb* unihan_read_buffer(const unsigned char* data, size_t size, const char* name)
{
    if (!name)
        name = "";
    // Null data counts as empty, so the first read fails with the message about short data.
    Cursor in{data, data ? size : 0, 0};
    uint32_t magic = 0, version = 0, n = 0;
    if (!in.u32(&magic)) {
        cutShort(in, name);
        return nullptr;
    }
    if (magic != kUnihanMagic) {
        core_message("Error: bad magic number %x expected %x in: %s\n", magic, kUnihanMagic, name);
        return nullptr;
    }
    if (!in.u32(&version)) {
        cutShort(in, name);
        return nullptr;
    }
    if (version != 1) {
        core_message("Error: bad version number %d , %d expected: %s\n", int(version), 1, name);
        return nullptr;
    }
    if (!in.u32(&n)) {
        cutShort(in, name);
        return nullptr;
    }
    // Every record takes at least six bytes.
    if (n > in.left() / 6) {
        core_message("Error: bad number of code points %u in: %s\n", n, name);
        return nullptr;
    }
    auto* db = static_cast<UnihanDb*>(std::calloc(1, sizeof(UnihanDb)));
    // The check above bounds this allocation by the size of the data: with 30 bytes left, n can be
    // at most 5.
    if (db && n)
        db->chars = static_cast<UnihanChar*>(std::calloc(n, sizeof(UnihanChar)));
    if (!db || (n && !db->chars)) {
        // If only the character array failed, db is still held here; if db itself failed, free of
        // null does nothing.
        std::free(db);
        core_message("Error: no memory for the Unihan data of: %s\n", name);
        return nullptr;
    }
    for (uint32_t i = 0; i < n; ++i) {
        UnihanChar* c = &db->chars[i];
        // The record is counted before it is read, so unihan_free also releases a partly read one.
        // The zeros from calloc make that valid even when the read stops before tags is allocated.
        db->count = i + 1;
        if (!readChar(in, c, name)) {
            unihan_free(db);
            return nullptr;
        }
    }
    return db;
}

UnihanDb* readbinary(const char* path)
{
    char* buffer = nullptr;
    int64_t size = 0;
    int status = 0;
    if (!path || read_whole_file(path, &buffer, &size, &status) != 0 || !buffer) {
        core_message("<readbinary> Error: cannot read from file: %s\n", path ? path : "");
        return nullptr;
    }
    UnihanDb* db = unihan_read_buffer(reinterpret_cast<const unsigned char*>(buffer),
                                      static_cast<size_t>(size), path);
    // The database holds copies of its strings, so the file buffer is no longer needed, whether or
    // not reading succeeded.
    std::free(buffer);
    return db;
}

// Tag names are not compared with the keyword table here; an unknown one is refused only when
// binarize looks up its number.
int unihan_add_tag(UnihanDb* db, uint32_t code, const char* tag, const char* value)
{
    if (!db || !tag || !value)
        return 1;
    UnihanChar* c = nullptr;
    // Stops at the first entry with this code. The search is linear, so adding many new code
    // points costs more as the database grows.
    for (uint32_t i = 0; i < db->count && !c; ++i)
        if (db->chars[i].code == code)
            c = &db->chars[i];
    if (!c) {
        // The result goes into a separate pointer first, because the old array stays valid and
        // owned by db when realloc fails. A successful call may move the array, so pointers to its
        // elements taken earlier no longer hold.
        auto* grown = static_cast<UnihanChar*>(
            std::realloc(db->chars, (size_t(db->count) + 1) * sizeof(UnihanChar)));
        if (!grown)
            return 1;
        db->chars = grown;
        c = &db->chars[db->count++];
        *c = UnihanChar{code, 0, nullptr};
    }
    for (uint32_t k = 0; k < c->count; ++k)
        if (std::strcmp(c->tags[k].tag, tag) == 0) {
            core_message("Tag already exists !!!!!!\n");
            return 1;
        }
    auto* tags = static_cast<UnihanTag*>(
        std::realloc(c->tags, (size_t(c->count) + 1) * sizeof(UnihanTag)));
    if (!tags)
        return 1;
    c->tags = tags;
    // Both copies are made before either is checked; freeing both on failure is fine because free
    // ignores null.
    UnihanTag t{copyText(tag, std::strlen(tag)), copyText(value, std::strlen(value))};
    if (!t.tag || !t.value) {
        std::free(t.tag);
        std::free(t.value);
        return 1;
    }
    // The count rises only once the field is complete, so a failed copy leaves just an unused slot
    // at the end of the array.
    c->tags[c->count++] = t;
    return 0;
}

int unihan_read_text(const char* path, UnihanDb* db)
{
    if (!db) {
        core_message("<unihan_read_text> got null pointer for unihan!\n");
        return 1;
    }
    core_message("Processing %s....\n", path ? path : "");
    core_message("readtable\n");
    TextTable* table = nullptr;
    if (!path || readtable(&table, path, "\t") != 0) {
        readtable_free(&table);
        core_message("Error during read %s.txt.\n", path ? path : "");
        return 1;
    }
    core_message("readtable done, del leading\n");
    readtable_trim(table);
    core_message("delleading done, inserting...\n");
    int rc = 0;
    for (int32_t i = 0; i < table->count && rc == 0; ++i) {
        const TextTableRow& row = table->rows[i];
        // Skips empty lines and comment lines before the columns are counted, as they would
        // otherwise be refused for having fewer than three.
        if (row.count == 0 || (row.count == 1 && !row.fields[0].text[0]) ||
            row.fields[0].text[0] == '#')
            continue;
        const char* line = row.text ? row.text : "";
        if (row.count < 3) {
            core_message("Unexpected line with less than 3 cols %d: %s\n", int(i), line);
            rc = 1;
        } else if (row.count > 3) {
            core_message("Unexpected line with more than 3 cols %d: %s\n", int(i), line);
            rc = 1;
        } else if (std::strncmp(row.fields[0].text, "U+", 2) != 0) {
            core_message("Unexpected line starting without U+ %d: %s\n", int(i), line);
            rc = 1;
        } else {
            // Parsing starts after the two characters "U+" and is hexadecimal: "U+4E00" gives
            // 0x4E00, which is 19968.
            const uint32_t code =
                static_cast<uint32_t>(std::strtoul(row.fields[0].text + 2, nullptr, 16));
            // The result is not used: a line that repeats a tag of its code point leaves the first
            // value in place and reading goes on.
            unihan_add_tag(db, code, row.fields[1].text, row.fields[2].text);
        }
    }
    if (rc == 0)
        core_message("delleading done, inserting...\n");
    readtable_free(&table);
    return rc;
}

namespace {

// Most significant byte first, the order Cursor::u32 expects: 0x4E00 becomes 00 00 4E 00.
void put32(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// Only the low 16 bits are written, so the caller has to check the range first, as binarize does.
void put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

} // namespace

// The whole image is built before a file is opened, so a refused tag, count or value leaves an
// existing file at path untouched.
int binarize(const UnihanDb* db, const char* path)
{
    if (!db) {
        core_message("<binarize> got null pointer for unihan!\n");
        return 1;
    }
    // The image grows as it is written: no fixed buffer to run past.
    std::vector<unsigned char> image;
    put32(image, kUnihanMagic);
    put32(image, 1);
    put32(image, db->count);
    for (uint32_t i = 0; i < db->count; ++i) {
        const UnihanChar& c = db->chars[i];
        // The reader takes counts and lengths as signed 16-bit numbers: 32768 would be read back
        // as -32768 and refused.
        if (c.count > 32767) {
            core_message("Error: too many tags (%u) for code point %x\n", c.count, c.code);
            return 1;
        }
        put32(image, c.code);
        put16(image, c.count);
        for (uint32_t k = 0; k < c.count; ++k) {
            const int number = unihan_keyword_number(c.tags[k].tag);
            if (number <= 0) {
                core_message("Error: unknown keyword: %s\n", c.tags[k].tag);
                return 1;
            }
            const size_t length = std::strlen(c.tags[k].value);
            if (length > 32767) {
                core_message("Error: value of %s too long (%zu bytes) for code point %x\n",
                             c.tags[k].tag, length, c.code);
                return 1;
            }
            // Traces the fields of the first code point only, to keep the messages short.
            if (i == 0) {
                core_message("writing short numerical value %d\n", number);
                core_message("writing short len %d\n", int(length));
            }
            put16(image, uint32_t(number));
            put16(image, uint32_t(length));
            image.insert(image.end(), c.tags[k].value, c.tags[k].value + length);
        }
    }
    core_message("Length of binarized buffer %zu\n", image.size());
    if (!path) {
        core_message("Error: cannot open output file: %s\n", "");
        return 1;
    }
    std::string temp;
    std::FILE* f = fopen_beside(path, &temp);
    if (!f) {
        core_message("Error: cannot open output file: %s\n", path);
        return 1;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // The file is closed even after a failed write. The result of closing counts too, since
    // buffered bytes may reach the disk only then.
    const bool closed = std::fclose(f) == 0;
    // The rename comes last, so path is replaced only by a completely written file; on any failure
    // the temporary file is removed.
    if (!written || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        core_message("Error: cannot write to file: %s\n", path);
        return 1;
    }
    return 0;
}

// An absent code point gives an empty list, so null means only that there was no database or no
// memory for the list.
KeyValList* unihan_list(const UnihanDb* db, uint32_t code)
{
    if (!db) {
        core_message("<unihan_list> got null pointer for unihan!\n");
        return nullptr;
    }
    auto* list = static_cast<KeyValList*>(std::calloc(1, sizeof(KeyValList)));
    if (!list)
        return nullptr;
    keyval_list_init(list);
    for (uint32_t i = 0; i < db->count; ++i) {
        const UnihanChar& c = db->chars[i];
        if (c.code != code)
            continue;
        for (uint32_t k = 0; k < c.count; ++k)
            keyval_list_add(list, c.tags[k].tag, c.tags[k].value);
        // Ends at the first match; later entries with the same code, which a binary file may
        // contain, are not listed.
        return list;
    }
    // Looking up 0xFFFFFFFF gives the empty list without a message. The two decimal numbers are
    // the upper and lower 16 bits: 0x20001 prints (2,1).
    if (code != 0xFFFFFFFFu)
        core_message("Unicode not found: %x (%d,%d)\n", code, int(code >> 16), int(code & 0xFFFF));
    return list;
}

void unihan_list_free(KeyValList* list)
{
    keyval_list_free(list);
    // The list structure itself was allocated by unihan_list, so it has to be freed after its
    // contents.
    std::free(list);
}

// Works from the inside out: the strings and tag arrays are reached through chars, and chars
// through db.
void unihan_free(UnihanDb* db)
{
    if (!db)
        return;
    for (uint32_t i = 0; i < db->count; ++i)
        freeChar(&db->chars[i]);
    std::free(db->chars);
    std::free(db);
}
