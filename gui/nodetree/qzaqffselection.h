#pragma once
// What a node edit acts on: the node path of one node and, for a list, a set
// of item indices. A selection with a path and no indices means the node
// itself; with indices, those items of the list at the path; an empty path
// means nothing is selected. An index of -1 (0xFFFFFFFF) stands for no index.

#include <QByteArray>
#include <QMetaType>

#include "gui/nodetree/zaqselection.h"

class QZAQffSelection {
public:
    explicit QZAQffSelection(const char *path = nullptr, unsigned first = 0xFFFFFFFFu,
                             unsigned last = 0xFFFFFFFFu);
    QZAQffSelection(const QZAQffSelection &other) = default;
    QZAQffSelection &operator=(const QZAQffSelection &other) = default;
    ~QZAQffSelection() = default;

    // The path is copied (a null path empties it). first -1 gives no ranges;
    // otherwise the one range between first and last, last -1 meaning first.
    void set(const char *path, unsigned first = 0xFFFFFFFFu, unsigned last = 0xFFFFFFFFu);
    void set(const char *path, const ZAQIndexSelection &ranges);

    ZAQIndexSelection &range() { return m_ranges; }
    const ZAQIndexSelection &range() const { return m_ranges; }

    // Makes the ranges one range reaching to index: first..index when the
    // first range ends below it, else min(index, first)..last.
    void extendTo(unsigned index);

    const char *nodepath() const { return m_path.constData(); }
    // Ends of the first range; -1 without ranges.
    unsigned first() const;
    unsigned last() const;
    bool hasNodepath() const { return !m_path.isEmpty(); }
    bool hasIndices() const { return hasNodepath() && m_ranges.hasRanges(); }
    // Whether a row or cell shown with that path and index (-1: the node
    // itself) is selected.
    bool contains(const char *path, unsigned index) const;
    // One line about the selection, as a Qt warning.
    void dump() const;

    bool operator==(const QZAQffSelection &other) const
    {
        return m_path == other.m_path && m_ranges == other.m_ranges;
    }
    bool operator!=(const QZAQffSelection &other) const { return !(*this == other); }

private:
    QByteArray m_path;
    ZAQIndexSelection m_ranges;
};

Q_DECLARE_METATYPE(QZAQffSelection)
