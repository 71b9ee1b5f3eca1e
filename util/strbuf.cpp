// The growable byte buffer StrBuf.
#include "util/memory.h"
#include "util/typed_array.h"
#include "util/write_beside.h"

#include <cstdio>
#include <cstring>
#include <string>

StrBuf* strbuf_new()
{
    // Zeroed memory is the valid empty state, the same one strbuf_init sets up.
    auto* sb = static_cast<StrBuf*>(std::calloc(1, sizeof(StrBuf)));
    return sb;
}

void strbuf_free(StrBuf** sb)
{
    if (!sb || !*sb)
        return;
    std::free((*sb)->data);
    std::free(*sb);
    *sb = nullptr;
}

// Drops any pointer already held without freeing it, so a buffer in use needs strbuf_release
// instead.
void strbuf_init(StrBuf* sb)
{
    if (sb) {
        sb->length = 0;
        sb->data = nullptr;
        sb->status = 0;
    }
}

// Keeps the status, which lets strbuf_read_file discard partial contents and still report the
// error.
void strbuf_release(StrBuf* sb)
{
    if (!sb)
        return;
    std::free(sb->data);
    sb->data = nullptr;
    sb->length = 0;
}

int strbuf_set_status(StrBuf* sb, int status)
{
    if (sb)
        sb->status = status;
    return strbuf_status(sb);
}

int strbuf_reset_status(StrBuf* sb)
{
    if (!sb)
        return STRBUF_NO_BUFFER;
    sb->status = 0;
    return 0;
}

int strbuf_status(const StrBuf* sb) { return sb ? sb->status : STRBUF_NO_BUFFER; }
bool strbuf_ok(const StrBuf* sb) { return sb && sb->status == 0; }
char* strbuf_data(const StrBuf* sb) { return sb ? sb->data : nullptr; }
uint64_t strbuf_length(const StrBuf* sb) { return sb ? sb->length : 0; }

int strbuf_char_at(const StrBuf* sb, uint64_t pos)
{
    if (!sb || pos >= sb->length || !sb->data)
        return -1;
    // Read as unsigned so that a byte of 0xFF gives 255 and cannot be mistaken for the -1 of an
    // invalid position.
    return static_cast<unsigned char>(sb->data[pos]);
}

// Sets the exact length; there is no spare capacity, so any change of length can move the block
// and spoil pointers into it. New bytes are zero. If memory runs out, the old contents and length
// remain and the status tells why.
StrBuf* strbuf_resize(StrBuf* sb, uint64_t length)
{
    if (!sb)
        return nullptr;
    sb->status = 0;
    if (length == sb->length)
        return sb;
    // Handled apart because realloc with size 0 behaves differently between C libraries; an empty
    // buffer has null data here.
    if (length == 0) {
        std::free(sb->data);
        sb->data = nullptr;
        sb->length = 0;
        return sb;
    }
    // Matters where size_t is narrower than 64 bits and the cast below would cut the length.
    if (length > SIZE_MAX) {
        sb->status = STRBUF_NO_MEMORY;
        return nullptr;
    }
    void* p = std::realloc(sb->data, static_cast<size_t>(length));
    if (!p) {
        sb->status = STRBUF_NO_MEMORY;
        return nullptr;
    }
    sb->data = static_cast<char*>(p);
    if (length > sb->length)
        std::memset(sb->data + sb->length, 0, static_cast<size_t>(length - sb->length));
    sb->length = length;
    return sb;
}

// Appends n bytes from src; src may point into sb's own block.
static StrBuf* strbuf_append_bytes(StrBuf* sb, const void* src, uint64_t n)
{
    if (!sb)
        return nullptr;
    if (n == 0 || !src) {
        sb->status = 0;
        return sb;
    }
    // src may point into sb's own block: keep its offset across the resize.
    const char* s = static_cast<const char*>(src);
    bool inside = sb->data && s >= sb->data && s < sb->data + sb->length;
    uint64_t offset = inside ? static_cast<uint64_t>(s - sb->data) : 0;
    uint64_t old = sb->length;
    // Without this test old + n could wrap to a small length, and the resize would shrink the
    // buffer.
    if (n > UINT64_MAX - old) {
        sb->status = STRBUF_NO_MEMORY;
        return nullptr;
    }
    if (!strbuf_resize(sb, old + n))
        return nullptr;
    // The resize may have moved the block, so the source is found again by its offset. Appending 2
    // bytes from position 1 of "abc" gives "abcbc".
    if (inside)
        s = sb->data + offset;
    std::memmove(sb->data + old, s, static_cast<size_t>(n));
    return sb;
}

StrBuf* strbuf_append_str(StrBuf* sb, const char* s)
{
    if (!sb)
        return nullptr;
    if (!s)
        return sb;
    // The terminating zero is not appended, so the contents are not a C string by themselves.
    return strbuf_append_bytes(sb, s, std::strlen(s));
}

StrBuf* strbuf_append_buf(StrBuf* sb, const StrBuf* other)
{
    if (!sb)
        return nullptr;
    if (!other || other->length == 0)
        return sb;
    return strbuf_append_bytes(sb, other->data, other->length);
}

// Unlike the append functions, this stores the terminating zero and counts it: "ab" gives length
// 3. A later append therefore lands after the zero.
StrBuf* strbuf_assign_str(StrBuf* sb, const char* s)
{
    if (!sb)
        return nullptr;
    size_t n = s ? std::strlen(s) : 0;
    // Build the new contents first so that a string inside the buffer survives.
    char* p = static_cast<char*>(std::malloc(n + 1));
    if (!p) {
        sb->status = STRBUF_NO_MEMORY;
        return nullptr;
    }
    if (n)
        std::memcpy(p, s, n);
    p[n] = '\0';
    std::free(sb->data);
    sb->data = p;
    sb->length = n + 1;
    sb->status = 0;
    return sb;
}

// Appends s with '&', '<' and '>' escaped; quotes pass through unchanged. Plain characters are
// gathered into runs and copied in one go. s must lie outside sb's own block, since an append can
// move that block while s is still being read.
StrBuf* strbuf_append_xml(StrBuf* sb, const char* s)
{
    if (!sb)
        return nullptr;
    if (!s)
        return sb;
    sb->status = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    size_t len = std::strlen(s);
    size_t run = 0;  // start of the pending run of plain characters
    size_t i = 0;
    while (i < len) {
        unsigned b = p[i];
        size_t clen;
        // The lead byte tells how many bytes the character has; a byte that cannot start a
        // character gives 0.
        if (b < 0x80)
            clen = 1;
        else if ((b & 0xE0) == 0xC0)
            clen = 2;
        else if ((b & 0xF0) == 0xE0)
            clen = 3;
        else if ((b & 0xF8) == 0xF0)
            clen = 4;
        else
            clen = 0;
        // A bad lead byte or a character cut off by the end of the string stops the work: the
        // pending run is written, the marker follows and the rest of s is dropped. The result is
        // still sb with status 0, so the marker is the sole sign.
        if (clen == 0 || i + clen > len) {
            if (!strbuf_append_bytes(sb, s + run, i - run))
                return nullptr;
            return strbuf_append_str(sb, "!!! INVALID UTF-8 ENCODING !!!");
        }
        const char* esc = nullptr;
        if (b == '&')
            esc = "&amp;";
        else if (b == '<')
            esc = "&lt;";
        else if (b == '>')
            esc = "&gt;";
        if (esc) {
            if (!strbuf_append_bytes(sb, s + run, i - run) || !strbuf_append_str(sb, esc))
                return nullptr;
            // The next run starts behind the escaped character. For "a<b", "a" and "&lt;" are
            // appended at i = 1, run becomes 2, and the final append adds "b".
            run = i + 1;
        }
        i += clen;
    }
    return strbuf_append_bytes(sb, s + run, len - run);
}

// Turns "\r\n" and a lone '\r' into '\n' within the block. The write position never passes the
// read position, so unread bytes are not overwritten: "a\r\nb\rc" shrinks from 6 bytes to the 5 of
// "a\nb\nc".
StrBuf* strbuf_normalize_newlines(StrBuf* sb)
{
    if (!sb)
        return nullptr;
    sb->status = 0;
    uint64_t w = 0;
    for (uint64_t r = 0; r < sb->length; ++r) {
        char c = sb->data[r];
        if (c == '\r') {
            if (r + 1 < sb->length && sb->data[r + 1] == '\n')
                ++r;
            c = '\n';
        }
        sb->data[w++] = c;
    }
    if (w != sb->length && !strbuf_resize(sb, w))
        sb->length = w;  // shrinking failed: keep the larger block, fewer valid bytes
    return sb;
}

// Takes over the block, which must come from malloc or its relatives because it is later freed or
// resized here. The old contents are freed.
StrBuf* strbuf_adopt(StrBuf* sb, void* data, uint64_t length)
{
    if (!sb)
        return nullptr;
    sb->status = 0;
    std::free(sb->data);
    sb->data = static_cast<char*>(data);
    sb->length = data ? length : 0;
    return sb;
}

// Hands the block to the caller, who must free it. With a null data pointer the bytes are freed
// here instead; the buffer ends up empty either way.
StrBuf* strbuf_detach(StrBuf* sb, char** data, uint64_t* length)
{
    if (!sb)
        return nullptr;
    if (data)
        *data = sb->data;
    else
        std::free(sb->data);
    if (length)
        *length = sb->length;
    sb->data = nullptr;
    sb->length = 0;
    return sb;
}

// Replaces the contents by those of the file. A null sb makes a new buffer that the caller must
// free. Failures to open or read still return the buffer, so callers must check its status and not
// just the pointer.
StrBuf* strbuf_read_file(StrBuf* sb, const char* path, int normalize)
{
    if (!sb) {
        sb = strbuf_new();
        if (!sb)
            return nullptr;
    }
    strbuf_release(sb);
    sb->status = 0;
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        sb->status = STRBUF_IO_ERROR;
        return sb;
    }
    long long size = -1;
    if (fseeko(f, 0, SEEK_END) == 0)
        size = static_cast<long long>(ftello(f));
    // The size comes from seeking to the end, so a source that cannot seek ends as an I/O error.
    // An empty file gives an empty buffer with status 0.
    if (size < 0 || fseeko(f, 0, SEEK_SET) != 0) {
        sb->status = STRBUF_IO_ERROR;
    } else if (size > 0) {
        if (strbuf_resize(sb, static_cast<uint64_t>(size))) {
            size_t got = std::fread(sb->data, 1, static_cast<size_t>(size), f);
            if (got != static_cast<size_t>(size))
                sb->status = STRBUF_IO_ERROR;
            else if (normalize)
                strbuf_normalize_newlines(sb);
        }
    }
    std::fclose(f);
    // After an error no partial contents are left; the release keeps the status for the caller.
    if (sb->status != 0)
        strbuf_release(sb);
    return sb;
}

// Writes to a temporary file and renames it to path once everything succeeded, so a failed write
// leaves an existing file at path as it was. The result is returned only; the buffer's status does
// not change.
int strbuf_write_file(const StrBuf* sb, const char* path)
{
    if (!sb)
        return STRBUF_NO_BUFFER;
    if (!path || !*path)
        return STRBUF_IO_ERROR;
    std::string tmp;
    FILE* f = fopen_beside(path, &tmp);
    if (!f)
        return STRBUF_IO_ERROR;
    bool ok = true;
    if (sb->length > 0)
        ok = std::fwrite(sb->data, 1, static_cast<size_t>(sb->length), f) == sb->length;
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        std::remove(tmp.c_str());
        return STRBUF_IO_ERROR;
    }
    return 0;
}

void strbuf_print(const StrBuf* sb)
{
    if (sb && sb->length)
        std::fwrite(sb->data, 1, static_cast<size_t>(sb->length), stdout);
}

SteArray* strbuf_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* sb = static_cast<StrBuf*>(record);
    // Storing back takes the view's pointer and count as they are and frees nothing, so the old
    // block must already have been dealt with.
    if (mode & 1) {
        sb->length = view->count;
        sb->data = static_cast<char*>(view->data);
        return view;
    }
    // Mode 4 describes an empty array, without the buffer's count or data; the remaining modes
    // show the current bytes, which still belong to the buffer.
    uint64_t count = mode == 4 ? 0 : sb->length;
    return ste_init_ex(count, mode == 4 ? nullptr : sb->data, 1, nullptr, nullptr, nullptr, nullptr,
                       view);
}
