#pragma once
// The SMF data of the program: the settings that say whether the SMF tool is
// active and where its element and stroke files are, the files themselves
// (opened when first needed), the SMF character of a glyph number, and code
// lists that relate element identifiers to glyph numbers. QZAQSmfCursor is
// the current element of one SMF character as a view steps through it.

#include <QObject>
#include <QByteArray>
#include <QRectF>
#include <QString>

#include "gui/nodetree/zaqselection.h"

class ZAQCodeGidList;
class QZAQCharMapping;
class QPainter;
struct SmfData;
struct SmfChar;

class QZAQSmfSettings {
public:
    int flags() const { return m_flags; }
    const char *elementPath() const { return m_elementPath.constData(); }
    const char *strokePath() const { return m_strokePath.constData(); }
    // Each stores the value only when it differs and returns whether it did;
    // a null path is stored as the empty one.
    bool setFlags(int flags);
    bool setElementPath(const char *path);
    bool setStrokePath(const char *path);
    void clear() { *this = QZAQSmfSettings(); }

    // Reads (write false) or writes the three values under prefix +
    // "/smf/flags", "/smf/element" and "/smf/stroke" of the settings store.
    void readWrite(const QString &prefix, bool write);

    bool operator==(const QZAQSmfSettings &o) const
    {
        return m_flags == o.m_flags && m_elementPath == o.m_elementPath &&
               m_strokePath == o.m_strokePath;
    }
    bool operator!=(const QZAQSmfSettings &o) const { return !(*this == o); }

private:
    int m_flags = 0;  // bit 0: the tool is active
    QByteArray m_elementPath;
    QByteArray m_strokePath;
};

class QZAQSmfData : public QObject {
    Q_OBJECT
public:
    // The one object of the program; it exists before main and closes its
    // files at exit.
    static QZAQSmfData &instance();
    ~QZAQSmfData() override;

    const QZAQSmfSettings &settings() const { return m_settings; }
    // Reads the settings under "/tool/gedt/func"; true when they changed.
    bool readPrefs();
    bool isActive();
    // The element file's name and how the list is sorted (bit 1 of flags).
    QString description(int flags);

    // Opens the two files (closing what was open); a missing path or a
    // failed open is reported with an "[ERROR] " message.
    bool open(const char *elementPath, const char *strokePath);
    bool reopen();
    bool ensureOpen(bool openIfClosed);
    bool isOpen() const { return m_data != nullptr; }
    void close();
    const SmfData *data() const { return m_data; }

    // The SMF character of a glyph number (the caller frees it with
    // smf_char_free); null for a negative number or when it is missing.
    SmfChar *charOf(int glyph);

    // Fills list with (element identifier, glyph number) pairs of the
    // elements in the selection; sort flags: bit 0 drops duplicates, bit 1
    // sorts by glyph. Returns the list.
    ZAQCodeGidList &fillElementCodeList(ZAQCodeGidList &list,
                                        const zaqselection<unsigned int> &elements, int sortFlags);
    // One entry per glyph record, code and glyph its number.
    ZAQCodeGidList &fillGlyphCodeList(ZAQCodeGidList &list, int sortFlags);

    void setPreferredElement(int element) { m_preferredElement = element; }
    int preferredElement() const { return m_preferredElement; }

public slots:
    void checkPrefs();

signals:
    void prefsChanged();

private:
    QZAQSmfData() = default;

    SmfData *m_data = nullptr;
    QZAQSmfSettings m_settings;
    int m_preferredElement = -1;
};

// The SMF character of one glyph and its current element.
class QZAQSmfCursor {
public:
    QZAQSmfCursor() = default;
    ~QZAQSmfCursor();
    QZAQSmfCursor(const QZAQSmfCursor &) = delete;
    QZAQSmfCursor &operator=(const QZAQSmfCursor &) = delete;

    // Takes the character of glyph from data, keeping the current element
    // when the new character has it, else starting at data's preferred
    // element (once), else at the first. Whether a character is held.
    bool setGlyph(QZAQSmfData &data, int glyph);
    // Takes ch (owned); the same rules as setGlyph.
    bool setChar(QZAQSmfData &data, SmfChar *ch);
    // Whether a step back or forward is possible; with apply, makes it and
    // tells whether a further step in that direction is possible.
    bool step(bool backwards, bool apply);
    // The current element; false (and -1, null, false, false) when there is
    // none.
    bool info(int *element, const char **name, bool *canBack, bool *canForward) const;
    // Every element as an outline, the current one red, the others black.
    void draw(QPainter *painter, const QZAQCharMapping &mapping) const;

    const SmfChar *character() const { return m_char; }
    int position() const { return m_position; }
    int indexOf(int element) const;

private:
    void remember();
    void restore(QZAQSmfData &data);

    SmfChar *m_char = nullptr;
    int m_position = 0;
    int m_remembered = -1;
};

// The rectangle of an SMF character in device coordinates: the union of its
// element boxes, mapped, normalised and grown by one unit; (0, 0, 0, 0) for
// no character or boxes without width or height.

QRectF smfCharDeviceRect(const SmfChar *ch, const QZAQCharMapping &mapping);

// Walks over the glyph records of data in file order (and the elements of
// each); they stop when the callback returns non-zero and return that value;
// 0 without data.
int forEachSmfGlyph(const SmfData *data, void *context, int (*callback)(void *, int glyph));
int forEachSmfGlyphElement(const SmfData *data, void *context,
                           int (*callback)(void *, int glyph, int element));
