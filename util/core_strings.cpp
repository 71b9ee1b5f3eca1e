#include "util/core_strings.h"

#include "util/core_message.h"
#include "util/memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

char* fstr_to_cstr(const char* field, int32_t length)
{
    int32_t n = (field && length > 0) ? length : 0;
    while (n > 0 && field[n - 1] == ' ')
        --n;
    char* s = static_cast<char*>(zaqmalloc(static_cast<size_t>(n) + 1));
    if (s && n > 0)
        std::memcpy(s, field, static_cast<size_t>(n));
    return s;
}

int32_t fstr_len(const char* field, int32_t length)
{
    int32_t n = (field && length > 0) ? length : 0;
    while (n > 0 && field[n - 1] == ' ')
        --n;
    return n;
}

void fstr_getenv(const char* name, char* value, int32_t nameLength, int32_t valueLength)
{
    if (value && valueLength > 0)
        std::memset(value, ' ', static_cast<size_t>(valueLength));
    const int32_t n = fstr_len(name, nameLength);
    if (n == 0 || n > 255 || !value || valueLength <= 0)
        return;
    char key[256];
    std::memcpy(key, name, static_cast<size_t>(n));
    key[n] = '\0';
    const char* v = std::getenv(key);
    if (!v)
        return;
    const size_t len = std::strlen(v);
    if (len <= static_cast<size_t>(valueLength))
        std::memcpy(value, v, len);
}

void fstr_getenv_status(const char* name, char* value, int32_t* length, int32_t* status,
                        int32_t nameLength, int32_t valueLength)
{
    fstr_getenv(name, value, nameLength, valueLength);
    const int32_t n = fstr_len(value, valueLength);
    if (length)
        *length = n;
    if (status)
        *status = n == 0 ? 1 : 0;
}

void cstr_to_fstr(const char* string, char* field, int32_t length)
{
    if (!field || length <= 0)
        return;
    std::memset(field, ' ', static_cast<size_t>(length));
    if (!string)
        return;
    size_t n = std::strlen(string);
    if (n > static_cast<size_t>(length))
        n = static_cast<size_t>(length);
    std::memcpy(field, string, n);
}

int read_whole_file(const char* path, char** buffer, int64_t* size, int* status)
{
    char* dummyBuffer = nullptr;
    int64_t dummySize = 0;
    int dummyStatus = 0;
    if (!buffer)
        buffer = &dummyBuffer;
    if (!size)
        size = &dummySize;
    if (!status)
        status = &dummyStatus;
    *buffer = nullptr;
    *size = 0;
    *status = 0;
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        core_message(">>> ERROR: Cannot open %s\n", path ? path : "");
        return *status = 1;
    }
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || st.st_size < 0) {
        core_message(">>> ERROR: Cannot stat %s\n", path);
        std::fclose(f);
        return *status = 2;
    }
    const uint64_t total = static_cast<uint64_t>(st.st_size);
    // The buffer and its 100 extra bytes must fit a size the allocator and
    // the callers' offsets can take.
    char* data = total <= static_cast<uint64_t>(PTRDIFF_MAX) - 100
                     ? static_cast<char*>(std::malloc(static_cast<size_t>(total) + 100))
                     : nullptr;
    if (!data) {
        core_message(">>> ERROR: Cannot malloc for %s\n", path);
        std::fclose(f);
        return *status = 3;
    }
    uint64_t done = 0;
    while (done < total) {
        const size_t chunk = total - done < 4096 ? static_cast<size_t>(total - done) : 4096;
        const size_t got = std::fread(data + done, 1, chunk, f);
        if (got == 0) {
            core_message(">>> ERROR: read error on key file\n");
            core_message(">>> INFO: offset = %lld, remain = %lld,readsize = %d\n",
                         static_cast<long long>(done), static_cast<long long>(total - done),
                         static_cast<int>(chunk));
            std::free(data);
            std::fclose(f);
            return *status = 9;
        }
        done += got;
    }
    std::fclose(f);
    *buffer = data;
    *size = static_cast<int64_t>(total);
    return 0;
}

namespace {

struct FeatureName {
    const char* tag;
    const char* name;
};

// The registered features of the OpenType layout tag registry, in its order.
const FeatureName kFeatureNames[] = {
    {"aalt", "Access All Alternates"},
    {"abvf", "Above-base Forms"},
    {"abvm", "Above-base Mark Positioning"},
    {"abvs", "Above-base Substitutions"},
    {"afrc", "Alternative Fractions"},
    {"akhn", "Akhands"},
    {"blwf", "Below-base Forms"},
    {"blwm", "Below-base Mark Positioning"},
    {"blws", "Below-base Substitutions"},
    {"calt", "Contextual Alternates"},
    {"case", "Case-Sensitive Forms"},
    {"ccmp", "Glyph Composition / Decomposition"},
    {"clig", "Contextual Ligatures"},
    {"cpsp", "Capital Spacing"},
    {"cswh", "Contextual Swash"},
    {"curs", "Cursive Positioning"},
    {"c2sc", "Small Capitals From Capitals"},
    {"c2pc", "Petite Capitals From Capitals"},
    {"dist", "Distances"},
    {"dlig", "Discretionary Ligatures"},
    {"dnom", "Denominators"},
    {"expt", "Expert Forms"},
    {"falt", "Final Glyph on Line Alternates"},
    {"fin2", "Terminal Forms #2"},
    {"fin3", "Terminal Forms #3"},
    {"fina", "Terminal Forms"},
    {"frac", "Fractions"},
    {"fwid", "Full Widths"},
    {"half", "Half Forms"},
    {"haln", "Halant Forms"},
    {"halt", "Alternate Half Widths"},
    {"hist", "Historical Forms"},
    {"hkna", "Horizontal Kana Alternates"},
    {"hlig", "Historical Ligatures"},
    {"hngl", "Hangul"},
    {"hojo", "Hojo Kanji Forms (JIS X 0212-1990 Kanji Forms)"},
    {"hwid", "Half Widths"},
    {"init", "Initial Forms"},
    {"isol", "Isolated Forms"},
    {"ital", "Italics"},
    {"jalt", "Justification Alternates"},
    {"jp04", "JIS2004 Forms"},
    {"jp78", "JIS78 Forms"},
    {"jp83", "JIS83 Forms"},
    {"jp90", "JIS90 Forms"},
    {"kern", "Kerning"},
    {"lfbd", "Left Bounds"},
    {"liga", "Standard Ligatures"},
    {"ljmo", "Leading Jamo Forms"},
    {"lnum", "Lining Figures"},
    {"locl", "Localized Forms"},
    {"mark", "Mark Positioning"},
    {"med2", "Medial Forms #2"},
    {"medi", "Medial Forms"},
    {"mgrk", "Mathematical Greek"},
    {"mkmk", "Mark to Mark Positioning"},
    {"mset", "Mark Positioning via Substitution"},
    {"nalt", "Alternate Annotation Forms"},
    {"nlck", "NLC Kanji Forms"},
    {"nukt", "Nukta Forms"},
    {"numr", "Numerators"},
    {"onum", "Oldstyle Figures"},
    {"opbd", "Optical Bounds"},
    {"ordn", "Ordinals"},
    {"ornm", "Ornaments"},
    {"palt", "Proportional Alternate Widths"},
    {"pcap", "Petite Capitals"},
    {"pnum", "Proportional Figures"},
    {"pres", "Pre-base Substitutions"},
    {"pstf", "Post-base Forms"},
    {"psts", "Post-base Substitutions"},
    {"pwid", "Proportional Widths"},
    {"qwid", "Quarter Widths"},
    {"rand", "Randomize"},
    {"rlig", "Required Ligatures"},
    {"rphf", "Reph Forms"},
    {"rtbd", "Right Bounds"},
    {"rtla", "Right-to-left alternates"},
    {"ruby", "Ruby Notation Forms"},
    {"salt", "Stylistic Alternates"},
    {"sinf", "Scientific Inferiors"},
    {"size", "Optical size"},
    {"smcp", "Small Capitals"},
    {"smpl", "Simplified Forms"},
    {"ss01", "to 'ss20' Stylistic Set 1 to 20"},
    {"subs", "Subscript"},
    {"sups", "Superscript"},
    {"swsh", "Swash"},
    {"titl", "Titling"},
    {"tjmo", "Trailing Jamo Forms"},
    {"tnam", "Traditional Name Forms"},
    {"tnum", "Tabular Figures"},
    {"trad", "Traditional Forms"},
    {"twid", "Third Widths"},
    {"unic", "Unicase"},
    {"valt", "Alternate Vertical Metrics"},
    {"vatu", "Vattu Variants"},
    {"vert", "Vertical Writing"},
    {"vhal", "Alternate Vertical Half Metrics"},
    {"vjmo", "Vowel Jamo Forms"},
    {"vkna", "Vertical Kana Alternates"},
    {"vkrn", "Vertical Kerning"},
    {"vpal", "Proportional Alternate Vertical Metrics"},
    {"vrt2", "Vertical Alternates and Rotation"},
    {"zero", "Slashed Zero"},
};

static_assert(sizeof kFeatureNames / sizeof kFeatureNames[0] == 105,
              "the friendly-name table holds 105 features");

} // namespace

const char* feature_friendly_name(const char* tag)
{
    if (tag)
        for (const FeatureName& f : kFeatureNames)
            if (std::strcmp(f.tag, tag) == 0)
                return f.name;
    return "no_friendly_name_available";
}

void* calloc_bytes(uint32_t size)
{
    return std::calloc(size ? size : 1, 1);
}

void clear_part_arrays(int16_t* kinds, int32_t kindCount, int32_t* first, int32_t* second,
                       int32_t* third, int32_t entryCount, int32_t* counter1, int32_t* counter2)
{
    if (counter1)
        *counter1 = 0;
    if (counter2)
        *counter2 = 0;
    if (entryCount > 0) {
        const size_t n = sizeof(int32_t) * static_cast<size_t>(entryCount);
        if (first)
            std::memset(first, 0, n);
        if (second)
            std::memset(second, 0, n);
        if (third)
            std::memset(third, 0, n);
    }
    if (kinds && kindCount > 0)
        std::memset(kinds, 0, sizeof(int16_t) * static_cast<size_t>(kindCount));
}
