#include "gui/nodetree/qzaqffselection.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>

QZAQffSelection::QZAQffSelection(const char *path, unsigned first, unsigned last)
{
    set(path, first, last);
}

void QZAQffSelection::set(const char *path, unsigned first, unsigned last)
{
    m_path = path ? QByteArray(path) : QByteArray();
    m_ranges.clear();
    if (first == 0xFFFFFFFFu)
        return;
    m_ranges.addRange(first, last == 0xFFFFFFFFu ? first : last);
}

void QZAQffSelection::set(const char *path, const ZAQIndexSelection &ranges)
{
    m_path = path ? QByteArray(path) : QByteArray();
    m_ranges = ranges;
}

void QZAQffSelection::extendTo(unsigned index)
{
    const unsigned f = first(), l = last();
    if (index == 0xFFFFFFFFu || f == 0xFFFFFFFFu || l == 0xFFFFFFFFu)
        return;
    const unsigned current = m_ranges.current();
    m_ranges.clear();
    if (l < index)
        m_ranges.addRange(f, index);
    else
        m_ranges.addRange(std::min(index, f), l);
    m_ranges.setCurrent(current);
}

unsigned QZAQffSelection::first() const
{
    return m_ranges.hasRanges() ? m_ranges.first(0) : 0xFFFFFFFFu;
}

unsigned QZAQffSelection::last() const
{
    return m_ranges.hasRanges() ? m_ranges.last(0) : 0xFFFFFFFFu;
}

bool QZAQffSelection::contains(const char *path, unsigned index) const
{
    if (m_path.isEmpty() || !path || std::strcmp(m_path.constData(), path) != 0)
        return false;
    if (index != 0xFFFFFFFFu)
        return m_ranges.hasRanges() && m_ranges.contains(index);
    return !m_ranges.hasRanges();
}

void QZAQffSelection::dump() const
{
    if (m_path.isEmpty())
        qWarning("QZAQffSelection dump : nothing selected");
    else if (!m_ranges.hasRanges())
        qWarning("QZAQffSelection dump : nodepath() = %s", m_path.constData());
    else
        qWarning("QZAQffSelection dump : nodepath() = %s, first() = %u, last() = %u",
                 m_path.constData(), first(), last());
}
