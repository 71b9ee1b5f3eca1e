// The value classes over code lists and code sets.
#include "fontstore/codes/ucl_classes.h"

#include <cstdio>
#include <iterator>

#include "util/util.h"

namespace {

// Maps a list-function result to the int the class methods return: kUclNotFound becomes -1, while
// an entry index such as 7 stays 7.
int index_of(uint32_t i)
{
    return i == kUclNotFound ? -1 : static_cast<int>(i);
}

// The reverse mapping, used for the from arguments. A negative start goes on as kUclNotFound and
// not as entry 0, so findGlyph(g, -1) is not a search from the beginning.
uint32_t list_index(int i)
{
    return i < 0 ? kUclNotFound : static_cast<uint32_t>(i);
}

}  // namespace

// ---- ZAQCodeGidList ----

ZAQCodeGidList::ZAQCodeGidList()
{
    uclInit(&m_list);
}

ZAQCodeGidList::ZAQCodeGidList(const ZAQCodeGidList& other)
{
    // m_list holds indeterminate bytes at this point, and uclCopy starts by freeing the target's
    // entries and strings, so the record must be made empty first. The two building constructors
    // call uclInit ahead of take() for the same reason.
    uclInit(&m_list);
    initCopy(other);
}

ZAQCodeGidList::ZAQCodeGidList(const ChaTable* table, const char* codeKey, const char* glyphKey,
                               int mode, StrSidTable* strings)
{
    uclInit(&m_list);
    initFromChaTable(table, codeKey, glyphKey, mode, strings);
}

ZAQCodeGidList::ZAQCodeGidList(const char* path, const char* codeKey, const char* glyphKey,
                               int mode, StrSidTable* strings)
{
    uclInit(&m_list);
    initFromChaFile(path, codeKey, glyphKey, mode, strings);
}

ZAQCodeGidList::~ZAQCodeGidList()
{
    clear();
}

void ZAQCodeGidList::initCopy(const ZAQCodeGidList& other)
{
    // The status is dropped. A copy that fails shows up as an empty list, because uclCopy clears
    // its target before it can fail.
    uclCopy(&m_list, &other.m_list);
}

// Moves the contents of a heap-allocated list into m_list and frees the emptied record. A null
// built, the sign of a failed build, leaves this list empty and without UCL_VALID.
void ZAQCodeGidList::take(UCL* built)
{
    uclClear(&m_list);
    if (built) {
        m_list = *built;
        // m_list now holds the same entries and strings pointers as *built. Resetting built first
        // means uclFree releases the record alone; otherwise both would be freed here and again by
        // the destructor.
        uclInit(built);
        uclFree(&built);
    }
}

void ZAQCodeGidList::initFromChaTable(const ChaTable* table, const char* codeKey,
                                      const char* glyphKey, int mode, StrSidTable* strings)
{
    int st = 0;
    // st is only there to receive the status. Failure reaches the caller through isValid(), as
    // take() then gets no list to adopt.
    take(uclNewFromChaTable(table, codeKey, glyphKey, mode, strings, &st));
}

void ZAQCodeGidList::initFromChaFile(const char* path, const char* codeKey, const char* glyphKey,
                                     int mode, StrSidTable* strings)
{
    int st = 0;
    take(uclNewFromChaFile(path, codeKey, glyphKey, mode, strings, &st));
}

ZAQCodeGidList& ZAQCodeGidList::assign(const ZAQCodeGidList& other)
{
    // Assigning a list to itself changes nothing, since uclCopy returns before clearing when both
    // pointers are equal.
    uclCopy(&m_list, &other.m_list);
    return *this;
}

void ZAQCodeGidList::clear()
{
    uclClear(&m_list);
}

int ZAQCodeGidList::sort(int flags)
{
    return uclSort(&m_list, flags);
}

void ZAQCodeGidList::setGlyphSize(uint32_t size)
{
    uclSetGlyphType(&m_list, uclGlyphType(&m_list), size);
}

UclCode ZAQCodeGidList::codeAt(int index) const
{
    UclCode code;
    // A negative index yields a none code, so a search result can be passed straight in:
    // codeAt(findCode(c)) is none when c is missing.
    code.assign(index < 0 ? nullptr : uclCodeAt(&m_list, static_cast<uint32_t>(index)));
    return code;
}

ZAQGid ZAQCodeGidList::glyphAt(int index) const
{
    return ZAQGid(index < 0 ? nullptr : uclGlyphAt(&m_list, static_cast<uint32_t>(index)));
}

// The find methods scan from the front and work on a list in whatever order. The search methods
// halve the range and need a sorted list: by code for searchCode and searchCodeRange, by glyph
// (sort flag 2) for searchGlyph.
int ZAQCodeGidList::findCode(const UclCode& code) const
{
    return index_of(uclFindCode(&m_list, code.value()));
}

int ZAQCodeGidList::searchCode(const UclCode& code) const
{
    return index_of(uclSearchCode(&m_list, code.value()));
}

int ZAQCodeGidList::searchCodeRange(const UclCode& code, int* before, int* after) const
{
    // uclSearchCodeRange leaves both outputs untouched when the code is missing, so they start as
    // kUclNotFound and the caller then reads -1 for each.
    uint32_t b = kUclNotFound, a = kUclNotFound;
    uint32_t i = uclSearchCodeRange(&m_list, code.value(), &b, &a);
    if (before)
        *before = index_of(b);
    if (after)
        *after = index_of(a);
    return index_of(i);
}

int ZAQCodeGidList::findCodeExact(const UclCode& code) const
{
    return index_of(uclFindCodeExact(&m_list, code.value()));
}

int ZAQCodeGidList::findVarCode(const UclCode& code) const
{
    return index_of(uclFindVarCode(&m_list, code.value()));
}

int ZAQCodeGidList::findGlyph(const ZAQGid& glyph, int from) const
{
    return index_of(uclFindGlyph(&m_list, glyph.value(), list_index(from)));
}

int ZAQCodeGidList::searchGlyph(const ZAQGid& glyph, int from) const
{
    return index_of(uclSearchGlyph(&m_list, glyph.value(), list_index(from)));
}

int ZAQCodeGidList::findPair(const UclCode& code, const ZAQGid& glyph) const
{
    return index_of(uclFindPair(&m_list, code.value(), glyph.value()));
}

int ZAQCodeGidList::findVarPair(const UclCode& code, const ZAQGid& glyph) const
{
    return index_of(uclFindVarPair(&m_list, code.value(), glyph.value()));
}

int ZAQCodeGidList::findVarPairExact(const UclCode& code, const ZAQGid& glyph) const
{
    return index_of(uclFindVarPairExact(&m_list, code.value(), glyph.value()));
}

// ---- UclCodeSet ----

UclCodeSet::UclCodeSet(const UclCodeSet& other)
{
    // uclCodeListCopy frees the target's old values, so m_set needs a null pointer there before
    // the copy.
    uclCodeListInit(&m_set);
    uclCodeListCopy(&m_set, &other.m_set);
}

UclCodeSet& UclCodeSet::operator=(const UclCodeSet& other)
{
    uclCodeListCopy(&m_set, &other.m_set);
    return *this;
}

void UclCodeSet::append(const UclCode& code)
{
    // The value is copied bit for bit, so a name code stores just the pointer; its string has to
    // outlive the set.
    uclValueCopy(uclCodeListAppend(&m_set), code.value());
}

UclCodeSet& UclCodeSet::sort(int flags)
{
    uclCodeListSort(&m_set, flags);
    return *this;
}

UclCodeSet& UclCodeSet::add(const UclCodeSet& other)
{
    uclCodeListAdd(&m_set, &other.m_set);
    return *this;
}

UclCodeSet& UclCodeSet::intersect(const UclCodeSet& other)
{
    uclCodeListIntersect(&m_set, &other.m_set);
    return *this;
}

UclCodeSet& UclCodeSet::subtract(const UclCodeSet& other)
{
    uclCodeListSubtract(&m_set, &other.m_set);
    return *this;
}

int UclCodeSet::assignValues(const ZAQGid* glyphs, int n)
{
    clear();
    // Codes go in as given, unsorted and with duplicates kept, so sort the set before calling
    // search. A null glyphs leaves it empty.
    for (int i = 0; glyphs && i < n; ++i)
        append(glyphs[i].toCode());
    return n;
}

UclCode UclCodeSet::at(int index) const
{
    UclCode code;
    code.assign(index < 0 ? nullptr : uclCodeListAt(&m_set, static_cast<uint64_t>(index)));
    return code;
}

int UclCodeSet::search(const UclCode& code) const
{
    return static_cast<int>(uclCodeListSearch(&m_set, code.value()));
}

// ---- CodeSetWidthTable ----

int CodeSetWidthTable::collect(float width, float tolerance, int n, const int32_t* types,
                               UclCodeSet* target) const
{
    if (!target || !types)
        return 0;
    auto from = widths.end(), to = widths.end();
    // Both bounds use lower_bound, which makes the interval half open: width 500 with tolerance 2
    // takes 498 and leaves out 502.
    if (tolerance > 0) {
        from = widths.lower_bound(width - tolerance);
        to = widths.lower_bound(width + tolerance);
    } else {
        from = widths.find(width);
        // Stepping past end() is undefined, so a width that is not in the map gives the empty
        // range end..end.
        to = from == widths.end() ? from : std::next(from);
    }
    int sum = 0;
    for (auto w = from; w != to; ++w)
        for (int i = 0; i < n; ++i) {
            auto t = w->second.find(types[i]);
            if (t == w->second.end())
                continue;
            target->add(t->second);
            // Counts the stored set, not the growth of target: sets {1,2} and {2,3} add 4 to the
            // sum though target gains three codes. A type listed twice in types is counted twice.
            sum += t->second.count();
        }
    return sum;
}

void CodeSetWidthTable::print() const
{
    int i = 0;
    for (const auto& w : widths) {
        std::printf("===> width[%i] %g\n", i++, static_cast<double>(w.first));
        for (const auto& t : w.second) {
            std::printf("     type %d", t.first);
            for (int k = 0; k < t.second.count(); ++k) {
                UclCode c = t.second.at(k);
                // A code with a variation selector falls into the last branch, so its selector is
                // not printed.
                if (c.kind() == UCLNoType)
                    std::printf(" void");
                else if (c.kind() == UCLNamType)
                    std::printf(" %s", c.name() ? c.name() : "(null)");
                else
                    std::printf(" %d", static_cast<int>(c.number()));
            }
            std::printf("\n");
        }
    }
}
