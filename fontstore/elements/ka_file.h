// KA element files: for each character of a font, the elements it is made
// of, each named by a class and an element number and placed at an offset in
// font units. One text line per character: number, element count, then four
// fields per element (class, element, xu, yu), every field ended by ",".
#pragma once

#include <cstdint>

struct SteArray;

struct KaElement {
    int32_t klass;    // element class
    int32_t element;  // element number within the class
    int32_t xu, yu;   // offset in font units
    int32_t refv;     // kept in memory only
    int32_t hid;      // kept in memory only; 1 = hidden for ka_find_element
};

struct KaChar {
    uint32_t number;
    int32_t count;
    KaElement* elements;
};

struct KaFile {
    int32_t count;
    KaChar* chars;
};

// Receives the messages of the KA and SMF routines (text ends with a line feed). With
// no receiver set they are dropped; the statuses still say what failed.
typedef void (*KaMessageFunc)(void* context, const char* text);
void ka_set_message_sink(KaMessageFunc func, void* context);

// Reads a KA file; null and a non-zero *status on any failure (nothing
// partly read is returned).
KaFile* readka(const char* path, int* status);
// Write every character (writeka_used: those with a number other than 0).
// *status 1 when the file cannot be created; the result is that of closing
// the file (0 = written).
int writeka(const KaFile* file, const char* path, int* status);
int writeka_used(const KaFile* file, const char* path, int* status);
// Blank-padded path of length pathLength: mode 1 reads into *file, mode 3
// writes *file, other modes only set *status to 0.
void rwka(int mode, KaFile** file, const char* path, int* status, int pathLength);

KaFile* ka_new(int* status);
void ka_free(KaFile** file);

KaChar* ka_find_char(KaFile* file, uint32_t number);
int ka_add_element(KaFile* file, uint32_t number, int32_t klass, int32_t element, int32_t xu,
                   int32_t yu, int32_t refv);
int ka_add_element_unique(KaFile* file, uint32_t number, int32_t klass, int32_t element,
                          int32_t xu, int32_t yu);
int ka_replace_elements(const KaChar* source, KaFile* file);
int ka_merge_char(const KaChar* source, KaFile* file);
void ka_sort_elements(KaFile* file);
void ka_sort_chars(KaFile* file);

// qsort orders over KaElement / KaChar.
int ka_element_compare(const void* a, const void* b);       // class, xu
int ka_element_full_compare(const void* a, const void* b);  // class, xu, yu, element
int ka_number_compare(const void* a, const void* b);        // number as signed
// 0 when equal (numbers only compared when checkNumber is set), else 1.
int ka_char_compare(const KaChar* a, const KaChar* b, int checkNumber);

// First element (class, element) not hidden: 1 with its index, the
// character's number and its offset; 0 when there is none.
int ka_find_element(const KaChar* ch, int32_t klass, int32_t element, int32_t* index,
                    uint32_t* number, int32_t* xu, int32_t* yu);
int32_t ka_count_element(const KaChar* ch, int32_t klass, int32_t element);
KaElement* ka_find_element_by_refv(KaFile* file, int32_t klass, int32_t refv);
// 1 + the largest element number of the class, at least 1001.
int32_t ka_next_element_id(const KaFile* file, int32_t klass);
// Nearest element of the probe's class (first on ties); null when none.
KaElement* match_element(const KaElement* probe, KaChar* ch);
int xshift_class_vers(KaFile* file, int32_t klass, int32_t element, int32_t dx);
// Replaces every (class, element) by list[0] and appends list[1..n-1], all
// placed relative to the replaced element's offset. n must be at least 1.
int ka_overwrite_element(KaFile* file, int32_t klass, int32_t element, const KaElement* list,
                         int32_t n);
void ka_dump_char(const KaChar* ch, int indent);
void ka_dump_element(const KaElement* e, int indent);

// Member-array accessors for the typed array (member 0 only).
SteArray* KAFile_info(void* record, uint64_t member, SteArray* view, int mode);
SteArray* KAChar_info(void* record, uint64_t member, SteArray* view, int mode);
