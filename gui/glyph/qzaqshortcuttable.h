#pragma once
// The table of the configurable keyboard shortcuts: for each shortcut id
// from 1 to 107 the list of key sequences that trigger it (the first one is
// the primary shortcut). Entry 0 is no shortcut of its own: it stays empty
// and is what an id outside 0 to 107 reads. A plain value; a fresh table
// holds the built-in defaults.
//
// Not built yet: storing the table in the settings store and comparing two
// tables.

#include <QKeySequence>
#include <QList>
#include <QString>

class QZAQShortcutTable {
public:
    static const int entryCount = 108;

    QZAQShortcutTable();
    ~QZAQShortcutTable();
    QZAQShortcutTable(const QZAQShortcutTable &other);
    QZAQShortcutTable &operator=(const QZAQShortcutTable &other);

    // Appends the built-in default key sequences to entries 1 to 107.
    void setDefaults();
    // Replaces entry id for an id from 0 to 107; any other id changes nothing.
    void setShortcuts(int id, const QList<QKeySequence> &keys);
    // Entry id for an id from 0 to 107, else entry 0.
    const QList<QKeySequence> &shortcut(int id) const;

    // The texts of the list's key sequences (native or portable form), the
    // empty ones left out, joined by "; ".
    static QString toText(const QList<QKeySequence> &keys, bool native);
    // The key sequences of the non-empty parts of a text split at "; ",
    // each read in the native form (which also reads the portable names).
    static QList<QKeySequence> fromText(const QString &text);

private:
    QList<QKeySequence> m_entries[entryCount];
};
