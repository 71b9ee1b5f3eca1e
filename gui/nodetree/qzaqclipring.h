#pragma once
// The application's ring of clipboard entries, with Qt signals for its
// changes. A cut or copy writes into a fresh entry, so earlier ones stay
// available; any entry can be made current for the next paste.

#include <QObject>

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/zaqring.h"

class QZAQClipRing : public QObject, public zaqring<QZAQClipboard> {
    Q_OBJECT
public:
    explicit QZAQClipRing(QObject *parent = nullptr);
    ~QZAQClipRing() override;

    // The entry to write into: with flag bit 0 set and a non-empty current
    // entry the ring first advances to a fresh entry.
    QZAQClipboard *clipboard(int flags);
    // Empties every entry and keeps one.
    void clearAll();
    void removeCurrentClipboard();
    // Called after a writer filled the current entry.
    void notifyDataChanged();

public slots:
    // One line per entry on standard output.
    void dump();

signals:
    void clipboardStackChanged();
    void clipboardCurrentChanged();
    void clipboardDataChanged();

protected:
    void currentChanged(uint64_t index) override;
    void stackChanged(uint64_t lastIndex) override;
};
