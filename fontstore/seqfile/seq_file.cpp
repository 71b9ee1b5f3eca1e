// The sequential font file: words, byte order, the unit table and rws.
#include "fontstore/seqfile/seqfile.h"

#include "util/util.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTextFirst = 3; // record 1 words 3..49 hold text in file order
constexpr int kTextLast = 49;

bool kind_swaps(char kind) { return kind == 'S' || kind == 'B'; }

// Swaps a buffer that starts at file word index first; the text words of
// record 1 keep their bytes.
void swap_span(int64_t first, int64_t count, int16_t* words)
{
    for (int64_t i = 0; i < count; ++i) {
        int64_t fw = first + i;
        // The test uses the file index, not the buffer index, so a span may start anywhere. From
        // word 0, words 0..2 and 50 onwards are swapped; a span from word 2048 has no text to
        // skip. Swapping twice restores the buffer.
        if (fw >= kTextFirst && fw <= kTextLast)
            continue;
        uint16_t v = static_cast<uint16_t>(words[i]);
        words[i] = static_cast<int16_t>(static_cast<uint16_t>((v >> 8) | (v << 8)));
    }
}

bool seek_word(std::FILE* f, int64_t index)
{
    return fseeko(f, static_cast<off_t>(index * 2), SEEK_SET) == 0;
}

} // namespace

// ---------------------------------------------------------------------------

void radix2048_split(int64_t n, int16_t* high, int16_t* low)
{
    // Numbers are one-based, so for n >= 1 low runs from 1 to 2048 and is never 0: 2048 gives (0,
    // 2048) and 2049 gives (1, 1).
    int64_t h = n >= 1 ? (n - 1) / kSeqRecordWords : 0;
    if (n < 1)
        h = (n - 1) / kSeqRecordWords; // keeps low = n - 2048 * high for small n
    *high = static_cast<int16_t>(h);
    *low = static_cast<int16_t>(n - kSeqRecordWords * h);
}

int64_t radix2048_join(int16_t high, int16_t low)
{
    // A bad pair yields -1, which callers can reject with the same lower-bound test they put on
    // lengths; (2, 5) gives 4101.
    if (high < 0 || low < 1 || low > kSeqRecordWords)
        return -1;
    return static_cast<int64_t>(kSeqRecordWords) * high + low;
}


void key_unpack(uint32_t key, uint32_t* font, uint32_t* character)
{
    if (font)
        *font = key / 65536u;
    if (character)
        *character = key % 65536u;
}

// ---------------------------------------------------------------------------
// Unit table

SeqUnitTable& seq_unit_table()
{
    static SeqUnitTable table;
    return table;
}

SeqUnitSlot* seq_unit_slot(int unit)
{
    // open_file, hold_created and write_back use the returned pointer without a null test, so a
    // unit must be checked against 1..99 before it gets to them.
    if (unit < 1 || unit > 99)
        return nullptr;
    return &seq_unit_table().slots[unit];
}

bool seq_unit_is_free(int unit)
{
    SeqUnitSlot* s = seq_unit_slot(unit);
    return s && !s->stream && !s->block;
}

bool seq_unit_reserved(int unit)
{
    switch (unit) {
    case 10: case 11: case 61: case 66: case 67: case 91:
        return true;
    default:
        return false;
    }
}

// Returns the slot to its default state, path, flags and block included, so the unit counts as
// free again. Nothing is saved from the image: changes must have gone through write_back first.
void seq_unit_close(int unit)
{
    SeqUnitSlot* s = seq_unit_slot(unit);
    if (!s)
        return;
    if (s->stream)
        std::fclose(s->stream);
    *s = SeqUnitSlot();
}

void seq_unit_table_reset()
{
    for (int u = 1; u < 100; ++u)
        seq_unit_close(u);
}

// ---------------------------------------------------------------------------
// Record functions

void rws_swap_words(int32_t count, int16_t* words)
{
    // Unlike swap_span this swaps the text words too, since it is not told where in the file the
    // buffer belongs.
    for (int32_t i = 0; i < count; ++i) {
        uint16_t v = static_cast<uint16_t>(words[i]);
        words[i] = static_cast<int16_t>(static_cast<uint16_t>((v >> 8) | (v << 8)));
    }
}

namespace seqfile_detail {

int read_span(std::FILE* f, int64_t first, int64_t count, int16_t* out, char kind)
{
    if (!f || first < 0 || count < 0)
        return SEQ_READ_ERROR;
    if (count == 0)
        return 0;
    if (!seek_word(f, first))
        return SEQ_READ_ERROR;
    if (std::fread(out, 2, static_cast<size_t>(count), f) != static_cast<size_t>(count))
        return SEQ_READ_ERROR;
    if (kind_swaps(kind))
        swap_span(first, count, out);
    return 0;
}

int write_span(std::FILE* f, int64_t first, int64_t count, const int16_t* in, char kind)
{
    if (!f || first < 0 || count < 0)
        return SEQ_WRITE_ERROR;
    if (count == 0)
        return 0;
    if (!seek_word(f, first))
        return SEQ_WRITE_ERROR;
    size_t n = static_cast<size_t>(count);
    if (kind_swaps(kind)) {
        // The swap works on a copy, because in is the caller's live image and must stay in machine
        // order.
        std::vector<int16_t> tmp(in, in + n);
        swap_span(first, count, tmp.data());
        if (std::fwrite(tmp.data(), 2, n, f) != n)
            return SEQ_WRITE_ERROR;
    } else if (std::fwrite(in, 2, n, f) != n) {
        return SEQ_WRITE_ERROR;
    }
    // Flushing here lets a failed buffered write show in this call's status instead of at a later
    // close.
    return std::fflush(f) == 0 ? 0 : SEQ_WRITE_ERROR;
}

} // namespace seqfile_detail

void rws_read_words(std::FILE* stream, int32_t n, int32_t count, int16_t* buffer, char kind,
                    int32_t* status)
{
    // Records count from 1, so record 3 starts at word index 4096. count may run on into later
    // records, and the detailed status is reduced to 0 or 1.
    int st = (n < 1 || count < 0 || !buffer)
                 ? 1
                 : seqfile_detail::read_span(stream, static_cast<int64_t>(n - 1) * kSeqRecordWords,
                                             count, buffer, kind);
    if (status)
        *status = st ? 1 : 0;
}

void rws_read_record(std::FILE* stream, int32_t n, int16_t* buffer, char kind, int32_t* status)
{
    rws_read_words(stream, n, kSeqRecordWords, buffer, kind, status);
}

void rws_write_record(std::FILE* stream, int32_t n, int16_t* buffer, char kind, int32_t* status)
{
    int st = (n < 1 || !buffer)
                 ? 1
                 : seqfile_detail::write_span(stream, static_cast<int64_t>(n - 1) * kSeqRecordWords,
                                              kSeqRecordWords, buffer, kind);
    if (status)
        *status = st ? 1 : 0;
}

// ---------------------------------------------------------------------------
// rws

namespace {

// The path as a name: trailing blanks and NULs cut. False when it is empty,
// longer than 255 characters or holds a NUL inside.
bool path_from_field(const char* path, int32_t len, std::string* out)
{
    if (!path || len <= 0)
        return false;
    int32_t n = len;
    // The length limit applies after the cut, so a short name in a long blank-padded field passes.
    while (n > 0 && (path[n - 1] == ' ' || path[n - 1] == '\0'))
        --n;
    if (n == 0 || n > kSeqMaxPath)
        return false;
    // The name is later handed on as a C string, which would stop at an inner NUL and name a
    // different file.
    if (std::memchr(path, '\0', static_cast<size_t>(n)))
        return false;
    out->assign(path, static_cast<size_t>(n));
    return true;
}

bool file_exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens for update (function 1) or reading (4), fills image and tells through kind how much of the
// font is held and in which byte order. The stream goes on the unit before the contents are
// checked, so a failing status can leave the slot filled; rws closes the unit then.
int open_file(int function, int unit, const std::string& path, int16_t* image, int32_t size,
              char* kind)
{
    if (!file_exists(path))
        return SEQ_NO_FILE;
    if (::access(path.c_str(), R_OK) != 0)
        return SEQ_NO_ACCESS;
    if (function == 1 && ::access(path.c_str(), W_OK) != 0)
        return SEQ_NO_ACCESS;
    if (function != 1 && function != 4)
        return SEQ_NO_FILE;

    std::FILE* f = std::fopen(path.c_str(), function == 1 ? "r+b" : "rb");
    if (!f)
        return SEQ_NO_FILE;
    SeqUnitSlot* slot = seq_unit_slot(unit);
    slot->stream = f;
    slot->path = path;
    slot->writable = function == 1;

    // Record 1, as it stands in the file, then the byte order.
    if (seqfile_detail::read_span(f, 0, kSeqRecordWords, image, 's'))
        return SEQ_READ_ERROR;
    // Word 1 holds 55, which shows as 0x3700 when its bytes are exchanged, so this one word
    // settles the byte order before the rest of the header is used.
    bool other = image[1] == 0x3700;
    if (other)
        swap_span(0, kSeqRecordWords, image);
    if (image[1] != 55)
        return SEQ_READ_ERROR;

    // The chain up to the free pointer lies in record 1; a large directory
    // may run on beyond it (status 17 from the parse: read below).
    SeqHeaderInfo h;
    int chain = seq_header_parse(image, kSeqRecordWords, &h);
    if (chain != 0 && chain != SEQ_NO_ROOM)
        return SEQ_READ_ERROR;
    int64_t fr = h.free_record, fw = h.free_word;
    if (fr < 1 || fw < 1 || fw > kSeqRecordWords || h.free_index < h.L)
        return SEQ_READ_ERROR;
    // The words in use must be in the file.
    if (fseeko(f, 0, SEEK_END) != 0 || ftello(f) < static_cast<off_t>(h.free_index) * 2)
        return SEQ_READ_ERROR;

    char given = *kind;
    int64_t last_record, last_words;
    // The whole font is held ('s') only if its records take fewer words than size and the caller
    // did not ask for 'b': with size 10000 and fr 3, 6144 words fit. A capital letter records that
    // the file's words are swapped, so that later reads and writes with this kind swap them too.
    if (kSeqRecordWords * fr < size && given != 'b' && given != 'B') {
        *kind = other ? 'S' : 's';
        last_record = fr;
        last_words = fw;
    } else {
        *kind = other ? 'B' : 'b';
        int64_t T = h.L;
        // Only the header's L words are held here. L = 5000 gives last_record 3 and last_words
        // 904, and the count read after record 1 becomes 2048 + 904 = 2952.
        last_record = (T + kSeqRecordWords - 1) / kSeqRecordWords;
        last_words = T - kSeqRecordWords * (last_record - 1);
        if (size < T)
            return SEQ_NO_ROOM;
    }
    if (last_record == 1 && last_words < kSeqRecordWords) {
        // nothing more to read
    } else if (last_record > 1) {
        int64_t count = (last_record - 2) * kSeqRecordWords + last_words;
        if (seqfile_detail::read_span(f, kSeqRecordWords, count, image + kSeqRecordWords, *kind))
            return SEQ_READ_ERROR;
    }
    // The whole header chain must now be consistent.
    if (seq_header_parse(image, size, &h) != 0)
        return SEQ_READ_ERROR;
    if (*kind == 's' || *kind == 'S') {
        // Words behind the free pointer in the last held record are unused.
        int64_t end = std::min<int64_t>(static_cast<int64_t>(size), fr * kSeqRecordWords);
        // Record 1 was read whole and later records only as far as the free word, so this clears
        // old file words as well as whatever the caller's buffer held before.
        for (int64_t i = h.free_index; i < end; ++i)
            image[i] = 0;
    }
    return 0;
}

// Puts a file just created (or taken to be written over, reused) on the
// unit: writable, written in place, held whole at first.
void hold_created(int unit, std::FILE* f, const std::string& name, char* kind, bool reused)
{
    // The slot takes over f, which seq_unit_close closes later. fresh sends write_back to the open
    // file itself instead of a new file beside it; reused marks that words of an earlier file may
    // still stand there.
    SeqUnitSlot* slot = seq_unit_slot(unit);
    slot->stream = f;
    slot->path = name;
    slot->writable = true;
    slot->fresh = true;
    slot->reused = reused;
    *kind = 's';
}

} // namespace

namespace seqfile_detail {

int rewrite_beside(SeqUnitSlot* slot, const std::function<int(std::FILE*)>& produce)
{
    // The new file is created exclusively beside the old one with its
    // permissions (create_beside): nothing planted in the folder is opened.
    std::string tmp;
    std::FILE* out = fopen_beside(slot->path.c_str(), &tmp);
    if (!out)
        return SEQ_WRITE_ERROR;
    // The old stream must still be open here, as produce may copy from it (write_back does so for
    // 'b'). The first error found is the one reported.
    int st = produce(out);
    if (std::fflush(out) != 0 || std::ferror(out))
        st = st ? st : SEQ_WRITE_ERROR;
    if (std::fclose(out) != 0)
        st = st ? st : SEQ_WRITE_ERROR;
    // The old file keeps its name and contents until this rename, which is reached only when the
    // new file was written and closed without error.
    if (st == 0 && std::rename(tmp.c_str(), slot->path.c_str()) != 0)
        st = SEQ_WRITE_ERROR;
    if (st != 0) {
        std::remove(tmp.c_str());
        return st;
    }
    // After the rename the slot's stream still refers to the replaced file, so the path has to be
    // opened anew.
    std::FILE* reopened = std::fopen(slot->path.c_str(), "r+b");
    std::fclose(slot->stream);
    slot->stream = reopened;
    slot->reused = false;
    // The new file is already in place although the call fails; the slot is cleared and the unit
    // becomes free.
    if (!reopened) {
        *slot = SeqUnitSlot();
        return SEQ_WRITE_ERROR;
    }
    return 0;
}

// Empties a reused file before a partial write, so that old words cannot remain behind the new
// ones. Clearing the flag makes later calls leave the file alone; otherwise they would drop the
// new words as well. The flush comes first so that no buffered words reach the file after the cut.
int forget_reused_words(SeqUnitSlot* slot)
{
    if (!slot->reused)
        return 0;
    if (std::fflush(slot->stream) != 0 || ::ftruncate(::fileno(slot->stream), 0) != 0)
        return SEQ_WRITE_ERROR;
    slot->reused = false;
    return 0;
}

namespace {

// Writes a file created on its unit in place: produce writes from the start,
// and a whole file (whole_bytes not negative) is cut to that length.
int write_in_place(SeqUnitSlot* slot, const std::function<int(std::FILE*)>& produce,
                   off_t whole_bytes)
{
    std::FILE* f = slot->stream;
    if (fseeko(f, 0, SEEK_SET) != 0)
        return SEQ_WRITE_ERROR;
    int st = produce(f);
    if (std::fflush(f) != 0 || std::ferror(f))
        st = st ? st : SEQ_WRITE_ERROR;
    // A reused file may be longer than the new font: five old records take 20480 bytes, three new
    // ones 12288, and the rest must go. The cut acts on the descriptor, not on the stdio buffer,
    // so the flush has to come before it.
    if (st == 0 && whole_bytes >= 0 && ::ftruncate(::fileno(f), whole_bytes) != 0)
        st = SEQ_WRITE_ERROR;
    if (st == 0 && whole_bytes >= 0)
        slot->reused = false; // every word of the file is the font's now
    return st;
}

} // namespace

// unit must be in 1..99. The header is parsed before any file is touched. The date goes into words
// 53..55 of the caller's image, where it stays even if the write then fails.
int write_back(int unit, int16_t* image, int32_t size, char kind)
{
    SeqUnitSlot* slot = seq_unit_slot(unit);
    if (!slot->stream || !slot->writable)
        return SEQ_WRITE_ERROR;
    SeqHeaderInfo h;
    if (seq_header_parse(image, size, &h) != 0 || h.free_record < 1 || h.free_word < 1 ||
        h.free_word > kSeqRecordWords)
        return SEQ_READ_ERROR;
    int d, m, y;
    get_date_dmy(&d, &m, &y);
    image[53] = static_cast<int16_t>(d);
    image[54] = static_cast<int16_t>(m);
    image[55] = static_cast<int16_t>(y);

    if (kind == 's' || kind == 'S') {
        // The file is rounded up to whole records: free_record 3 with free_index 5000 writes 5000
        // words of the image and 1144 zeros, 12288 bytes in all. The zeros can go out as 's'
        // because swapping would not change them.
        int64_t words = static_cast<int64_t>(h.free_record) * kSeqRecordWords;
        if (h.free_index > size)
            return SEQ_WRITE_ERROR;
        auto produce = [&](std::FILE* out) {
            // Whole records; the last one zero-padded behind the free pointer.
            if (seqfile_detail::write_span(out, 0, h.free_index, image, kind))
                return static_cast<int>(SEQ_WRITE_ERROR);
            std::vector<int16_t> zeros(static_cast<size_t>(words - h.free_index), 0);
            return seqfile_detail::write_span(out, h.free_index, words - h.free_index,
                                              zeros.data(), 's');
        };
        if (slot->fresh)
            return write_in_place(slot, produce, static_cast<off_t>(words) * 2);
        return rewrite_beside(slot, produce);
    }
    if (slot->fresh) {
        // Held as 'b': the header words replace the start of the file.
        if (forget_reused_words(slot) != 0)
            return SEQ_WRITE_ERROR;
        // With -1 the length is left alone, so words written behind the header since the file was
        // taken survive.
        return write_in_place(
            slot,
            [&](std::FILE* out) {
                return seqfile_detail::write_span(out, 0, h.L, image, kind)
                           ? static_cast<int>(SEQ_WRITE_ERROR)
                           : 0;
            },
            -1);
    }

    // Held as 'b': the header words replace the start of the file; everything
    // behind them is copied from the file as it stands.
    std::FILE* in = slot->stream;
    if (fseeko(in, 0, SEEK_END) != 0)
        return SEQ_READ_ERROR;
    off_t file_bytes = ftello(in);
    if (file_bytes < static_cast<off_t>(h.L) * 2)
        return SEQ_READ_ERROR;
    return rewrite_beside(slot, [&](std::FILE* out) {
        if (seqfile_detail::write_span(out, 0, h.L, image, kind))
            return static_cast<int>(SEQ_WRITE_ERROR);
        if (fseeko(in, static_cast<off_t>(h.L) * 2, SEEK_SET) != 0)
            return static_cast<int>(SEQ_READ_ERROR);
        // The bytes are copied without swapping, since they already stand in the file's order. A
        // file of 20480 bytes with L = 5000 leaves 10480 bytes to copy.
        std::vector<char> chunk(1 << 16);
        off_t left = file_bytes - static_cast<off_t>(h.L) * 2;
        while (left > 0) {
            size_t n = static_cast<size_t>(std::min<off_t>(left, static_cast<off_t>(chunk.size())));
            if (std::fread(chunk.data(), 1, n, in) != n)
                return static_cast<int>(SEQ_READ_ERROR);
            if (std::fwrite(chunk.data(), 1, n, out) != n)
                return static_cast<int>(SEQ_WRITE_ERROR);
            left -= static_cast<off_t>(n);
        }
        return 0;
    });
}

} // namespace seqfile_detail

// function selects: 1 opens for update, 2 creates, 3 writes the image back, 4 opens for reading, 5
// closes. The order of the checks matters: closing comes before the image test because it needs no
// image, and writing back comes before the test for a free unit because its unit must be in use.
void rws(const int32_t* function, const int32_t* unit, const char* path, int16_t* image,
         const int32_t* size, char* kind, int32_t* status, int32_t path_len)
{
    if (!status)
        return;
    *status = 0;
    if (!function || !unit || !size || !kind) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    int fn = *function, u = *unit;
    if (u < 1 || u > 99) {
        *status = SEQ_BAD_UNIT;
        return;
    }
    if (fn == 5) {
        seq_unit_close(u);
        return;
    }
    if (*size < kSeqRecordWords || !image) {
        *status = SEQ_NO_ROOM;
        return;
    }
    if (fn == 3) {
        *status = seqfile_detail::write_back(u, image, *size, *kind);
        return;
    }
    if (!seq_unit_is_free(u)) {
        *status = SEQ_BAD_UNIT;
        return;
    }
    std::string name;
    if (!path_from_field(path, path_len, &name)) {
        *status = fn == 2 ? SEQ_BAD_UNIT : SEQ_NO_FILE;
        return;
    }
    if (fn == 2) {
        // This empties an existing file at once, whereas rws_create_over leaves the old words in
        // place until something is written.
        std::FILE* f = std::fopen(name.c_str(), "w+b");
        if (!f) {
            *status = SEQ_BAD_UNIT;
            return;
        }
        hold_created(u, f, name, kind, false);
        return;
    }
    int st = open_file(fn, u, name, image, *size, kind);
    if (st != 0)
        seq_unit_close(u); // a failed open leaves nothing behind in the slot
    *status = st;
}

void rws_create_over(const int32_t* unit, const char* path, int32_t path_len, char* kind,
                     int32_t* status)
{
    if (!status)
        return;
    *status = 0;
    if (!unit || !kind) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    const int u = *unit;
    std::string name;
    if (u < 1 || u > 99 || !seq_unit_is_free(u) || !path_from_field(path, path_len, &name)) {
        *status = SEQ_BAD_UNIT;
        return;
    }
    // A link is not followed, and a file with other names is not written
    // over (that would change it under those names too).
    int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    // The tests use the open descriptor, so they concern the very file that would be written, even
    // if the name has come to mean another.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
        ::close(fd);
        fd = -1;
    }
    const bool kept = fd >= 0 && st.st_size > 0;
    if (fd < 0) {
        ::unlink(name.c_str());
        // O_EXCL makes this fail if the name still exists, for instance because the unlink failed,
        // rather than open what is there.
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "r+b") : nullptr;
    if (!f) {
        // fdopen takes over the descriptor only on success; otherwise it has to be closed here.
        if (fd >= 0)
            ::close(fd);
        *status = SEQ_BAD_UNIT;
        return;
    }
    hold_created(u, f, name, kind, kept);
}

void rws_create_beside(const int32_t* unit, const char* target, std::string* temp_path,
                       char* kind, int32_t* status)
{
    if (!status)
        return;
    *status = 0;
    if (!unit || !target || !temp_path || !kind) {
        *status = SEQ_BAD_ARGUMENT;
        return;
    }
    const int u = *unit;
    if (u < 1 || u > 99 || !seq_unit_is_free(u)) {
        *status = SEQ_BAD_UNIT;
        return;
    }
    std::string name;
    // name receives the temporary path, which the slot keeps as its own. The caller gets it
    // through temp_path, set on success only, and is left to move the finished file to target.
    std::FILE* f = fopen_beside(target, &name);
    if (!f) {
        *status = SEQ_BAD_UNIT;
        return;
    }
    hold_created(u, f, name, kind, false);
    *temp_path = name;
}
