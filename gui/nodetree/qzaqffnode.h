#pragma once
// A node of the font-file tree: the file itself, its tables and headers,
// their lists and records, and the single values.
//
// Every node has a name, a parent, the file node at the root of its tree, a
// cached node path, access rights, edit capabilities and a changed flag. Its
// children are created lazily from the node's data (createChildNodes),
// written back into the data (storeChildNodes), rebuilt by name with a child
// update and deleted with the node. The tree is held by the parent pointers
// and the child entries (zaqnode), never by QObject ownership: the QObject
// parent of a node is always null. A node constructed with a parent and a
// name belongs to that parent, which deletes it; a node without parent (the
// file node) belongs to whoever made it.
//
// Node paths: the root is "/"; a child's path is its parent's path, "/" and
// its name, without doubling the root's "/"; a list with a current item adds
// "#" and the item index ("/a/List#12/value"). "." and ".." are understood;
// a relative path of 1024 characters or more is refused.
//
// Messages go through the message sink with a line end; misuse of the child
// update protocol is written to the standard error stream by the entries.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffpath.h"
#include "gui/nodetree/zaqnode.h"
#include "util/util.h"

class QTextStream;
class QZAQClipboard;
class QZAQffFile;
class QZAQffOTF;
class QZAQffSelection;
class QZAQffValue;

// Binds a child made by ensureChildWithData to its data: by default through
// the class's setTableData; a family of node classes with another setter
// supplies an overload for its classes.
template <class T, class D>
void bindNodeData(T *node, D *data)
{
    node->setTableData(data);
}

class QZAQffNode : public QObject, public QZAQff {
    Q_OBJECT
public:
    // rights: bit 1 readable, bit 2 writable; 0 takes the parent's rights.
    // A node with a parent and a name attaches itself to the parent (as kept
    // when the parent is updating its children).
    QZAQffNode(QZAQffNode *parent, const char *name, unsigned accessRights);
    ~QZAQffNode() override;

    QZAQffNode *parentNode() const { return m_parent; }
    QZAQffNode *rootNode() const { return m_root; }
    // The root as a font-file node (null for a root of another class). The
    // font-file classes live above the node tree: a caller includes their
    // header.
    template <class F = QZAQffFile>
    F *fileNode() const
    {
        return qobject_cast<F *>(m_root);
    }
    template <class F = QZAQffOTF>
    F *otfFile() const
    {
        return qobject_cast<F *>(m_root);
    }
    // The node's name; empty for a root and for a node without entry.
    const char *name() const;
    zaqnode *entry() const { return m_entry; }
    unsigned status() const { return m_status; }
    unsigned editFlags() const { return m_editFlags; }
    unsigned reloadState() const { return m_reloadState; }
    void setReloadState(unsigned state) { m_reloadState = state; }
    bool isLoaded() const { return m_loaded; }

    // ---- Virtual operations ----
    // The root's file format code; 0 without root.
    virtual int fileType() const;
    // The node's own rights ANDed with the parent's (0: the parent's).
    virtual unsigned accessRights() const;
    virtual bool canRemove(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    virtual bool canCopy(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    virtual bool canPaste(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    virtual bool canGrow(const QZAQffSelection &selection);
    virtual bool removeSelection(const QZAQffSelection &selection, int level, bool notify);
    virtual bool copySelection(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    // Writes the node and its subtree as XML (see the dump below).
    virtual void dumpXml(QTextStream &stream, unsigned maxItems, const char *attributeName,
                         const char *attributeValue);
    // Appends the node's text listing to a file; the base appends a note.
    virtual void dumpToFile(const char *path);
    virtual bool importFile(const QString &path, const char *format);
    virtual bool exportFile(const QString &path, const char *format);
    virtual void createChildNodes();
    // Writes the children's values back into the data; whether it succeeded.
    virtual bool storeChildNodes();
    virtual void deleteChildNodes();
    virtual void createFieldNodes();
    virtual void markChanged(const char *path);
    virtual const QZAQffSelection *changeSelection() const;
    virtual const QZAQffSelection *fileSelection2() const;
    virtual const QZAQffSelection *fileSelection3() const;
    virtual void updateNodePath() const;
    virtual bool removeChild(const char *childPath, int level, bool notify);
    virtual bool copy(QZAQClipboard *clipboard);
    virtual bool paste(QZAQClipboard *clipboard, const QZAQffSelection &selection);
    virtual bool grow(const QZAQffSelection &selection);
    virtual void finishEdit(int level);

    // ---- Children ----
    QZAQffNode *childNode(const char *name) const;
    // Flag 1: load first. Flag 2: only when loaded. Flag 4: loaded or not.
    QList<QZAQffNode *> childNodes(int flags);
    // Loads the children first.
    int childCount();
    void loadChildNodes();
    // storeChildNodes when loaded; false when nothing is loaded.
    bool storeIfLoaded();
    // Marks the loaded subtree unloaded; the children stay.
    void unloadChildNodes();
    void loadForEdit();
    // Gives current the text and rights when it is a value node; otherwise
    // deletes current (when not null) and makes a new text value.
    static QZAQffValue *ensureTextValue(QZAQffNode *current, QZAQffNode *parent, const char *name,
                                        const QString &text, unsigned rights);

    // ---- Child update ----
    void beginChildUpdate();
    void keepChild(QZAQffNode *child);
    void endChildUpdate();
    void detachEntry();
    static void deleteEntryTree(zaqnode *entry);

    // ---- Flags ----
    void setChangedFlag(bool changed) { m_changed = changed; }
    bool isChanged() const { return m_changed; }
    void setAccessRights(unsigned rights) { m_rights = rights; }
    bool isReadOnly() const { return (accessRights() & 2u) == 0; }

    // ---- Values below this node by path (flags of findNode; callers pass 3) ----
    QString valueText(const char *path, bool *ok, int flags);
    int intValue(const char *path, bool *ok, int flags);
    double doubleValue(const char *path, bool *ok, int flags);
    bool setValueText(const char *path, const QString &text, bool notify);
    bool setIntValue(const char *path, int value, bool notify);
    bool setDoubleValue(const char *path, double value, bool notify);

    // ---- Paths ----
    const QByteArray &nodePath() const;
    // The path without the index of its last component.
    const QZAQffPath &nodePathString() const;
    // The number of "/" in the path.
    int depth() const;
    // Marks the paths of a node and its loaded descendants invalid; each
    // emits nodePathChanged, the children before their parent.
    static void invalidateNodePath(QZAQffNode *node);
    // The node a path names, relative to this node or (leading "/") to the
    // root; null when it names none. flags bit 1 loads the nodes on the way.
    QZAQffNode *findNode(const char *path, int flags);

    // ---- Edits by selection ----
    bool pasteSelection(QZAQClipboard *clipboard, const QZAQffSelection &selection, int level,
                        bool notify);
    bool growSelection(const QZAQffSelection &selection, int level, bool notify);
    bool commitSelection(const QZAQffSelection &selection, int level, bool notify);
    // The file's changed flag and the four edit tests in one call; a test
    // whose pointer is null is not asked.
    void editState(QZAQClipboard *clipboard, const QZAQffSelection &selection, bool *fileChanged,
                   bool *removable, bool *copyable, bool *pastable, bool *growable);
    // Inserts the clipboard's last block into a member array of a core
    // record before the selection's first index; the typed array's status.
    int pasteTableItems(QZAQClipboard *clipboard, const QZAQffSelection &selection, void *record,
                        uint64_t member, SteInfoFunc accessor);

    // ---- Typed child accessors ----
    // The child of that name when it is a T; null otherwise.
    template <class T>
    T *childAs(const char *name) const
    {
        return qobject_cast<T *>(childNode(name));
    }
    // current when it is a T; otherwise current is deleted and a new T without
    // data is made under parent (its constructor gives the name, or the name
    // is passed).
    template <class T>
    static T *ensureChild(QZAQffNode *current, QZAQffNode *parent)
    {
        if (T *t = qobject_cast<T *>(current))
            return t;
        delete current;
        return new T(nullptr, parent, 0u);
    }
    template <class T>
    static T *ensureChild(QZAQffNode *current, QZAQffNode *parent, const char *name)
    {
        if (T *t = qobject_cast<T *>(current))
            return t;
        delete current;
        return new T(nullptr, parent, name, 0u);
    }
    template <class T, class D>
    static T *ensureChildWithData(QZAQffNode *current, QZAQffNode *parent, D *data)
    {
        T *t = ensureChild<T>(current, parent);
        if (t)
            bindNodeData(t, data);
        return t;
    }
    template <class T, class D>
    static T *ensureChildWithData(QZAQffNode *current, QZAQffNode *parent, const char *name,
                                  D *data)
    {
        T *t = ensureChild<T>(current, parent, name);
        if (t)
            bindNodeData(t, data);
        return t;
    }
    QZAQffValue *setChildText(const char *name, const QString &text, unsigned rights);
    QZAQffValue *setChildInt(const char *name, int type, int value, bool hex, unsigned rights);
    QZAQffValue *setChildDouble(const char *name, int type, double value, unsigned rights);
    QZAQffValue *setChildFixedString(const char *name, int length, const char *bytes,
                                     unsigned rights);

signals:
    void nodePathChanged();

protected:
    void setStatus(unsigned status) { m_status = status; }
    void setEditFlags(unsigned flags) { m_editFlags = flags; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    // The root of a tree points to itself (the file node sets it).
    void setRootToSelf() { m_root = this; }

    // The cached path; updateNodePath fills it.
    mutable QByteArray m_pathCache;

private:
    friend class zaqnode;

    void attachEntry(const char *name);
    // Called by an entry that is deleted while it holds a live node: the
    // node's children go first, then the node.
    static void deleteWithEntry(QZAQffNode *node);
    // The dump of this node itself with its children (the list dumps each of
    // its items through it).
    void dumpNodeXml(QTextStream &stream, unsigned maxItems, const char *attributeName,
                     const char *attributeValue);
    friend class QZAQffList;

    QZAQffNode *m_parent;
    QZAQffNode *m_root;
    mutable QZAQffPath m_pathString;
    unsigned m_status = 1;
    unsigned m_editFlags = 0;
    unsigned m_rights;
    unsigned m_reloadState = 2;
    bool m_loaded = false;
    mutable bool m_pathValid = false;
    bool m_changed = false;
    zaqnode *m_entry = nullptr;
};
