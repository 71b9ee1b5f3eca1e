// Sequential outline font files ("be", "vx", "qq", "sc").
//
// A file is a sequence of records of 2048 16-bit words. Record 1 starts with
// the font header (a chain of length-prefixed sections) and the character
// directory; the character records follow. Positions are addresses
// (record >= 1, word 1..2048). New files are little-endian; a file whose
// word 1 reads 0x3700 is in the other byte order and keeps it when written
// back. The held image always holds numbers in machine order; the text words
// 3..49 of record 1 keep their file byte order.
//
// Every routine of this layer takes its arguments by address, in the manner
// of the numeric outline code its callers come from, and reports through a
// status argument (0 = success). Used from the GUI thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// ---------------------------------------------------------------------------
// Words and addresses

constexpr int kSeqRecordWords = 2048;
constexpr int kSeqPathField = 256;   // the fixed path field of the store
constexpr int kSeqMaxPath = 255;     // longest path accepted (characters)
constexpr int kSeqHeadEntries = 100; // floats of a character header

// Status codes of the sequential layer.
enum RwsSeqStatus : int32_t {
    SEQ_OK = 0,
    SEQ_NO_ACCESS = 1,
    SEQ_NO_FILE = 2,
    SEQ_READ_ERROR = 3,   // also a damaged header or record
    SEQ_WRITE_ERROR = 4,
    SEQ_BAD_UNIT = 5,     // unit outside 1..99, taken, or file not created
    SEQ_NO_ROOM = 17,     // a capacity is exceeded: grow and call again
    SEQ_NOT_FOUND = 18,
    SEQ_EXISTS = 19,
    SEQ_SCAN_SCALE = 21,
    SEQ_BAD_ARGUMENT = 101,
};

// 2048-radix pair: high = (n - 1) div 2048, low = n - 2048 * high (1..2048).
void radix2048_split(int64_t n, int16_t* high, int16_t* low);
// The value of a pair; -1 when the pair is not well formed (high < 0 or low
// outside 1..2048).
int64_t radix2048_join(int16_t high, int16_t low);

// Character numbers 32768..65534 are stored as number - 65535.
// Defined here: the directory scans convert every entry they pass.
inline int32_t charnum_to_stored(int32_t number)
{
    return number > 32767 ? number - 65535 : number;
}
inline int32_t charnum_from_stored(int32_t stored)
{
    return stored < 0 ? stored + 65535 : stored;
}

// Character key: font number in the high 16 bits, character in the low 16.
void key_unpack(uint32_t key, uint32_t* font, uint32_t* character);

// ---------------------------------------------------------------------------
// Unit table: 100 stream slots (units 1..99, slot 0 unused)

struct SeqUnitSlot {
    std::FILE* stream = nullptr;
    std::string path;     // the file's path, for the write-beside of write-back
    bool writable = false;
    bool block = false;   // taken by a block font (set by the font handle)
    bool fresh = false;   // created on this unit (rws function 2, rws_create_beside): it
                          // holds nothing from before, so write-back writes it in place
    bool reused = false;  // a file kept by rws_create_over whose old words are not all
                          // written over yet
};

struct SeqUnitTable {
    SeqUnitSlot slots[100];
};

// The program-wide table.
SeqUnitTable& seq_unit_table();
// Closes every stream and empties every slot (tests, shutdown).
void seq_unit_table_reset();
// The slot of a unit 1..99, or null.
SeqUnitSlot* seq_unit_slot(int unit);
// True when the unit is 1..99 and its slot holds neither a stream nor a block
// font.
bool seq_unit_is_free(int unit);
// Units used by fixed callers (converters, debug writers, the letter
// generator); an allocator of free units for font handles skips them.
bool seq_unit_reserved(int unit);
// Closes the unit's stream (when any) and empties the slot.
void seq_unit_close(int unit);

// ---------------------------------------------------------------------------
// The file: open, create, write back, close

// rws(function, unit, path, image, size, kind, status, path_len)
//   function 1 open read/write, 4 open read-only, 2 create (kind 's'),
//   3 write back (stamping the change date), 5 close.
// path is a fixed field of path_len characters; trailing blanks and NULs are
// cut; a longer name than 255 characters is refused (never cut). A unit whose
// slot is taken is refused with status 5. A failed open closes its stream and
// empties the slot. Function 5 always empties the slot. Write-back writes the
// new file beside the old one and renames it over the old one, so a failure
// leaves the old file as it was.
void rws(const int32_t* function, const int32_t* unit, const char* path, int16_t* image,
         const int32_t* size, char* kind, int32_t* status, int32_t path_len);

// Creates a new, empty sequential font beside target, as rws function 2
// creates one but exclusively under a fresh name in target's folder with
// target's permissions (create_beside), and opens it on unit. *temp_path
// receives its name; the caller renames it over target once the font is
// complete. Status 0, 5 (unit taken, or the file cannot be created) or 101.
void rws_create_beside(const int32_t* unit, const char* target, std::string* temp_path,
                       char* kind, int32_t* status);

// Opens the font file at path (a field of path_len characters, as for rws) on
// unit to be written over, as rws function 2 creates one: a plain file there
// with no other name is kept and written over from its start, so that a font
// written anew into the same file again and again keeps its blocks; anything
// else there (a link, a file with other names) is unlinked and a new file
// created exclusively in its place. The file comes out as a new one would:
// the write-back of a whole font writes it in place and cuts the file to its
// length; a font written header-only empties the file first.
// Status 0, 5 (unit taken, path refused, or the file cannot be opened or
// created) or 101.
void rws_create_over(const int32_t* unit, const char* path, int32_t path_len, char* kind,
                     int32_t* status);

// Record functions. Record numbers count from 1. kind 'S' or 'B' swaps the
// byte order; for record 1 the text words 3..49 stay in file order.
void rws_read_record(std::FILE* stream, int32_t n, int16_t* buffer, char kind, int32_t* status);
void rws_read_words(std::FILE* stream, int32_t n, int32_t count, int16_t* buffer, char kind,
                    int32_t* status);
void rws_write_record(std::FILE* stream, int32_t n, int16_t* buffer, char kind, int32_t* status);
void rws_swap_words(int32_t count, int16_t* words);

// ---------------------------------------------------------------------------
// Header and directory

// The header chain of an image, checked: L = word 0 (unsigned), section
// lengths b (word 56) and c, directory length D, and the free pointer.
struct SeqHeaderInfo {
    int32_t L = 0;         // header + directory words
    int32_t b = 0, c = 0;  // lengths of sections 2 and 3
    int32_t dir = 0;       // index of the directory length word D
    int32_t D = 0;
    int32_t entries = 0;   // (D - 3) / 3
    int32_t free_record = 0, free_word = 0;
    int64_t free_index = 0; // (free record - 1) * 2048 + free word
};
// 0 when the chain is consistent and lies within image_words; else 3.
int seq_header_parse(const int16_t* image, int64_t image_words, SeqHeaderInfo* info);

// vdx_chardir(function, number, record, word, image, delta, status): the
// directory operations 1 look up, 2 next by number, 10 previous by number,
// 3 store an address, 4 set / 7 get the free pointer, 5 first / 9 next by
// address, 6 delete, 8 move all addresses up by delta, 11 new number.
// image_words bounds the image (the default trusts word 0); a damaged header
// chain gives status 3, an unknown function 101.
void vdx_chardir(const int32_t* function, int32_t* number, int32_t* record, int32_t* word,
                 int16_t* image, const int32_t* delta, int32_t* status,
                 int64_t image_words = -1);
// Function 3 for a number whose stored form is known to have no entry: the
// new entry goes behind the last one without the search. 0, 3 or 17.
int seq_dir_append_absent(int16_t* image, int64_t image_words, int32_t number, int32_t record,
                          int32_t word);

// Fills the header of a new sequential font: name and tag fields joined to a
// 14-character text without blanks, today's date, section lengths and an
// empty directory with the free pointer at record 1, word 1024. image must
// hold at least 79 words.
void rws_seq_header_init(int16_t* image, const char* name, const char* tag, int32_t name_len,
                         int32_t tag_len);

// ---------------------------------------------------------------------------
// Character records

// rws_seq_char_io(command, unit, number, kind, image, size, head, khead,
// khead_cap, data, data_cap, status, command_len): finds, reads, writes,
// overwrites, appends and deletes character records. Commands (either
// spelling): READ, NEXT, PREV, WRITE, OVER, NEW, APP, DEL and CHECK (read
// when present, else write). Any other word is refused with status 101.
void rws_seq_char_io(const char* command, const int32_t* unit, int32_t* number, char* kind,
                     int16_t* image, const int32_t* size, float* head, int16_t* khead,
                     const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
                     int32_t* status, int32_t command_len);

// ---------------------------------------------------------------------------
// Internal helpers shared by the files of this layer

namespace seqfile_detail {
enum class SeqCommand { Read, Next, Prev, Write, Over, New, App, Del, Check, Wwrf, Other };
SeqCommand parse_command(const char* command, int32_t len);
// Reads count file words starting at 0-based file word index first (beyond
// the header records), swapping for kind 'S'/'B'. 0 or 3.
int read_span(std::FILE* f, int64_t first, int64_t count, int16_t* out, char kind);
// Writes count words at file word index first; 0 or 4.
int write_span(std::FILE* f, int64_t first, int64_t count, const int16_t* in, char kind);
// Writes the new contents of the unit's file beside it with produce (into a
// file created exclusively in its folder with its permissions, create_beside)
// and renames it over the file; the unit's stream is reopened on the new
// file. On failure the old file and the stream stay as they were.
int rewrite_beside(SeqUnitSlot* slot, const std::function<int(std::FILE*)>& produce);
// Empties the file that rws_create_over kept on the unit before the font is
// written into it piece by piece (header-only), so that nothing of the old
// file stays in what the font does not write; 0 or 4.
int forget_reused_words(SeqUnitSlot* slot);
// The write-back of rws function 3 (the change date stamped); 0, 3 or 4. A
// file created on the unit is written in place; any other through
// rewrite_beside.
int write_back(int unit, int16_t* image, int32_t size, char kind);
// rws_seq_char_io that also tells whether it read a record into head.
void seq_char_io(const char* command, int32_t command_len, int32_t unit, int32_t* number,
                 char* kind, int16_t* image, int32_t size, float* head, int16_t* khead,
                 int32_t khead_cap, int16_t* data, int32_t data_cap, int32_t* status,
                 bool* did_read);
// The same with the command already parsed (parse_command).
void seq_char_io(SeqCommand cmd, int32_t unit, int32_t* number, char* kind, int16_t* image,
                 int32_t size, float* head, int16_t* khead, int32_t khead_cap, int16_t* data,
                 int32_t data_cap, int32_t* status, bool* did_read);
// vdx_chardir on an image whose header chain h the caller has just parsed with the bound
// image_words (and not changed since): the status of the function.
int32_t chardir_parsed(const SeqHeaderInfo& h, int32_t function, int32_t* number,
                       int32_t* record, int32_t* word, int16_t* image, const int32_t* delta,
                       int64_t image_words);
// seq_dir_append_absent on an image whose header chain h was parsed likewise.
int32_t append_absent_parsed(const SeqHeaderInfo& h, int16_t* image, int64_t image_words,
                             int32_t number, int32_t record, int32_t word);
} // namespace seqfile_detail

// ---------------------------------------------------------------------------
// Record coders: points (kinds, x, y) to data words and back
//
// Data words (counted from 1): words 1-2 the data length P = 2N + 2
// (2048-radix); then X and Y of each point, made positive and 1-based,
// rounded, with the point kind in the two signs. Each coder encodes for its
// command words and decodes for any other; head is the header it works on
// (the entry points below hand it a copy, so their caller's header never
// changes on a write). Status 17 when data, contour header or points do not
// fit; 101 when the caller's arrays or header are not a valid character; 3
// when stored data words or contour header are damaged.

void rws_be_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len);
void rws_be_conic_coder(const char* command, int16_t* data, const int32_t* data_cap,
                        float* head, int16_t* khead, const int32_t* khead_cap, int16_t* types,
                        float* x, float* y, const int32_t* points_cap, int32_t* status,
                        int32_t command_len);
void rws_be_param_coder(const char* command, const float* denominator, int16_t* data,
                        const int32_t* data_cap, float* head, int16_t* khead,
                        const int32_t* khead_cap, int16_t* types, float* x, float* y,
                        const int32_t* points_cap, int32_t* status, int32_t command_len);
void rws_vx_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len);
void rws_ro_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len);
void rws_sb_coder(const char* command, int16_t* data, const int32_t* data_cap, float* head,
                  int16_t* khead, const int32_t* khead_cap, int16_t* types, float* x, float* y,
                  const int32_t* points_cap, int32_t* status, int32_t command_len);

// Entry points: code, read or write the record (rws_seq_char_io), decode.
// A read fills the caller's header, contour header, data and point arrays; a
// write leaves the caller's header as it was (APP stores the new number in
// head entry 3 and number). Trailing arguments are the field lengths of the
// text arguments.

// "be" and "qq" fonts. tag and spare are not used.
void rws_be_qq_record_io(const char* command, const int32_t* unit, int32_t* number, char* kind,
                         const char* tag, const void* spare, int16_t* image, const int32_t* size,
                         float* head, int16_t* khead, const int32_t* khead_cap, int16_t* data,
                         const int32_t* data_cap, int16_t* types, float* x, float* y,
                         const int32_t* points_cap, int32_t* status, int32_t command_len,
                         int32_t kind_len, int32_t tag_len);

// "vx" fonts; subformat "vx", "ro" or "sb" (either case) chooses the coder,
// any other codes nothing (the data words are written and read as held).
void rwbvdx(const char* command, const int32_t* unit, int32_t* number, char* kind,
            const char* subformat, int16_t* image, const int32_t* size, float* head,
            int16_t* khead, const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
            int16_t* types, float* x, float* y, const int32_t* points_cap, int32_t* status,
            int32_t command_len, int32_t kind_len, int32_t subformat_len);

// The converter's "be" output: subformat "cn" (either case) for conic
// apexes, else value points with the denominator.
void rws_be_param_record_io(const char* command, const int32_t* unit, int32_t* number,
                            char* kind, const char* subformat, const float* denominator,
                            int16_t* image, const int32_t* size, float* head, int16_t* khead,
                            const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
                            int16_t* types, float* x, float* y, const int32_t* points_cap,
                            int32_t* status, int32_t command_len, int32_t kind_len,
                            int32_t subformat_len);

// Entries of the line table of a scan-line character (2 + lines).
constexpr int32_t kScanLineTableCap = 30002;

// "sc" fonts: scan runs and the line table (kScanLineTableCap entries)
// instead of points. A "WWRF"/"wwrf" command is rewritten to "write" in the
// caller's command buffer.
void rws_sc_char_io(char* command, const int32_t* unit, int32_t* number, char* kind,
                    int16_t* image, const int32_t* size, float* head, int16_t* khead,
                    const int32_t* khead_cap, int16_t* data, const int32_t* data_cap,
                    int16_t* runs, const int32_t* runs_cap, int32_t* lines, int32_t* status,
                    int32_t command_len, int32_t kind_len);
