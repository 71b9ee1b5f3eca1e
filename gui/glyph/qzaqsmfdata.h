#pragma once
// The SMF data of the program: whether the SMF tool is active, the element
// identifier preferred by the next SMF view, and the code lists that relate
// element identifiers to glyph numbers.
//
// Not built yet: reading the settings store, opening the element and stroke
// files and the SMF characters; until then the tool is never active and
// the element lists are empty.

#include <QObject>
#include <QByteArray>

#include "gui/nodetree/zaqselection.h"

class ZAQCodeGidList;

class QZAQSmfSettings {
public:
    int flags = 0;  // bit 0: the tool is active
    QByteArray elementPath;
    QByteArray strokePath;

    bool operator==(const QZAQSmfSettings &o) const
    {
        return flags == o.flags && elementPath == o.elementPath && strokePath == o.strokePath;
    }
    bool operator!=(const QZAQSmfSettings &o) const { return !(*this == o); }
    void clear() { *this = QZAQSmfSettings(); }
};

class QZAQSmfData : public QObject {
    Q_OBJECT
public:
    // The one object of the program.
    static QZAQSmfData &instance();

    bool isActive() const { return (m_settings.flags & 1) != 0; }
    // Fills list with (element identifier, glyph number) pairs of the
    // elements in the selection; sort flags: bit 0 drops duplicates, bit 1
    // sorts by glyph. Returns the list.
    ZAQCodeGidList &fillElementCodeList(ZAQCodeGidList &list,
                                        const zaqselection<unsigned int> &elements, int sortFlags);
    void setPreferredElement(int element) { m_preferredElement = element; }
    int preferredElement() const { return m_preferredElement; }

signals:
    void prefsChanged();

private:
    QZAQSmfData() = default;

    QZAQSmfSettings m_settings;
    int m_preferredElement = -1;
};
