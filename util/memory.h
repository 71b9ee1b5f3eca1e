// Zero-filling allocator, pointer release and the growable byte buffer StrBuf.
//
// Every core record is allocated with zaqmalloc and released by the free
// function of its module, which nulls the caller's pointer (free_and_null).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Allocates size bytes (0 is taken as 1), filled with zero bytes. On failure
// writes a line to standard error and returns null; never ends the program.
void* zaqmalloc(size_t size);

// Frees *p when it is set and sets it to null. p itself must be valid.
void free_and_null(void** p);

template <class T>
inline void free_and_null(T** p)
{
    std::free(*p);
    *p = nullptr;
}

// Status codes of a StrBuf.
enum StrBufStatus : int32_t {
    STRBUF_OK = 0,
    STRBUF_NO_MEMORY = 1,
    STRBUF_IO_ERROR = 2,
    STRBUF_NO_BUFFER = 3,  // returned for a null buffer, never stored
};

// A growable byte buffer. length and data form one member array of element
// size 1 (the layout of a typed-array member: count first, then the pointer).
// The block holds exactly length bytes; no terminating NUL is kept unless the
// caller stores one as a byte.
struct StrBuf {
    uint64_t length;
    char* data;     // null while length is 0
    int32_t status;
};

StrBuf* strbuf_new();
void strbuf_free(StrBuf** sb);
void strbuf_init(StrBuf* sb);
void strbuf_release(StrBuf* sb);

int strbuf_set_status(StrBuf* sb, int status);
int strbuf_reset_status(StrBuf* sb);
int strbuf_status(const StrBuf* sb);
bool strbuf_ok(const StrBuf* sb);
char* strbuf_data(const StrBuf* sb);
uint64_t strbuf_length(const StrBuf* sb);
// The byte (0..255) at pos; -1 for a null buffer or pos >= length.
int strbuf_char_at(const StrBuf* sb, uint64_t pos);

// Sets the length exactly: new bytes are zero, a length of 0 frees the block.
// On failure: status 1, the old contents stay, result null.
StrBuf* strbuf_resize(StrBuf* sb, uint64_t length);
StrBuf* strbuf_append_str(StrBuf* sb, const char* s);
StrBuf* strbuf_append_buf(StrBuf* sb, const StrBuf* other);
// Replaces the contents by s and its terminating NUL (a null s stores one NUL).
StrBuf* strbuf_assign_str(StrBuf* sb, const char* s);
// Appends s with &, < and > escaped; stops at the first invalid UTF-8 lead
// byte or truncated character with the text "!!! INVALID UTF-8 ENCODING !!!".
StrBuf* strbuf_append_xml(StrBuf* sb, const char* s);
// CR LF and lone CR become LF, in place.
StrBuf* strbuf_normalize_newlines(StrBuf* sb);
// Takes ownership of data (allocated with malloc) as the new contents.
StrBuf* strbuf_adopt(StrBuf* sb, void* data, uint64_t length);
// Hands data and length to the caller and leaves the buffer empty. When no
// address for the data is given, the data is freed instead of being lost.
StrBuf* strbuf_detach(StrBuf* sb, char** data, uint64_t* length);
// Reads a whole file; a null sb creates a new buffer. Status 2 when the file
// cannot be opened, measured or fully read (the buffer is then empty).
StrBuf* strbuf_read_file(StrBuf* sb, const char* path, int normalize);
// Writes all bytes to path: 0 ok, 2 on failure, 3 for a null buffer. The bytes
// go to a new file beside path first (create_beside), which then replaces the
// file, so a failed write leaves an existing file untouched.
int strbuf_write_file(const StrBuf* sb, const char* path);
void strbuf_print(const StrBuf* sb);

// Member-array accessor of a StrBuf for the typed-array routines: member 0 is
// the byte array (length, data) with element size 1 and no callbacks.
struct SteArray;
SteArray* strbuf_info(void* record, uint64_t member, SteArray* view, int mode);
