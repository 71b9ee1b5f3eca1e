#pragma once
// The per-glyph undo store: for each glyph identifier a stack of clipboard
// entries, each one saved state of the glyph, and one spare default entry
// that the reading operations hand out when a glyph has no saved state.
// Undo and redo stores come in pairs, owned by the glyph editor or by the
// open font file.
//
// A name key that push adds refers to the store's own copy of the name, so
// that a key outlives the text it was made from; look-ups compare names by
// their text. Entries returned by
// push and top stay valid until the next push or pop of that glyph; the
// default entry until the next pop or top.

// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/nodetree/qzaqclipboard.h"

class QZAQUndoStack {
public:
    typedef std::map<ZAQGid, std::vector<QZAQClipboard>> GlyphMap;

    QZAQUndoStack();
    ~QZAQUndoStack();
    QZAQUndoStack(const QZAQUndoStack &) = delete;
    QZAQUndoStack &operator=(const QZAQUndoStack &) = delete;

    // A new empty entry on top of the glyph's stack.
    QZAQClipboard &push(const ZAQGid &id);
    // The top entry, or the default entry cleared.
    QZAQClipboard &top(const ZAQGid &id);
    // The top entry moved into the default entry; the default entry cleared
    // when the stack is empty. The glyph stays in the map.
    QZAQClipboard &pop(const ZAQGid &id);
    int count(const ZAQGid &id) const;
    void remove(const ZAQGid &id);
    void clear();
    const GlyphMap &glyphMap() const { return m_map; }
    // The nearest stored identifier above (below with backwards) id, or the
    // fallback.
    ZAQGid adjacentGlyph(const ZAQGid &id, bool backwards, const ZAQGid &fallback) const;

private:
    GlyphMap m_map;
    std::set<std::string> m_names;  // the texts of the name keys
    QZAQClipboard m_default;
};

// The nearest stored identifier after start (before it with backwards), in
// the order of the store's keys, whose newest entry holds data; none (kind 3)
// when there is no such key. start itself is never returned and need not be
// a key. The store is only read: its default entry stays as it was.
ZAQGid nextGlyphWithSavedData(const QZAQUndoStack &store, ZAQGid start, bool backwards);
