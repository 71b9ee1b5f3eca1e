#include "gui/nodetree/zaqselection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Registers the selection with Qt's meta-types under the name that signal
// signatures use; every program that uses selections links this unit.
const int kIndexSelectionType = qRegisterMetaType<ZAQIndexSelection>("ZAQIndexSelection");

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int digitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Reads digits of the base at p; stops at the first other character or once
// the value passes limit (the rest of the digits is still consumed, and
// *overflow is set). Returns the number of digits read.
int readDigits(const char *p, int base, uint64_t limit, uint64_t *value, bool *overflow,
               const char **end)
{
    uint64_t v = 0;
    int n = 0;
    *overflow = false;
    while (p[n]) {
        const int d = digitValue(p[n], base);
        if (d < 0)
            break;
        if (!*overflow) {
            v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            if (v > limit)
                *overflow = true;
        }
        ++n;
    }
    *value = v;
    *end = p + n;
    return n;
}

}  // namespace

template <typename T>
zaqselection<T>::zaqselection()
{
    (void)kIndexSelectionType;
}

template <typename T>
zaqselection<T>::zaqselection(T index)
{
    m_ranges.push_back(Range(index, index));
}

template <typename T>
zaqselection<T>::zaqselection(T a, T b)
{
    m_ranges.push_back(makeRange(a, b));
}

template <typename T>
zaqselection<T>::zaqselection(const zaqselection &other)
    : m_ranges(other.m_ranges), m_current(other.m_current)
{
}

template <typename T>
zaqselection<T> &zaqselection<T>::operator=(const zaqselection &other)
{
    if (this != &other) {
        m_ranges = other.m_ranges;
        m_current = other.m_current;
    }
    return *this;
}

template <typename T>
zaqselection<T>::~zaqselection() = default;

template <typename T>
void zaqselection<T>::clear()
{
    m_ranges.clear();
    m_current = m_lower;
}

template <typename T>
void zaqselection<T>::addIndex(T index)
{
    m_ranges.push_back(Range(index, index));
    normalize();
}

template <typename T>
void zaqselection<T>::addRange(T a, T b)
{
    m_ranges.push_back(makeRange(a, b));
    normalize();
}

template <typename T>
void zaqselection<T>::addRangePair(const Range &range)
{
    m_ranges.push_back(range);
    normalize();
}

template <typename T>
void zaqselection<T>::addRanges(const std::vector<Range> &ranges)
{
    m_ranges.insert(m_ranges.end(), ranges.begin(), ranges.end());
    normalize();
}

template <typename T>
void zaqselection<T>::unite(const zaqselection &other)
{
    addRanges(other.m_ranges);
}

template <typename T>
void zaqselection<T>::appendIndex(T index)
{
    m_ranges.push_back(Range(index, index));
}

template <typename T>
void zaqselection<T>::appendRange(const Range &range)
{
    m_ranges.push_back(range);
}

template <typename T>
void zaqselection<T>::commit()
{
    normalize();
}

template <typename T>
void zaqselection<T>::normalize()
{
    sortRanges();
    mergeRanges();
}

template <typename T>
void zaqselection<T>::sortRanges()
{
    std::sort(m_ranges.begin(), m_ranges.end(), rangeBefore);
}

template <typename T>
void zaqselection<T>::mergeRanges()
{
    if (m_ranges.size() < 2)
        return;
    std::vector<Range> merged;
    Range w = m_ranges[0];
    for (size_t k = 1; k < m_ranges.size(); ++k) {
        const Range &s = m_ranges[k];
        if (w.second == m_upper || w.second + 1 >= s.first) {
            w.second = std::max(w.second, s.second);
        } else {
            merged.push_back(w);
            w = s;
        }
    }
    merged.push_back(w);
    m_ranges.swap(merged);
}

template <typename T>
void zaqselection<T>::invert()
{
    std::vector<Range> out;
    if (m_ranges.empty()) {
        out.push_back(Range(m_lower, m_upper));
    } else {
        if (m_lower < m_ranges.front().first)
            out.push_back(Range(m_lower, m_ranges.front().first - 1));
        for (size_t k = 1; k < m_ranges.size(); ++k)
            out.push_back(Range(m_ranges[k - 1].second + 1, m_ranges[k].first - 1));
        if (m_ranges.back().second < m_upper)
            out.push_back(Range(m_ranges.back().second + 1, m_upper));
    }
    m_ranges.swap(out);
}

template <typename T>
void zaqselection<T>::resetBounds()
{
    m_lower = 0;
    m_upper = static_cast<T>(~T(0));
}

template <typename T>
void zaqselection<T>::removeRange(T a, T b)
{
    *this = intersected(zaqselection(a, b).inverted());
}

template <typename T>
void zaqselection<T>::select(T index, int mode)
{
    const T anchor = m_current;
    switch (mode) {
    case 0:
        clear();
        addIndex(index);
        m_current = index;
        break;
    case 1:
        if (!contains(index)) {
            clear();
            addIndex(index);
        }
        m_current = index;
        break;
    case 2:
        if (contains(index))
            removeRange(index, index);
        else
            addIndex(index);
        m_current = index;
        break;
    case 3:
        if (m_ranges.empty()) {
            select(index, 0);
            return;
        }
        if (contains(anchor))
            addRange(index, anchor);
        else
            removeRange(std::min(index, anchor), std::max(index, anchor));
        m_current = anchor;
        break;
    case 4: {
        if (m_ranges.empty()) {
            select(index, 0);
            return;
        }
        const zaqselection r(index, anchor);
        const zaqselection both = intersected(r);
        zaqselection all = united(r);
        *this = all.intersected(both.inverted());
        m_current = anchor;
        break;
    }
    default:
        break;
    }
}

template <typename T>
bool zaqselection<T>::contains(T index) const
{
    // Binary search for the first range that does not lie wholly below index.
    size_t lo = 0, hi = m_ranges.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (m_ranges[mid].second < index)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < m_ranges.size() && m_ranges[lo].first <= index;
}

template <typename T>
typename zaqselection<T>::Range zaqselection<T>::range(unsigned k) const
{
    if (k >= m_ranges.size())
        return Range(static_cast<T>(~T(0)), static_cast<T>(~T(0)));
    return m_ranges[k];
}

template <typename T>
uint64_t zaqselection<T>::count() const
{
    uint64_t n = 0;
    for (const Range &r : m_ranges)
        n += static_cast<uint64_t>(r.second) - static_cast<uint64_t>(r.first) + 1;
    return n;
}

template <typename T>
T zaqselection<T>::indexAt(uint64_t n) const
{
    uint64_t s = 0;
    for (const Range &r : m_ranges) {
        s += static_cast<uint64_t>(r.second) - static_cast<uint64_t>(r.first) + 1;
        if (s > n)
            return static_cast<T>(n + static_cast<uint64_t>(r.second) - s + 1);
    }
    return static_cast<T>(~T(0));
}

template <typename T>
const char *zaqselection<T>::toString(int width) const
{
    const char *format;
    if (width < 0)
        format = "%u";
    else if (width == 1)
        format = "0x%02x";
    else if (width == 2)
        format = "0x%04x";
    else if (width == 3)
        format = "0x%06x";
    else
        format = "0x%08x";
    m_text.clear();
    char buf[32];
    for (size_t k = 0; k < m_ranges.size(); ++k) {
        if (k)
            m_text += ", ";
        std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(m_ranges[k].first));
        m_text += buf;
        if (m_ranges[k].second != m_ranges[k].first) {
            m_text += " - ";
            std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(m_ranges[k].second));
            m_text += buf;
        }
    }
    return m_text.c_str();
}

template <typename T>
int64_t zaqselection<T>::parsePair(const char *text, const char **end, bool *ok)
{
    *ok = false;
    *end = text;
    if (!text)
        return 0;
    uint64_t n = 0, m = 0;
    bool overflow = false;
    const char *p = nullptr;
    if (readDigits(text, 10, 0xFFFFFFFFu, &n, &overflow, &p) > 0 && !overflow && n <= 65535 &&
        p[0] == ';' && digitValue(p[1], 10) >= 0) {
        const char *q = nullptr;
        if (readDigits(p + 1, 10, 0xFFFFFFFFu, &m, &overflow, &q) > 0 && !overflow && m <= 65535) {
            *end = q;
            *ok = true;
            return static_cast<int64_t>(n * 65536 + m);
        }
    }
    // An integer with automatic base, as strtol reads it: hexadecimal after
    // 0x, octal after a leading 0, else decimal; signed 32-bit range.
    const char *s = text;
    while (isSpace(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    int base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && digitValue(s[2], 16) >= 0) {
        base = 16;
        s += 2;
    } else if (s[0] == '0') {
        base = 8;
    }
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (readDigits(s, base, limit, &n, &overflow, &p) == 0)
        return 0;
    *end = p;
    if (overflow)
        return 0;
    *ok = true;
    return negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

template <typename T>
void zaqselection<T>::fromString(const char *text)
{
    if (!text)
        return;
    const char *colon = std::strrchr(text, ':');
    const char *p = colon ? colon + 1 : text;
    static const char kNumberStart[] = "0123456789ABCDEFabcdef;";
    while (*p) {
        int64_t numbers[2] = {0, 0};
        int count = 0;
        bool dash = false, valid = true;
        while (*p && *p != ',') {
            if (isSpace(*p)) {
                ++p;
                continue;
            }
            if (!valid) {
                ++p;
                continue;
            }
            if (*p == '-') {
                if (count == 0 || dash)
                    valid = false;
                dash = true;
                ++p;
                continue;
            }
            if (std::strchr(kNumberStart, *p)) {
                if (count == 2 || (count == 1 && !dash)) {
                    valid = false;
                    ++p;
                    continue;
                }
                const char *end = p;
                bool ok = false;
                const int64_t v = parsePair(p, &end, &ok);
                if (!ok || end == p) {
                    valid = false;
                    p = end > p ? end : p + 1;
                    continue;
                }
                numbers[count++] = v;
                p = end;
                continue;
            }
            valid = false;
            ++p;
        }
        if (valid && count > 0) {
            const T a = static_cast<T>(numbers[0]);
            const T b = count == 2 ? static_cast<T>(numbers[1]) : a;
            m_ranges.push_back(makeRange(a, b));
        }
        if (*p == ',')
            ++p;
    }
    normalize();
}

template <typename T>
void zaqselection<T>::toArray(void *array, size_t *byteSize) const
{
    if (!byteSize)
        return;
    const size_t needed = 2 * sizeof(uint32_t) * m_ranges.size();
    if (!array) {
        *byteSize = needed;
        return;
    }
    if (*byteSize < needed) {
        *byteSize = 0;
        return;
    }
    auto *out = static_cast<unsigned char *>(array);
    for (size_t k = 0; k < m_ranges.size(); ++k) {
        const uint32_t pair[2] = {static_cast<uint32_t>(m_ranges[k].first),
                                  static_cast<uint32_t>(m_ranges[k].second)};
        std::memcpy(out + k * sizeof pair, pair, sizeof pair);
    }
    *byteSize = needed;
}

template <typename T>
void zaqselection<T>::fromArray(const void *array, size_t byteSize)
{
    clear();
    const size_t values = array ? byteSize / sizeof(uint32_t) : 0;
    const auto *in = static_cast<const unsigned char *>(array);
    for (size_t k = 0; k + 1 < values; k += 2) {
        uint32_t pair[2];
        std::memcpy(pair, in + k * sizeof(uint32_t), sizeof pair);
        m_ranges.push_back(makeRange(static_cast<T>(pair[0]), static_cast<T>(pair[1])));
    }
    normalize();
}

template <typename T>
zaqselection<T> zaqselection<T>::united(const zaqselection &other) const
{
    zaqselection result;
    result.m_ranges = m_ranges;
    result.addRanges(other.m_ranges);
    return result;
}

template <typename T>
zaqselection<T> zaqselection<T>::inverted() const
{
    zaqselection result;
    result.m_ranges = m_ranges;
    result.invert();
    return result;
}

template <typename T>
zaqselection<T> zaqselection<T>::intersected(const zaqselection &other) const
{
    return inverted().united(other.inverted()).inverted();
}

template class zaqselection<unsigned int>;
