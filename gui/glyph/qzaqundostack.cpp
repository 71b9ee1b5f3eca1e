/*
 * Keeps saved glyph states in a map from glyph identifier to a vector used as a stack. Saving
 * takes a fresh entry from push and fills it through the returned reference; pop copies the newest
 * state into the one shared default entry and hands that out. Stepping between glyphs relies on
 * the map's key order, and nextGlyphWithSavedData repeats such steps until it meets a non-empty
 * newest entry.
 */
#include "gui/glyph/qzaqundostack.h"

QZAQUndoStack::QZAQUndoStack() = default;
QZAQUndoStack::~QZAQUndoStack() = default;

QZAQClipboard &QZAQUndoStack::push(const ZAQGid &id)
{
    auto it = m_map.find(id);
    if (it == m_map.end()) {
        ZAQGid key = id;
        // The set's nodes never move and equal names share one node, so the c_str stays valid for
        // the key while other names are added.
        if (id.kind() == UCLNamType && id.name())
            key = ZAQGid(m_names.insert(id.name()).first->c_str());
        it = m_map.emplace(key, std::vector<QZAQClipboard>()).first;
    }
    std::vector<QZAQClipboard> &stack = it->second;
    stack.emplace_back();
    return stack.back();
}

QZAQClipboard &QZAQUndoStack::top(const ZAQGid &id)
{
    auto it = m_map.find(id);
    if (it != m_map.end() && !it->second.empty())
        return it->second.back();
    m_default.clear();
    return m_default;
}

QZAQClipboard &QZAQUndoStack::pop(const ZAQGid &id)
{
    auto it = m_map.find(id);
    if (it != m_map.end() && !it->second.empty()) {
        // Copied out first, as pop_back destroys the entry.
        m_default = it->second.back();
        it->second.pop_back();
    } else {
        m_default.clear();
    }
    return m_default;
}

int QZAQUndoStack::count(const ZAQGid &id) const
{
    auto it = m_map.find(id);
    return it == m_map.end() ? 0 : static_cast<int>(it->second.size());
}

void QZAQUndoStack::remove(const ZAQGid &id)
{
    // The name's text stays in m_names, ready for a later push.
    m_map.erase(id);
}

void QZAQUndoStack::clear()
{
    m_map.clear();
}

ZAQGid QZAQUndoStack::adjacentGlyph(const ZAQGid &id, bool backwards, const ZAQGid &fallback) const
{
    if (backwards) {
        // lower_bound gives the first key not below id, so the one before it is strictly smaller,
        // whether or not id is stored.
        auto it = m_map.lower_bound(id);
        if (it == m_map.begin())
            return fallback;
        return std::prev(it)->first;
    }
    auto it = m_map.upper_bound(id);
    return it == m_map.end() ? fallback : it->first;
}

ZAQGid nextGlyphWithSavedData(const QZAQUndoStack &store, ZAQGid start, bool backwards)
{
    const QZAQUndoStack::GlyphMap &map = store.glyphMap();
    ZAQGid id = start;
    for (;;) {
        // Each step moves strictly in one direction, so the loop ends at the invalid fallback at
        // the latest.
        id = store.adjacentGlyph(id, backwards, ZAQGid());
        if (!id.isValid())
            return id;
        auto it = map.find(id);
        // A key whose stack was popped empty has no newest entry: like an
        // empty one, it is passed over.
        if (it != map.end() && !it->second.empty() && !it->second.back().isEmpty())
            return id;
    }
}
