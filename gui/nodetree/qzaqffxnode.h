#pragma once
// A handle on a node of a font-file tree: the tree's owner (its root file
// node) and a node path. GUI code keeps handles, never node pointers: a
// handle resolves its path on demand, caches the node, forgets it when the
// node dies, checks it again when the path of the node's parent changes, and
// clears itself when the owner dies (emitting droppedOwner once). It re-emits
// the owner's change signals, so a view learns about changes of its file
// without knowing the file.
//
// A handle that does not resolve gives neutral results: 0, false, null,
// empty, "none" (nothing resolves) or "noval" (a node that is no value).
// Paths set through setNodeFrom, setNodePath and descendItem never end in an
// item index.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffpath.h"

class QZAQClipboard;
class QZAQffList;
class QZAQffSelection;
class QZAQffValue;
class QZAQffXNode;

// A cursor over the names of a handle's children: for a list its column
// names, else its children's names. Advances with ++ and ends equal to the
// end cursor (position -1).
class QZAQffXNodeNameIter {
public:
    QZAQffXNodeNameIter() = default;
    explicit QZAQffXNodeNameIter(QZAQffXNode *handle);

    const QByteArray &operator*() const { return m_name; }
    const QByteArray *operator->() const { return &m_name; }
    QZAQffXNodeNameIter &operator++();
    // Equal when both have no position, or the same handle and position.
    bool operator==(const QZAQffXNodeNameIter &other) const;
    bool operator!=(const QZAQffXNodeNameIter &other) const { return !(*this == other); }

    QZAQffXNode *handle() const { return m_handle; }
    unsigned position() const { return m_position; }
    unsigned count() const { return m_count; }

private:
    void fetch();

    QZAQffXNode *m_handle = nullptr;
    unsigned m_position = 0xFFFFFFFFu;
    unsigned m_count = 0;
    QByteArray m_name;
};

// A cursor over a handle's children, yielding a handle on each child.
class QZAQffXNodeChildIter {
public:
    QZAQffXNodeChildIter();
    explicit QZAQffXNodeChildIter(QZAQffXNode *handle);
    QZAQffXNodeChildIter(const QZAQffXNodeChildIter &other);
    QZAQffXNodeChildIter &operator=(const QZAQffXNodeChildIter &other);
    ~QZAQffXNodeChildIter();

    // The handle of the current child (resolving a handle may load nodes,
    // so it is not const).
    QZAQffXNode &operator*() const { return *m_child; }
    QZAQffXNode *operator->() const { return m_child; }
    QZAQffXNodeChildIter &operator++();
    bool operator==(const QZAQffXNodeChildIter &other) const;
    bool operator!=(const QZAQffXNodeChildIter &other) const { return !(*this == other); }

    QZAQffXNode *handle() const { return m_handle; }
    unsigned position() const { return m_position; }
    unsigned count() const { return m_count; }

private:
    void fetch();

    QZAQffXNode *m_handle = nullptr;
    unsigned m_position = 0xFFFFFFFFu;
    unsigned m_count = 0;
    QZAQffXNode *m_child;
};

class QZAQffXNode : public QObject, public QZAQff {
    Q_OBJECT
public:
    QZAQffXNode();
    QZAQffXNode(QZAQffNode *node);  // NOLINT: a node converts to its handle
    QZAQffXNode(const QZAQffXNode &other);
    QZAQffXNode &operator=(const QZAQffXNode &other);
    QZAQffXNode &operator=(QZAQffNode *node);
    ~QZAQffXNode() override;

    void assign(const QZAQffXNode &other);
    // The node's root and its path without the last index; null: clear.
    void setNodeFrom(QZAQffNode *node);
    void setNode(QZAQffNode *owner, const QByteArray &path);
    // Strips a trailing item index from the path first.
    void setNodePath(QZAQffNode *owner, const char *path);
    void setPath(const QByteArray &path);
    // Moves the path down to a child (of item index of the current last
    // component, -1 none); an absolute name replaces the path.
    void descendItem(int index, const char *name);
    void descend(const char *name) { descendItem(-1, name); }
    QZAQffXNode childHandle(int index, const char *name) const;
    QZAQffXNode child(const char *name) const;
    QZAQffXNode operator/(const char *name) const { return child(name); }
    void clear();

    QZAQffNode *owner() const { return m_owner; }
    const QByteArray &pathString() const { return m_path; }
    const char *pathCStr() const { return m_path.constData(); }
    QByteArray baseName() const;
    bool isNull() const { return !m_owner || m_path.isEmpty(); }
    // Same owner and path; the cached state is not compared.
    bool operator==(const QZAQffXNode &other) const
    {
        return m_owner == other.m_owner && m_path == other.m_path;
    }
    bool operator!=(const QZAQffXNode &other) const { return !(*this == other); }

    // ---- Resolution and structure ----
    QZAQffNode *node();
    operator QZAQffNode *() { return node(); }
    QZAQffValue *value();
    QZAQffList *list();
    bool isValid() { return node() != nullptr; }
    bool isValue() { return value() != nullptr; }
    bool isList() { return list() != nullptr; }
    QZAQffNode *parentNode();
    bool isReadOnly();
    int fileType();
    QZAQffNode *findNode(const char *path);
    int childCount();
    std::vector<QZAQffPath> childNames();
    int childIndex(const char *name);
    std::vector<std::string> keyNames();
    QZAQffXNodeNameIter nameBegin() { return QZAQffXNodeNameIter(this); }
    QZAQffXNodeNameIter nameEnd() const { return QZAQffXNodeNameIter(); }
    QZAQffXNodeChildIter childBegin() { return QZAQffXNodeChildIter(this); }
    QZAQffXNodeChildIter childEnd() const { return QZAQffXNodeChildIter(); }

    // ---- Values ----
    QString valueText(bool *ok = nullptr);
    QString childValueText(const char *path, bool *ok = nullptr);
    int toInt(bool *ok = nullptr);
    double toDouble(bool *ok = nullptr);
    int valueType();
    int intValueAt(const char *path, bool *ok = nullptr);
    bool changeText(const QString &text);
    bool changeInt(int value);
    bool setTextAt(const char *path, const QString &text, bool notify);
    bool setIntAt(const char *path, int value, bool notify);
    bool setDoubleAt(const char *path, double value, bool notify);

    // ---- List items ----
    unsigned itemCount();
    QZAQffList *listItem(unsigned index);
    QZAQffNode *itemNode(unsigned index, const char *path);
    QString itemValueText(unsigned index, const char *path, bool *ok = nullptr);
    int itemIntValue(unsigned index, const char *path, bool *ok = nullptr);
    bool setItemText(unsigned index, const char *path, const QString &text, bool notify);
    bool setItemInt(unsigned index, const char *path, int value, bool notify);

    // ---- Edits (the selections hold paths from the owner) ----
    bool canCopy(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    bool canCut(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    bool canPaste(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    bool canGrow(const QZAQffSelection &selection);
    bool copySelection(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    bool removeSelection(const QZAQffSelection &selection, int level, bool notify);
    bool pasteSelection(QZAQClipboard *clipboard, const QZAQffSelection &selection, int level,
                        bool notify);
    bool growSelection(const QZAQffSelection &selection, int level, bool notify);
    bool commitSelection(const QZAQffSelection &selection, int level, bool notify);
    // Copies what the selection (relative to the source handle) names into
    // this handle's node.
    void copyBetween(QZAQffXNode &source, const QZAQffSelection &selection, int level,
                     bool notify);

    // ---- Owner file ----
    QString fileName() const;
    QString filePath() const;
    const char *fileCPath() const;
    bool isFileChanged() const;
    const QZAQffSelection *changeSelection() const;
    // Stores the owner's tree when forced or when the file is changed.
    bool storeOwner(bool force);
    unsigned ownerState() const;

signals:
    void droppedOwner();
    void formatChanged(const char *path);
    void formatChanged();
    void formatRevised();
    void changedFlagChanged();
    void attachmentChanged(const char *name);
    void attributesChanged();

private slots:
    void checkpath();
    void invalidate();
    void dropOwner();

private:
    void clearState();
    void disconnectResolved();
    void setResolvedNode(QZAQffNode *node);
    void connectOwner();
    void disconnectOwner();
    QZAQffNode *ownerNodeAt(const QZAQffSelection &selection);

    QZAQffNode *m_owner = nullptr;
    QPointer<QZAQffNode> m_parent;
    QPointer<QZAQffNode> m_node;
    QZAQffValue *m_value = nullptr;
    QZAQffList *m_list = nullptr;
    bool m_recheck = false;
    QByteArray m_path;
};
