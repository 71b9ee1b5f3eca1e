#pragma once
// Fixtures of the node-tree tests: a recording message sink, a file root, a
// node that keeps the children attached to it, and lists over typed arrays
// (a list of numbers and a list whose items hold such a list).

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqfffileinterface.h"
#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffstruct.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "util/util.h"

// Readable failure output of texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{';
    for (const QString &t : texts)
        *out << "\n  \"" << t.toStdString() << '"';
    *out << " }";
}

// Installs itself for its lifetime and records every message text.
class RecordingSink : public QZAQMessageSink {
public:
    RecordingSink() { install(this); }
    ~RecordingSink() override { uninstall(this); }
    QStringList got;
    void dispatchMessage(const QString &text, bool endLine) override
    {
        got << (endLine ? text : text + "|cont");
    }
    void setMessageLevel(int) override {}
    QStringList take()
    {
        QStringList out = got;
        got.clear();
        return out;
    }
};

// The messages f sends to the message sink, one line each.
template <class F>
std::string messagesOf(F f)
{
    RecordingSink sink;
    f();
    std::string out;
    for (const QString &t : sink.got)
        out += t.toStdString() + "\n";
    return out;
}

// A node whose child update keeps every child that was attached to it, so
// that tests may build a tree by constructing nodes.
class Holder : public QZAQffNode {
    Q_OBJECT
public:
    Holder(QZAQffNode *parent, const char *name, unsigned rights = 0)
        : QZAQffNode(parent, name, rights)
    {
    }
    void createChildNodes() override;
    int created = 0;
};

// The root of a test tree: it stands for a font file (path, changed flag,
// the remembered change and the change signals).
class TestFile : public Holder, public QZAQffFileInterface {
    Q_OBJECT
    Q_INTERFACES(QZAQffFileInterface)
public:
    explicit TestFile(const QString &path = QStringLiteral("/tmp/test.font"), unsigned rights = 3);
    ~TestFile() override;

    QString fileName() const override { return QStringLiteral("test.font"); }
    const QString &filePath() const override { return m_path; }
    const char *filePathCStr() const override { return m_bytes.constData(); }
    bool isChanged() const override { return m_fileChanged; }
    bool hasSaveOption(const char *) const override { return false; }
    int fileType() const override { return 6; }
    void markChanged(const char *path) override;
    const QZAQffSelection *changeSelection() const override { return m_change; }
    void setStatusWord(unsigned s) { setStatus(s); }

    QStringList changes;

signals:
    void formatChanged(const char *path);
    void formatChanged();
    void formatRevised();
    void changedFlagChanged();
    void attachmentChanged(const char *name);
    void attributesChanged();

private:
    QString m_path;
    QByteArray m_bytes;
    bool m_fileChanged = false;
    QZAQffSelection *m_change = nullptr;
};

// A list of 32-bit numbers held in a bare member pair (SteMember), with one
// field "Value" (type 13). It counts its loads and stores.
class IntList : public QZAQffList {
    Q_OBJECT
public:
    IntList(SteMember *data, QZAQffNode *parent, const char *name, unsigned rights = 0);
    void setTableData(SteMember *data);
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    bool removeRange(unsigned first, unsigned last) override;
    bool copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last) override;
    bool createInitialItem() override;
    bool paste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void finishEdit(int level) override;
    std::vector<std::string> keyNames() const override { return {"Value"}; }

    SteMember *data = nullptr;
    // The accessor of the numbers (a test may put a failing one here).
    SteInfoFunc info = ste_int32_info;
    QZAQffValue *field = nullptr;
    int loads = 0;
    int stores = 0;
    std::vector<int> finishLevels;
    std::vector<std::pair<unsigned, unsigned>> removed;
};

// Items that hold a list of numbers each: the record is a bare member pair of
// SteMember elements. Fields: "Inner" (an IntList on the item's numbers) and
// "Size" (the item's number count, read-only).
class OuterList : public QZAQffList {
    Q_OBJECT
public:
    OuterList(SteMember *data, QZAQffNode *parent, const char *name, unsigned rights = 0);
    void setTableData(SteMember *data);
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    bool removeRange(unsigned first, unsigned last) override;
    bool copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last) override;
    bool paste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void finishEdit(int level) override;

    SteMember *data = nullptr;
    IntList *inner = nullptr;
    QZAQffValue *size = nullptr;
};

// The accessor of an array of SteMember elements, each an array of int32.
SteArray *outerInfo(void *record, uint64_t member, SteArray *view, int mode);

// Owned arrays for the fixtures.
std::vector<int32_t> valuesOf(const SteMember &m);
void setValues(SteMember *m, const std::vector<int32_t> &values);
void freeValues(SteMember *m);
void freeOuter(SteMember *m);
