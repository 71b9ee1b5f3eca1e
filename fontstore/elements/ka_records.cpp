// KA record files: the record coder and the file access routine rwskac.
#include "fontstore/elements/ka_records.h"

#include "fontstore/char_codes.h"
#include "fontstore/elements/ka_archive_path.h"
#include "fontstore/elements/ka_message.h"
#include "util/util.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Range {
    int32_t lo, hi;
    bool has(int64_t v) const { return v >= lo && v <= hi; }
};

struct KindRanges {
    Range key1, key2, klass, element;
};

const KindRanges* kind_ranges(int32_t kind)
{
    static const KindRanges kinds[3] = {
        {{1, 0x2FFFF}, {0, 0}, {0, 32767}, {1, 65535}},
        {{0, 32767}, {1, 65535}, {100, 9999}, {10001, 65000}},
        {{100, 9999}, {10001, 65000}, {10, 9999}, {10001, 65000}},
    };
    return kind >= 1 && kind <= 3 ? &kinds[kind - 1] : nullptr;
}

constexpr int32_t kMaxElements = 43;
constexpr int32_t kMaxValues = 254;  // values of one line, the inserted 0 included
constexpr int32_t kMaxWords = 256;   // words of one record when writing

bool fits_i16(int32_t v)
{
    return v >= -32768 && v <= 32767;
}

// Packs a value that must lie in r; false when it does not or cannot be packed.
bool pack_checked(int32_t v, const Range& r, int16_t* word)
{
    int32_t st = 0;
    if (!r.has(v))
        return false;
    pack_u16_word(v, word, &st);
    return st == 0;
}

} // namespace

void pack_u16_word(int32_t value, int16_t* word, int32_t* status)
{
    if (value < 0 || value > 65534) {
        *word = 0;
        *status = 1;
        return;
    }
    *word = static_cast<int16_t>(value > 32767 ? value - 65535 : value);
    *status = 0;
}

void unpack_u16_word(int16_t word, int32_t* value)
{
    *value = word < 0 ? word + 65535 : word;
}

void ka_record_convert(int32_t direction, int32_t kind, int16_t* words, int32_t* key1,
                       int32_t* key2, int32_t* values, int32_t* error)
{
    *error = 1;
    const KindRanges* r = kind_ranges(kind);
    if (!r || !words || !values)
        return;
    if (direction == 1) {
        const int32_t k1 = values[0], k2 = values[1], n = values[2];
        if (!r->key1.has(k1))
            return;
        int32_t st = 0;
        if (kind == 1) {
            pack_u16_word(k1 >> 16, &words[0], &st);
            if (st)
                return;
            *key1 = k1;
            if (!r->key2.has(k2))
                return;
            pack_u16_word(k1 & 0xFFFF, &words[1], &st);
            if (st)
                return;
        } else {
            if (!pack_checked(k1, r->key1, &words[0]))
                return;
            *key1 = k1;
            if (!pack_checked(k2, r->key2, &words[1]))
                return;
        }
        *key2 = k2;
        if (n < 1 || n > kMaxElements)
            return;
        words[2] = static_cast<int16_t>(n);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t* v = &values[3 + 4 * i];
            int16_t* w = &words[3 + 4 * i];
            if (!pack_checked(v[0], r->klass, &w[0]) || !pack_checked(v[1], r->element, &w[1]) ||
                !fits_i16(v[2]) || !fits_i16(v[3]))
                return;
            w[2] = static_cast<int16_t>(v[2]);
            w[3] = static_cast<int16_t>(v[3]);
        }
        *error = 0;
        return;
    }
    if (direction != 2)
        return;
    int32_t a = 0, b = 0;
    unpack_u16_word(words[0], &a);
    unpack_u16_word(words[1], &b);
    if (kind == 1) {
        const uint32_t font = static_cast<uint32_t>(a), ch = static_cast<uint32_t>(b);
        uint32_t key = 0;
        make_char_key(&font, &ch, &key);
        values[0] = static_cast<int32_t>(key);
        values[1] = 0;
    } else {
        values[0] = a;
        values[1] = b;
    }
    if (!r->key1.has(values[0]) || !r->key2.has(values[1]))
        return;
    const int32_t n = words[2];
    values[2] = n;
    if (n < 1 || n > kMaxElements)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const int16_t* w = &words[3 + 4 * i];
        int32_t* v = &values[3 + 4 * i];
        unpack_u16_word(w[0], &v[0]);
        unpack_u16_word(w[1], &v[1]);
        v[2] = w[2];
        v[3] = w[3];
        if (!r->klass.has(v[0]) || !r->element.has(v[1]))
            return;
    }
    *error = 0;
}

namespace {

struct Store {
    int16_t* words;
    int32_t wordCapacity;
    int32_t* starts;
    int32_t* keys1;
    int32_t* keys2;
    int32_t recordCapacity;
    int32_t* count;
    int32_t* used;
};

int32_t open_file(int32_t code, const char* path, int32_t* fd)
{
    if (!path)
        return KA_NOT_FOUND;
    int f = -1;
    switch (code) {
    case 1:
        if (::access(path, F_OK) != 0)
            return KA_NOT_FOUND;
        if (::access(path, W_OK) != 0)
            return KA_NO_WRITE_PERMISSION;
        f = ::open(path, O_RDWR | O_CLOEXEC);
        if (f < 0)
            return KA_CANNOT_OPEN_OLD;
        break;
    case 2:
        f = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (f < 0)
            return KA_CANNOT_CREATE;
        break;
    default:
        if (::access(path, F_OK) != 0)
            return KA_NOT_FOUND;
        if (::access(path, R_OK) != 0)
            return KA_NO_READ_PERMISSION;
        f = ::open(path, O_RDONLY | O_CLOEXEC);
        if (f < 0)
            return KA_CANNOT_OPEN_READONLY;
        break;
    }
    *fd = f;
    return KA_OK;
}

// One line (without its line feed) into the store.
int32_t read_line(const char* line, size_t len, int32_t lineNo, int32_t variant, Store& s)
{
    int32_t values[kMaxValues + 1];
    int32_t nv = 0;
    size_t p = 0;
    do {
        while (p < len && (line[p] == ' ' || (line[p] >= '\t' && line[p] <= '\r')))
            ++p;
        bool negative = false;
        if (p < len && (line[p] == '-' || line[p] == '+'))
            negative = line[p++] == '-';
        size_t digits = 0;
        int64_t v = 0;
        while (p < len && line[p] >= '0' && line[p] <= '9') {
            if (v <= INT32_MAX)
                v = v * 10 + (line[p] - '0');
            ++p;
            ++digits;
        }
        if (digits == 0)
            return KA_BAD_RECORD;
        if (negative)
            v = -v;
        if (v > INT32_MAX)
            v = INT32_MAX;
        if (v < INT32_MIN)
            v = INT32_MIN;
        if (nv >= kMaxValues)
            return KA_RECORD_TOO_LONG;
        values[nv++] = static_cast<int32_t>(v);
        if (variant == 1 && nv == 1)
            values[nv++] = 0;
        if (p < len)
            ++p;  // the separator
    } while (p < len);
    if (nv < 3)
        return KA_COUNT_MISMATCH;
    const int64_t n = values[2];
    if (4 * n + 3 != nv)
        return KA_COUNT_MISMATCH;
    if (*s.count < 0 || *s.count >= s.recordCapacity)
        return KA_TOO_MANY_RECORDS;
    if (*s.used < 0 || static_cast<int64_t>(*s.used) + nv >= s.wordCapacity)
        return KA_TOO_MANY_WORDS;
    const int32_t r = *s.count;
    int32_t err = 0;
    ka_record_convert(1, variant, &s.words[*s.used], &s.keys1[r], &s.keys2[r], values, &err);
    if (err) {
        ka_message("ista != 0 in zeile %d\n", lineNo);
        return KA_OUT_OF_RANGE;
    }
    s.starts[r] = *s.used + 1;
    *s.used += nv;
    *s.count += 1;
    return KA_OK;
}

int32_t read_records(int fd, int32_t variant, Store& s)
{
    if (fd <= 2)
        return KA_BAD_DESCRIPTOR;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return KA_CANNOT_STAT;
    const uint64_t size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    if (size > static_cast<uint64_t>(SIZE_MAX / 2))
        return KA_NO_MEMORY;
    char* buf = nullptr;
    if (size > 0) {
        buf = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
        if (!buf)
            return KA_NO_MEMORY;
    }
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        std::free(buf);
        return KA_SEEK_FAILED;
    }
    uint64_t done = 0;
    while (done < size) {
        const size_t want = size - done < 4096 ? static_cast<size_t>(size - done) : 4096;
        const ssize_t got = ::read(fd, buf + done, want);
        if (got <= 0) {
            ka_message("Read error on ka file\n");
            ka_message("offset = %lld, remain = %lld,readsize = %zu\n",
                       static_cast<long long>(done), static_cast<long long>(size - done), want);
            std::free(buf);
            return KA_READ_ERROR;
        }
        done += static_cast<uint64_t>(got);
    }
    *s.count = 0;
    *s.used = 0;
    int32_t status = KA_OK;
    size_t start = 0;
    int32_t lineNo = 0;
    for (size_t i = 0; i < size && status == KA_OK; ++i) {
        if (buf[i] != '\n')
            continue;
        buf[i] = '\0';
        ++lineNo;
        status = read_line(buf + start, i - start, lineNo, variant, s);
        start = i + 1;
    }
    std::free(buf);
    return status;
}

bool write_all(int fd, const char* data, size_t n, bool report)
{
    size_t done = 0;
    while (done < n) {
        const size_t want = n - done < 4096 ? n - done : 4096;
        const ssize_t put = ::write(fd, data + done, want);
        if (put <= 0) {
            if (report) {
                ka_message("WRITE error on ka file\n");
                ka_message("offset = %zu, remain = %zu,writesize = %zu\n", done, n - done, want);
            }
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

int32_t write_records(int fd, int32_t variant, const Store& s, bool singleValues)
{
    if (fd <= 2)
        return KA_BAD_DESCRIPTOR;
    int32_t status = KA_OK;
    std::string text;
    const int32_t count = *s.count < s.recordCapacity ? *s.count : s.recordCapacity;
    const int32_t used = *s.used < s.wordCapacity ? *s.used : s.wordCapacity;
    int32_t values[kMaxWords];
    for (int32_t r = 0; r < count; ++r) {
        const int32_t start = s.starts[r];
        if (start <= 0)
            continue;
        const int32_t k1 = s.keys1[r], k2 = s.keys2[r];
        if (start > used - 2) {
            ka_message("bad value - entry skipped %d %d\n", k1, k2);
            status = KA_ENTRY_SKIPPED;
            continue;
        }
        int16_t* w = &s.words[start - 1];
        const int64_t nw = 4 * static_cast<int64_t>(w[2]) + 3;
        if (nw > kMaxWords) {
            ka_message("too many entries-entry skipped %d %d\n", k1, k2);
            status = KA_ENTRY_SKIPPED;
            continue;
        }
        int32_t key1 = 0, key2 = 0, err = 1;
        if (nw <= used - (start - 1))
            ka_record_convert(2, variant, w, &key1, &key2, values, &err);
        if (err) {
            ka_message("bad value - entry skipped %d %d\n", k1, k2);
            status = KA_ENTRY_SKIPPED;
            continue;
        }
        char num[16];
        for (int64_t i = 0; i < nw; ++i) {
            if (variant == 1 && i == 1)
                continue;
            std::snprintf(num, sizeof num, "%d,", values[i]);
            text += num;
            if (singleValues)
                text += '\0';
        }
        text += '\n';
        if (singleValues)
            text += '\0';
    }
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return KA_SEEK_FAILED;
    size_t written = 0;
    if (!singleValues) {
        if (!write_all(fd, text.data(), text.size(), true))
            return KA_WRITE_ERROR;
        written = text.size();
    } else {
        // Each value and each line feed by itself (pieces are NUL-separated).
        size_t p = 0;
        while (p < text.size()) {
            const size_t e = text.find('\0', p);
            const size_t n = e - p;
            if (!write_all(fd, text.data() + p, n, false))
                return KA_WRITE_ERROR;
            written += n;
            p = e + 1;
        }
    }
    if (::ftruncate(fd, static_cast<off_t>(written)) != 0)
        return KA_TRUNCATE_FAILED;
    return status;
}

int32_t close_file(int32_t* fd, const char* path)
{
    if (*fd <= 2)
        return KA_BAD_DESCRIPTOR;
    struct stat st;
    const bool empty = ::fstat(*fd, &st) == 0 && st.st_size == 0;
    const int flags = ::fcntl(*fd, F_GETFL);
    const bool writable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
    const int rc = ::close(*fd);
    *fd = -1;
    if (rc != 0)
        return KA_CLOSE_FAILED;
    if (empty && writable && path)
        ::unlink(path);
    return KA_OK;
}

} // namespace

void rwskac(const int32_t* code, const int32_t* variant, int32_t* fd, const char* path,
            int16_t* words, const int32_t* word_capacity, int32_t* starts, int32_t* keys1,
            int32_t* keys2, const int32_t* record_capacity, int32_t* count, int32_t* used,
            int32_t* status)
{
    const int32_t c = *code;
    Store s{words, words && word_capacity ? *word_capacity : 0, starts, keys1, keys2,
            starts && keys1 && keys2 && record_capacity ? *record_capacity : 0, count, used};
    int32_t st = KA_OK;
    switch (c) {
    case 1:
    case 2:
    case 4:
        st = open_file(c, path, fd);
        break;
    case 3:
    case 8:
        st = write_records(*fd, *variant, s, c == 8);
        break;
    case 5:
        st = read_records(*fd, *variant, s);
        break;
    case 6:
        st = close_file(fd, path);
        break;
    case 7: {
        st = open_file(4, path, fd);
        if (st != KA_OK)
            break;
        st = read_records(*fd, *variant, s);
        const int32_t closed = close_file(fd, path);
        if (st == KA_OK)
            st = closed;
        break;
    }
    default:
        ka_message("rwskac: unknown function switch %d,\n", c);
        st = KA_UNKNOWN_FUNCTION;
        break;
    }
    *status = st;
}

void rwskac_store(int32_t code, int32_t variant, int32_t* fd, const char* path,
                  KaRecordStore* store, int32_t* status)
{
    rwskac(&code, &variant, fd, path, store->words, &store->word_capacity, store->starts,
           store->keys1, store->keys2, &store->record_capacity, &store->count, &store->used,
           status);
}

void rwskaerr(const int32_t* status, char* field, int32_t length)
{
    static const char* const texts[] = {
        "successfull completion",
        "cannot open old ka file read/write",
        "ka file does not exist",
        "error during read ka file",
        "error during write ka file",
        "cannot open new ka file read/write",
        "no read permission on ka file",
        "consistency check failed in ka file",
        "truncate failed on ka file",
        "no write permission on old ka file",
        "unknown fuction switch for rwskac",
        "cannot open old ka file readonly",
        "bad file descriptor for ka file",
        "cannot stat ka file",
        "bad record in ka file",
        "bad entry skipped during write",
        "bufferoverflow - too many records in ka file",
        "bufferoverflow - too many data in ka file",
        "malloc failed during read ka file",
        "value out of range in ka file",
        "lseek failed on ka file",
        "close failed on ka file",
        "too many entries in one record during read",
    };
    const int32_t s = status ? *status : -1;
    const char* t = s >= 0 && s <= 22 ? texts[s] : "rwskaerr : unknown error";
    fstr_copy(field, t, length, static_cast<int>(std::strlen(t)));
}

void ka_store_clear(KaRecordStore* store)
{
    if (!store)
        return;
    clear_part_arrays(store->words, store->word_capacity, store->starts, store->keys1,
                      store->keys2, store->record_capacity, &store->count, &store->used);
}

namespace {

constexpr int32_t kPartRecords = 80000;
constexpr int32_t kPartWords = 80000 * 16;

KaPartStores& part_stores_raw()
{
    static KaPartStores stores = [] {
        KaPartStores s{};
        std::memset(s.font_name, ' ', sizeof s.font_name);
        std::memset(s.dir_code, ' ', sizeof s.dir_code);
        std::memset(s.message, ' ', sizeof s.message);
        return s;
    }();
    return stores;
}

bool allocate_part(KaRecordStore& s)
{
    if (s.words)
        return true;
    s.words = static_cast<int16_t*>(std::calloc(kPartWords, sizeof(int16_t)));
    s.starts = static_cast<int32_t*>(std::calloc(kPartRecords, sizeof(int32_t)));
    s.keys1 = static_cast<int32_t*>(std::calloc(kPartRecords, sizeof(int32_t)));
    s.keys2 = static_cast<int32_t*>(std::calloc(kPartRecords, sizeof(int32_t)));
    if (!s.words || !s.starts || !s.keys1 || !s.keys2) {
        std::free(s.words);
        std::free(s.starts);
        std::free(s.keys1);
        std::free(s.keys2);
        s = KaRecordStore{};
        return false;
    }
    s.word_capacity = kPartWords;
    s.record_capacity = kPartRecords;
    return true;
}

} // namespace

KaPartStores& ka_part_stores()
{
    return part_stores_raw();
}

void ka_part_stores_reset()
{
    KaPartStores& s = part_stores_raw();
    for (KaRecordStore& p : s.parts) {
        std::free(p.words);
        std::free(p.starts);
        std::free(p.keys1);
        std::free(p.keys2);
        p = KaRecordStore{};
    }
    std::memset(s.font_name, ' ', sizeof s.font_name);
    std::memset(s.dir_code, ' ', sizeof s.dir_code);
    std::memset(s.message, ' ', sizeof s.message);
}

void readka_parts(const int32_t* parts, int32_t* status)
{
    const int32_t m = parts ? *parts : 0;
    if (m < 1 || m > 3)
        return;
    KaPartStores& g = part_stores_raw();
    static const char letters[3] = {'e', 's', 'p'};
    const int32_t len = fstr_len(g.font_name, sizeof g.font_name);
    const int32_t base = len > 0 ? len - 1 : 0;
    for (int32_t part = 0; part < m; ++part) {
        KaRecordStore& store = g.parts[part];
        if (!allocate_part(store)) {
            *status = KA_NO_MEMORY;
            rwskaerr(status, g.message, sizeof g.message);
            return;
        }
        ka_store_clear(&store);
        char name[10];
        std::memset(name, ' ', sizeof name);
        std::memcpy(name, g.font_name, static_cast<size_t>(base));
        name[base] = letters[part];
        char path[80];
        if (ka_archive_path(g.dir_code, name, "ka", path, 4, 10, 2) != 0) {
            *status = KA_NOT_FOUND;
            rwskaerr(status, g.message, sizeof g.message);
            return;
        }
        int32_t fd = -1;
        rwskac_store(7, part + 1, &fd, path, &store, status);
        if (*status != KA_OK) {
            rwskaerr(status, g.message, sizeof g.message);
            return;
        }
    }
}
