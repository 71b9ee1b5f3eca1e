#pragma once
// A store of saved glyph states, one stack per glyph: each state is a
// clipboard entry (format names, data blocks, a text). Font files and glyph
// editors own them in pairs, one for undo and one for redo.

#include <map>
#include <memory>
#include <vector>

#include "gui/nodetree/qzaqclipboard.h"

class ZAQGid;

class QZAQUndoStack {
public:
    // Glyph identifiers in their order, each with its stack (the top last).
    struct GlyphMap;

    QZAQUndoStack();
    ~QZAQUndoStack();
    QZAQUndoStack(const QZAQUndoStack &) = delete;
    QZAQUndoStack &operator=(const QZAQUndoStack &) = delete;

    // A new empty entry on top of the glyph's stack.
    QZAQClipboard &push(const ZAQGid &id);
    // The glyph's top entry, or the cleared default entry.
    QZAQClipboard &top(const ZAQGid &id);
    // Moves the top entry into the default entry and returns that.
    QZAQClipboard &pop(const ZAQGid &id);
    int count(const ZAQGid &id) const;
    void remove(const ZAQGid &id);
    void clear();
    const GlyphMap &glyphMap() const { return *m_map; }
    // The next stored glyph above (or, backwards, below) id; fallback when none.
    ZAQGid adjacentGlyph(const ZAQGid &id, bool backwards, const ZAQGid &fallback) const;

private:
    std::unique_ptr<GlyphMap> m_map;
    QZAQClipboard m_default;
};
