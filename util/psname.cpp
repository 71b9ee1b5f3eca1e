// PostScript font and file names.
#include "util/psname.h"

#include <algorithm>
#include <cstring>

namespace {

bool invalid_char(unsigned char c)
{
    switch (c) {
    case ' ': case '.': case '(': case ')': case '%': case '[': case ']': case '{': case '}':
    case '<': case '>': case '/': case ';': case ',': case ':': case '`': case '\'': case '~':
    case '^': case '\\': case '"': case 0xBC: case 0xED:
        return true;
    default:
        return false;
    }
}

bool word_start(char c)
{
    return (c >= 'A' && c <= 'Z') || c == '-';
}

std::string text(const char* s)
{
    return s ? std::string(s) : std::string();
}

std::string limited(std::string s)
{
    if (s.size() > kPsNameMax)
        s.resize(kPsNameMax);
    return s;
}

// The file-name stem of a name: the preset stem in mode 1 when one is set,
// else the abbreviation.
std::string stem(const char* name)
{
    const PsNameContext& c = psname_context();
    if (c.mode == 1 && !c.presetStem.empty())
        return c.presetStem;
    return psname_abbreviate(name);
}

bool ends_with(const std::string& s, const char* tail)
{
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

PsNameContext& psname_context()
{
    static PsNameContext context;
    return context;
}

void psname_reset()
{
    psname_context() = PsNameContext();
}

void psname_set_mode(int16_t mode)
{
    psname_context().mode = mode;
}

int16_t psname_mode()
{
    return psname_context().mode;
}

int psname_chars_ok(const char* name)
{
    if (!name || !*name)
        return 0;
    for (const char* p = name; *p; ++p)
        if (invalid_char(static_cast<unsigned char>(*p)))
            return 0;
    return 1;
}

std::string psname_clean(const char* name)
{
    std::string in = text(name), out;
    if (in.empty())
        return out;
    size_t from = 0;
    if (in[0] >= 'A' && in[0] <= 'Z') {
        out += in[0];
        from = 1;
    } else if (in[0] >= 'a' && in[0] <= 'z') {
        out += static_cast<char>(in[0] - 'a' + 'A');
        from = 1;
    } else {
        out += 'F';
    }
    for (size_t i = from; i < in.size(); ++i)
        if (!invalid_char(static_cast<unsigned char>(in[i])))
            out += in[i];
    return limited(out);
}

std::string psname_abbreviate(const char* name)
{
    std::string in = text(name), out;
    size_t i = in.compare(0, 4, "ITC-") == 0 ? 4 : 0;
    bool first = true;
    while (i < in.size()) {
        size_t end = i + 1;
        while (end < in.size() && !word_start(in[end]))
            ++end;
        if (in[i] != '-')
            out += in.substr(i, std::min<size_t>(end - i, first ? 5 : 3));
        first = false;
        i = end;
    }
    return limited(out);
}

std::string psname_family_prefix(const char* family, const char* name)
{
    const bool mode1 = psname_mode() == 1;
    std::string s = psname_clean(mode1 && name ? name : family);
    if (!mode1) {
        size_t i = 0;
        while (i < s.size() && word_start(s[i]))
            ++i;
        while (i < s.size() && !word_start(s[i]))
            ++i;
        s.resize(i);
    } else {
        size_t dash = s.find('-');
        if (dash != std::string::npos) {
            s.resize(dash);
        } else if (s.size() >= 4) {
            for (const char* tail : {"Ou1", "In1", "Re1", "Sh1", "Ro1"})
                if (ends_with(s, tail)) {
                    s.resize(s.size() - 3);
                    break;
                }
        }
    }
    return s;
}

std::string psname_psf_file(const char* name, const char* family)
{
    std::string s = stem(name);
    if (!family || !*family)
        s += ".psf";
    return s;
}

std::string psname_afm_file(const char* name)
{
    return stem(name) + ".afm";
}

std::string psname_scr_file(const char* name, const char* second)
{
    if (psname_mode() == 1 && second)
        name = second;
    std::string cleaned = psname_clean(name);
    return stem(cleaned.c_str()) + ".scr";
}

int psname_family_ok(const char* family)
{
    if (!family || !*family || std::strchr(family, ':'))
        return 0;
    if (psname_mode() != 1 && psname_scr_file(family, nullptr).size() >= kPsFileNameLimit)
        return 0;
    return 1;
}

int psname_valid(const char* name, const char* family)
{
    if (!psname_chars_ok(name))
        return 0;
    if (psname_psf_file(name, family).size() >= kPsFileNameLimit)
        return 0;
    if (psname_afm_file(name).size() >= kPsFileNameLimit)
        return 0;
    if (psname_mode() == 1 && psname_scr_file(family, name).size() >= kPsFileNameLimit)
        return 0;
    if (std::strcmp(name, "ITC-") == 0)
        return 0;
    if (!family || !*family)
        return 1;
    if (!psname_family_ok(family))
        return 0;
    std::string prefix = psname_family_prefix(family, name);
    return !prefix.empty() && std::strncmp(name, prefix.c_str(), prefix.size()) == 0 ? 1 : 0;
}

int psname_fit(const char* text_in, std::string* name)
{
    std::string s = text(text_in), out;
    for (char c : s) {
        if (invalid_char(static_cast<unsigned char>(c)))
            break;
        out += c;
    }
    if (out.empty())
        out = "F";
    out = limited(out);
    int ok = psname_family_ok(out.c_str());
    while (!ok && out.size() > 1) {
        out.pop_back();
        ok = psname_family_ok(out.c_str());
    }
    if (name)
        *name = out;
    return ok;
}

int psname_from_style(const char* base, int bits, std::string* name)
{
    std::string out;
    int ok;
    if (psname_mode() == 1) {
        out = psname_family_prefix(base, nullptr);
        ok = psname_valid(out.c_str(), "");
    } else {
        out = psname_clean(base);
        static const char* const kSuffixes[] = {"Bold",    "Italic",  "Underline", "Outline",
                                                "Shadow",  "Condens", "Extend"};
        size_t running = out.size();
        auto add = [&](const char* suffix) {
            running += std::strlen(suffix);
            if (running <= 254)
                out += suffix;
        };
        if ((bits & 0x7F) == 0)
            add("Normal");
        for (int b = 0; b < 7; ++b)
            if (bits & (1 << b))
                add(kSuffixes[b]);
        ok = psname_valid(out.c_str(), "");
        while (!ok && out.size() > 1) {
            out.pop_back();
            ok = psname_valid(out.c_str(), "");
        }
    }
    if (name)
        *name = out;
    return ok;
}

namespace {

std::string before_dot(const char* file)
{
    std::string s = text(file);
    size_t dot = s.find('.');
    if (dot != std::string::npos)
        s.resize(dot);
    return s;
}

}  // namespace

std::string psname_ext_s1(const char* file)
{
    return limited(before_dot(file) + ".S1");
}

std::string psname_ext_afm(const char* file)
{
    return limited(before_dot(file) + ".AFM");
}

std::string psname_ext_sc(const char* file, int16_t number)
{
    return limited(before_dot(file) + ".SC" + std::to_string(number));
}

std::string psname_add_jp_suffix(const char* name)
{
    return limited(text(name) + " \x8A\xDB\x8A\xBF");
}
