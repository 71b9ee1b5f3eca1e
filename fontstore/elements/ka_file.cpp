// KA element files: reading, writing and editing the element lists of the
// characters of a font.
#include "fontstore/elements/ka_file.h"
#include "fontstore/elements/ka_message.h"

#include "util/util.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct KaMessages {
    KaMessageFunc func = nullptr;
    void* context = nullptr;
};

KaMessages& ka_messages()
{
    static KaMessages m;
    return m;
}

} // namespace

// A decimal field: leading blanks skipped, an optional sign, digits up to the
// first other character; no digits give 0. Values beyond 32 bits are held at
// the nearest limit.
int32_t ka_field_int(const char* s)
{
    if (!s)
        return 0;
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '-' || *s == '+')
        negative = *s++ == '-';
    int64_t v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v < (int64_t(1) << 32))
            v = v * 10 + (*s - '0');
        ++s;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

void ka_message(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const KaMessages& m = ka_messages();
    if (m.func)
        m.func(m.context, text);
}

namespace {

KaChar* append_char(KaFile* file, uint32_t number)
{
    if (file->count == INT32_MAX)
        return nullptr;
    auto* chars = static_cast<KaChar*>(
        std::realloc(file->chars, (static_cast<size_t>(file->count) + 1) * sizeof(KaChar)));
    if (!chars)
        return nullptr;
    file->chars = chars;
    KaChar* c = &chars[file->count++];
    *c = KaChar{};
    c->number = number;
    return c;
}

KaElement* append_element(KaChar* ch)
{
    if (ch->count == INT32_MAX)
        return nullptr;
    auto* els = static_cast<KaElement*>(
        std::realloc(ch->elements, (static_cast<size_t>(ch->count) + 1) * sizeof(KaElement)));
    if (!els)
        return nullptr;
    ch->elements = els;
    KaElement* e = &els[ch->count++];
    *e = KaElement{};
    return e;
}

// Copies the class, element and offset of n elements into a new array (refv
// and hid 0). Null when n is 0 or memory runs out.
KaElement* copy_positions(const KaElement* src, int32_t n)
{
    if (n <= 0)
        return nullptr;
    auto* out = static_cast<KaElement*>(zaqmalloc(static_cast<size_t>(n) * sizeof(KaElement)));
    if (!out)
        return nullptr;
    for (int32_t i = 0; i < n; ++i) {
        out[i].klass = src[i].klass;
        out[i].element = src[i].element;
        out[i].xu = src[i].xu;
        out[i].yu = src[i].yu;
    }
    return out;
}

int write_chars(const KaFile* file, const char* path, int* status, bool usedOnly)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    std::FILE* f = path ? std::fopen(path, "w") : nullptr;
    if (!f) {
        *status = 1;
        ka_message("<writeka> cannot open output file %s\n", path ? path : "");
        return -1;
    }
    *status = 0;
    bool ok = true;
    const int32_t count = file ? file->count : 0;
    for (int32_t i = 0; i < count && ok; ++i) {
        const KaChar& c = file->chars[i];
        if (usedOnly && c.number == 0)
            continue;
        ok = std::fprintf(f, "%d,%d,", static_cast<int32_t>(c.number), c.count) > 0;
        for (int32_t k = 0; k < c.count && ok; ++k) {
            const KaElement& e = c.elements[k];
            ok = std::fprintf(f, "%d,%d,%d,%d,", e.klass, e.element, e.xu, e.yu) > 0;
        }
        ok = ok && std::fputc('\n', f) != EOF;
    }
    const int closed = std::fclose(f);
    return ok ? closed : (closed ? closed : EOF);
}

int cmp3(int64_t a, int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

void ka_set_message_sink(KaMessageFunc func, void* context)
{
    ka_messages().func = func;
    ka_messages().context = context;
}

KaFile* ka_new(int* status)
{
    auto* file = static_cast<KaFile*>(zaqmalloc(sizeof(KaFile)));
    if (!file) {
        if (status)
            *status = 1;
        ka_message("<readka> malloc failed \n");
        return nullptr;
    }
    if (status)
        *status = 0;
    return file;
}

void ka_free(KaFile** file)
{
    if (!file || !*file)
        return;
    KaFile* f = *file;
    for (int32_t i = 0; i < f->count; ++i)
        std::free(f->chars[i].elements);
    std::free(f->chars);
    std::free(f);
    *file = nullptr;
}

KaFile* readka(const char* path, int* status)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    TextTable* table = nullptr;
    const int read = path ? readtable(&table, path, ",") : 1;
    if (read != 0 || !table) {
        ka_message("<readka> Cannot open %s\n", path ? path : "");
        *status = read ? read : 1;
        readtable_free(&table);
        return nullptr;
    }
    KaFile* file = static_cast<KaFile*>(zaqmalloc(sizeof(KaFile)));
    if (file && table->count > 0)
        file->chars = static_cast<KaChar*>(
            zaqmalloc(static_cast<size_t>(table->count) * sizeof(KaChar)));
    if (!file || (table->count > 0 && !file->chars)) {
        *status = 1;
        ka_message("<readka> malloc failed \n");
        std::free(file);
        readtable_free(&table);
        return nullptr;
    }
    *status = 0;
    for (int32_t r = 0; r < table->count; ++r) {
        const TextTableRow& row = table->rows[r];
        if (row.count < 2) {
            *status = 1;
            ka_message("<readka> too few columns in file , record #%d\n", r);
            break;
        }
        KaChar& c = file->chars[file->count++];
        c.number = static_cast<uint32_t>(ka_field_int(row.fields[0].text));
        const int32_t n = ka_field_int(row.fields[1].text);
        if (n < 0 || 4 * static_cast<int64_t>(n) + 2 != row.count) {
            *status = 1;
            ka_message("<readka> bad number of columns , record #%d\n", r);
            break;
        }
        if (n == 0)
            continue;
        c.elements = static_cast<KaElement*>(zaqmalloc(static_cast<size_t>(n) * sizeof(KaElement)));
        if (!c.elements) {
            *status = 1;
            ka_message("<readka> malloc failed \n");
            break;
        }
        c.count = n;
        for (int32_t k = 0; k < n; ++k) {
            const TextTableField* g = &row.fields[2 + 4 * k];
            c.elements[k].klass = ka_field_int(g[0].text);
            c.elements[k].element = ka_field_int(g[1].text);
            c.elements[k].xu = ka_field_int(g[2].text);
            c.elements[k].yu = ka_field_int(g[3].text);
        }
    }
    if (*status != 0)
        ka_free(&file);
    readtable_free(&table);
    return file;
}

int writeka(const KaFile* file, const char* path, int* status)
{
    return write_chars(file, path, status, false);
}

int writeka_used(const KaFile* file, const char* path, int* status)
{
    return write_chars(file, path, status, true);
}

void rwka(int mode, KaFile** file, const char* path, int* status, int pathLength)
{
    int dummy = 0;
    if (!status)
        status = &dummy;
    *status = 0;
    if (mode != 1 && mode != 3)
        return;
    char* name = fstr_to_cstr(path, pathLength);
    if (!name) {
        *status = 1;
        return;
    }
    if (mode == 1) {
        if (file)
            *file = readka(name, status);
    } else if (file) {
        writeka(*file, name, status);
    }
    std::free(name);
}

KaChar* ka_find_char(KaFile* file, uint32_t number)
{
    if (!file)
        return nullptr;
    for (int32_t i = 0; i < file->count; ++i)
        if (file->chars[i].number == number)
            return &file->chars[i];
    return nullptr;
}

int ka_add_element(KaFile* file, uint32_t number, int32_t klass, int32_t element, int32_t xu,
                   int32_t yu, int32_t refv)
{
    if (!file)
        return 1;
    KaChar* c = ka_find_char(file, number);
    if (!c)
        c = append_char(file, number);
    KaElement* e = c ? append_element(c) : nullptr;
    if (!e)
        return 1;
    e->klass = klass;
    e->element = element;
    e->xu = xu;
    e->yu = yu;
    e->refv = refv;
    return 0;
}

int ka_add_element_unique(KaFile* file, uint32_t number, int32_t klass, int32_t element,
                          int32_t xu, int32_t yu)
{
    const KaChar* c = ka_find_char(file, number);
    if (c && ka_count_element(c, klass, element) > 0)
        return 0;
    return ka_add_element(file, number, klass, element, xu, yu, 0);
}

int ka_replace_elements(const KaChar* source, KaFile* file)
{
    if (!source)
        return 1;
    KaChar* t = ka_find_char(file, source->number);
    if (!t)
        return 1;
    KaElement* copy = copy_positions(source->elements, source->count);
    if (source->count > 0 && !copy)
        return 1;
    std::free(t->elements);
    t->elements = copy;
    t->count = source->count > 0 ? source->count : 0;
    return 0;
}

int ka_merge_char(const KaChar* source, KaFile* file)
{
    if (!source)
        return 1;
    KaChar* t = ka_find_char(file, source->number);
    if (!t)
        return 1;
    const int32_t ns = source->count > 0 ? source->count : 0;
    int64_t total = ns;
    for (int32_t k = 0; k < t->count; ++k)
        if (ka_count_element(source, t->elements[k].klass, t->elements[k].element) == 0)
            ++total;
    if (total > INT32_MAX)
        return 1;
    KaElement* merged = nullptr;
    if (total > 0) {
        merged = static_cast<KaElement*>(zaqmalloc(static_cast<size_t>(total) * sizeof(KaElement)));
        if (!merged)
            return 1;
    }
    int32_t n = 0;
    for (int32_t k = 0; k < ns; ++k) {
        const KaElement& e = source->elements[k];
        merged[n++] = KaElement{e.klass, e.element, e.xu, e.yu, 0, 0};
    }
    for (int32_t k = 0; k < t->count; ++k) {
        const KaElement& e = t->elements[k];
        if (ka_count_element(source, e.klass, e.element) == 0)
            merged[n++] = KaElement{e.klass, e.element, e.xu, e.yu, 0, 0};
    }
    std::free(t->elements);
    t->elements = merged;
    t->count = n;
    return 0;
}

void ka_sort_elements(KaFile* file)
{
    if (!file)
        return;
    for (int32_t i = 0; i < file->count; ++i)
        if (file->chars[i].count > 1)
            std::qsort(file->chars[i].elements, static_cast<size_t>(file->chars[i].count),
                       sizeof(KaElement), ka_element_compare);
}

void ka_sort_chars(KaFile* file)
{
    if (file && file->count > 1)
        std::qsort(file->chars, static_cast<size_t>(file->count), sizeof(KaChar),
                   ka_number_compare);
}

int ka_element_compare(const void* a, const void* b)
{
    const auto* x = static_cast<const KaElement*>(a);
    const auto* y = static_cast<const KaElement*>(b);
    if (int c = cmp3(x->klass, y->klass))
        return c;
    return cmp3(x->xu, y->xu);
}

int ka_element_full_compare(const void* a, const void* b)
{
    const auto* x = static_cast<const KaElement*>(a);
    const auto* y = static_cast<const KaElement*>(b);
    if (int c = cmp3(x->klass, y->klass))
        return c;
    if (int c = cmp3(x->xu, y->xu))
        return c;
    if (int c = cmp3(x->yu, y->yu))
        return c;
    return cmp3(x->element, y->element);
}

int ka_number_compare(const void* a, const void* b)
{
    return cmp3(static_cast<int32_t>(static_cast<const KaChar*>(a)->number),
                static_cast<int32_t>(static_cast<const KaChar*>(b)->number));
}

int ka_char_compare(const KaChar* a, const KaChar* b, int checkNumber)
{
    if (!a || !b)
        return 1;
    if (a == b)
        return 0;
    if ((checkNumber && a->number != b->number) || a->count != b->count)
        return 1;
    for (int32_t k = 0; k < a->count; ++k)
        if (ka_element_full_compare(&a->elements[k], &b->elements[k]) != 0)
            return 1;
    return 0;
}

int ka_find_element(const KaChar* ch, int32_t klass, int32_t element, int32_t* index,
                    uint32_t* number, int32_t* xu, int32_t* yu)
{
    if (!ch)
        return 0;
    for (int32_t k = 0; k < ch->count; ++k) {
        const KaElement& e = ch->elements[k];
        if (e.klass == klass && e.element == element && e.hid != 1) {
            if (index)
                *index = k;
            if (number)
                *number = ch->number;
            if (xu)
                *xu = e.xu;
            if (yu)
                *yu = e.yu;
            return 1;
        }
    }
    return 0;
}

int32_t ka_count_element(const KaChar* ch, int32_t klass, int32_t element)
{
    int32_t n = 0;
    if (ch)
        for (int32_t k = 0; k < ch->count; ++k)
            if (ch->elements[k].klass == klass && ch->elements[k].element == element)
                ++n;
    return n;
}

KaElement* ka_find_element_by_refv(KaFile* file, int32_t klass, int32_t refv)
{
    if (!file)
        return nullptr;
    for (int32_t i = 0; i < file->count; ++i)
        for (int32_t k = 0; k < file->chars[i].count; ++k) {
            KaElement& e = file->chars[i].elements[k];
            if (e.klass == klass && e.refv == refv)
                return &e;
        }
    return nullptr;
}

int32_t ka_next_element_id(const KaFile* file, int32_t klass)
{
    int32_t largest = 1000;
    if (file)
        for (int32_t i = 0; i < file->count; ++i)
            for (int32_t k = 0; k < file->chars[i].count; ++k) {
                const KaElement& e = file->chars[i].elements[k];
                if (e.klass == klass && e.element > largest)
                    largest = e.element;
            }
    return largest == INT32_MAX ? INT32_MAX : largest + 1;
}

KaElement* match_element(const KaElement* probe, KaChar* ch)
{
    if (!probe || !ch)
        return nullptr;
    KaElement* best = nullptr;
    float bestDist = 0.0f;
    for (int32_t k = 0; k < ch->count; ++k) {
        KaElement& e = ch->elements[k];
        if (e.klass != probe->klass)
            continue;
        const auto dx = static_cast<float>(static_cast<int64_t>(e.xu) - probe->xu);
        const auto dy = static_cast<float>(static_cast<int64_t>(e.yu) - probe->yu);
        const float d = dx * dx + dy * dy;
        if (!best || d < bestDist) {
            best = &e;
            bestDist = d;
        }
    }
    if (best) {
        const double distance = std::sqrt(static_cast<double>(bestDist));
        if (distance > 2000.0)
            ka_message("<match_element> char %d Class %d -  found element with distance > "
                       "2000.0: ---> %f\n",
                       static_cast<int32_t>(ch->number), probe->klass, distance);
    }
    return best;
}

int xshift_class_vers(KaFile* file, int32_t klass, int32_t element, int32_t dx)
{
    if (!file)
        return 0;
    for (int32_t i = 0; i < file->count; ++i)
        for (int32_t k = 0; k < file->chars[i].count; ++k) {
            KaElement& e = file->chars[i].elements[k];
            if (e.klass != klass || e.element != element)
                continue;
            e.xu = static_cast<int32_t>(static_cast<uint32_t>(e.xu) + static_cast<uint32_t>(dx));
            ka_message("<xshift_class_vers> char %d shifted element %d;%d by %d\n",
                       static_cast<int32_t>(file->chars[i].number), klass, element, dx);
        }
    return 0;
}

int ka_overwrite_element(KaFile* file, int32_t klass, int32_t element, const KaElement* list,
                         int32_t n)
{
    if (!file || !list || n < 1)
        return 1;
    int status = 0;
    for (int32_t i = 0; i < file->count; ++i) {
        KaChar* c = &file->chars[i];
        const int32_t before = c->count;
        for (int32_t k = 0; k < before; ++k) {
            if (c->elements[k].klass != klass || c->elements[k].element != element)
                continue;
            ka_message("    Overwriting KA info for char %d (found element %d;%d) \n",
                       static_cast<int32_t>(c->number), klass, element);
            const int32_t x = c->elements[k].xu, y = c->elements[k].yu;
            KaElement& e = c->elements[k];
            e.klass = list[0].klass;
            e.element = list[0].element;
            e.xu = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(list[0].xu));
            e.yu = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(list[0].yu));
            for (int32_t j = 1; j < n; ++j) {
                KaElement* a = append_element(c);
                if (!a) {
                    status = 1;
                    break;
                }
                a->klass = list[j].klass;
                a->element = list[j].element;
                a->xu = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(list[j].xu));
                a->yu = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(list[j].yu));
            }
        }
    }
    return status;
}

void ka_dump_element(const KaElement* e, int indent)
{
    if (!e)
        return;
    const int i = indent > 0 ? indent : 0;
    ka_message("%*sElement : %d;%d\n", i, "", e->klass, e->element);
    ka_message("%*sxu / yu : %d %d\n", i, "", e->xu, e->yu);
    ka_message("%*srefv/hid: %d %d\n", i, "", e->refv, e->hid);
}

void ka_dump_char(const KaChar* ch, int indent)
{
    if (!ch)
        return;
    const int i = indent > 0 ? indent : 0;
    ka_message("%*sZAQNumber  : %d\n", i, "", static_cast<int32_t>(ch->number));
    ka_message("%*sNumElements: %d\n", i, "", ch->count);
    for (int32_t k = 0; k < ch->count; ++k) {
        ka_message("%*s----> Element #%d follows :\n", i + 4, "", k);
        ka_dump_element(&ch->elements[k], i + 8);
    }
}

SteArray* KAFile_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* f = static_cast<KaFile*>(record);
    if (mode & 1) {
        if (view->count > static_cast<uint64_t>(INT32_MAX))
            return nullptr;
        f->count = static_cast<int32_t>(view->count);
        f->chars = static_cast<KaChar*>(view->data);
        return view;
    }
    return ste_init(f->count > 0 ? static_cast<uint64_t>(f->count) : 0, f->chars, sizeof(KaChar),
                    KAChar_info, ka_number_compare, nullptr, view);
}

SteArray* KAChar_info(void* record, uint64_t member, SteArray* view, int mode)
{
    if (!record || member != 0 || !view)
        return nullptr;
    auto* c = static_cast<KaChar*>(record);
    if (mode & 1) {
        if (view->count > static_cast<uint64_t>(INT32_MAX))
            return nullptr;
        c->count = static_cast<int32_t>(view->count);
        c->elements = static_cast<KaElement*>(view->data);
        return view;
    }
    return ste_init(c->count > 0 ? static_cast<uint64_t>(c->count) : 0, c->elements,
                    sizeof(KaElement), nullptr, ka_element_full_compare, nullptr, view);
}
