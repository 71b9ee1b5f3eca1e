#pragma once
// One clipboard entry of the program: a list of named data blocks and a text.
// It is not tied to the system clipboard; the clipboard ring, the per-glyph
// undo store and temporary copies hold values of it.

#include <QByteArray>
#include <QList>
#include <QString>

class QZAQClipboard {
public:
    QZAQClipboard();
    QZAQClipboard(const QZAQClipboard &other);
    QZAQClipboard(QZAQClipboard &&other) noexcept;
    QZAQClipboard &operator=(const QZAQClipboard &other);
    QZAQClipboard &operator=(QZAQClipboard &&other) noexcept;
    ~QZAQClipboard();

    // Empties both lists and the text.
    void clear();
    // Stores one block: size bytes copied from bytes, or size zero bytes when
    // bytes is null. Replaces block index when it exists, else appends
    // (index -1 always appends).
    void setData(const void *bytes, int size, const char *formatName, unsigned index);
    void setText(const QString &text);

    int count() const;
    // True when the entry holds no data block; a text alone does not count.
    bool isEmpty() const;
    QString text() const;
    // Format name of block i; null when there is none.
    const char *formatName(unsigned i) const;
    const char *lastFormatName() const;
    // Writable storage and length of block i (both outputs optional); null
    // and 0 when there is no such block. The block is detached first, so
    // writing into it never changes a copy of this entry.
    void data(void **bytes, unsigned *size, unsigned i);
    void lastData(void **bytes, unsigned *size);
    // Writes a description of the blocks to standard output.
    void dump() const;

private:
    QList<QByteArray> m_formatNames;
    QList<QByteArray> m_dataBlocks;
    QString m_text;
};
