#pragma once
// A set of unsigned indices held as a short list of closed ranges, with the
// anchor of click gestures (the current index), set algebra, a text form for
// display and entry and a flat array form for storage.
//
// After every edit that normalises, the ranges are sorted by their first
// index, disjoint and not adjacent. All comparisons are unsigned; a range
// that reaches the upper bound absorbs every later one, so last + 1 is never
// formed at the top. The class is instantiated for unsigned int only.

#include <QMetaType>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

template <typename T>
class zaqselection {
public:
    typedef std::pair<T, T> Range;

    zaqselection();
    explicit zaqselection(T index);
    zaqselection(T a, T b);
    zaqselection(const zaqselection &other);
    zaqselection &operator=(const zaqselection &other);
    virtual ~zaqselection();

    // Editing.
    void clear();
    void addIndex(T index);
    void addRange(T a, T b);
    void addRangePair(const Range &range);
    void addRanges(const std::vector<Range> &ranges);
    void unite(const zaqselection &other);
    void appendIndex(T index);
    void appendRange(const Range &range);
    void commit();
    void normalize();
    void invert();
    void setCurrent(T index) { m_current = index; }
    void resetCurrent() { m_current = m_lower; }
    void resetBounds();
    // Click gestures: 0 select only i, 1 plain click, 2 Ctrl (toggle),
    // 3 Shift (range from the anchor), 4 Shift and Ctrl (toggle the range).
    void select(T index, int mode);
    // Adds the ranges of a text such as "Glyphs: 1 - 5, 0x10, 3;2".
    void fromString(const char *text);
    // Replaces the ranges by the (first, last) pairs of a flat array of
    // byteSize bytes; an odd last value is ignored.
    virtual void fromArray(const void *array, size_t byteSize);

    // Queries.
    bool contains(T index) const;
    bool hasRanges() const { return !m_ranges.empty(); }
    unsigned rangeCount() const { return static_cast<unsigned>(m_ranges.size()); }
    // Range k and its ends; a position at or beyond rangeCount gives
    // (0xFFFFFFFF, 0xFFFFFFFF).
    Range range(unsigned k) const;
    T first(unsigned k) const { return range(k).first; }
    T last(unsigned k) const { return range(k).second; }
    uint64_t count() const;
    T indexAt(uint64_t n) const;
    T current() const { return m_current; }
    T upperBound() const { return m_upper; }
    const std::vector<Range> &ranges() const { return m_ranges; }
    // Text form; width < 0 decimal, 1 to 3 hexadecimal of 2, 4, 6 digits,
    // 0 and 4 or more hexadecimal of 8 digits. The text stays valid until
    // the next call or the end of the selection.
    const char *toString(int width) const;
    // Flat array form: 8 bytes per range. Without an array, *byteSize
    // receives the size needed; a given size below it gives 0 and writes
    // nothing.
    virtual void toArray(void *array, size_t *byteSize) const;

    // Set algebra; results have default bounds and current index 0.
    zaqselection united(const zaqselection &other) const;
    zaqselection intersected(const zaqselection &other) const;
    zaqselection inverted() const;
    zaqselection operator|(const zaqselection &other) const { return united(other); }
    zaqselection operator&(const zaqselection &other) const { return intersected(other); }
    zaqselection operator~() const { return inverted(); }
    bool operator==(const zaqselection &other) const { return m_ranges == other.m_ranges; }
    bool operator!=(const zaqselection &other) const { return !(*this == other); }

    // Static helpers on ranges.
    static T rangeFirst(const Range &r) { return r.first; }
    static T rangeLast(const Range &r) { return r.second; }
    static Range makeRange(T a, T b) { return a <= b ? Range(a, b) : Range(b, a); }
    static Range extendRange(const Range &r, T v) { return v < r.first ? r : Range(r.first, v); }
    static bool rangeEquals(const Range &a, const Range &b) { return a == b; }
    static bool rangeBefore(const Range &a, const Range &b) { return a.first < b.first; }
    static bool rangeLess(const Range &a, const Range &b)
    {
        return a.first < b.first && a.second < b.first;
    }
    // The number reader of fromString: "n;m" pairs of 16-bit halves, else an
    // integer with automatic base. *ok tells whether a number was read
    // without a range error; *end receives the position behind it.
    static int64_t parsePair(const char *text, const char **end, bool *ok);

private:
    void sortRanges();
    void mergeRanges();
    void removeRange(T a, T b);

    std::vector<Range> m_ranges;
    T m_lower = 0;
    T m_upper = static_cast<T>(~T(0));
    T m_current = 0;
    mutable std::string m_text;
};

extern template class zaqselection<unsigned int>;

// The name under which signal signatures carry an index-range selection.
typedef zaqselection<unsigned int> ZAQIndexSelection;
Q_DECLARE_METATYPE(ZAQIndexSelection)
