#pragma once
// A node for an array of like items: the entries of a table, the records of
// a subtable, the glyphs of a font. A list shows one item at a time, the
// current item, through one set of child nodes (the item fields): selecting
// an item writes the fields of the previous item back into the array and
// fills them from the new one. Its path carries the current index
// ("/a/List#3"), so the paths of the fields do too.
//
// A subclass binds the list to its data: it fills the column names, sets the
// edit flags (1 remove, 2 copy, 4 grow), calls setItemCount with the array's
// count, creates the field nodes, and implements loadItem and
// storeCurrentItem; where editing is allowed also removeRange, copyRange,
// createInitialItem and paste. For items that live in a member array of a
// core record, the table operations below do the work.
//
// Iterating all items: firstItem, then, while isItemLoaded, read the fields
// and nextItem; the walk ends with no current item.

#include <string>
#include <vector>

#include "gui/nodetree/qzaqffnode.h"

class QZAQffList : public QZAQffNode {
    Q_OBJECT
public:
    QZAQffList(QZAQffNode *parent, const char *name, unsigned accessRights);
    ~QZAQffList() override;

    // ---- Item window ----
    unsigned itemCount() const { return m_itemCount; }
    // The current index when an item is loaded, else 0xFFFFFFFF.
    unsigned currentItem() const { return isItemLoaded() ? m_currentItem : 0xFFFFFFFFu; }
    bool isItemLoaded() const { return isLoaded() && m_currentItem != 0xFFFFFFFFu; }
    // Makes the item current and loads it; 0xFFFFFFFF (or an index at or
    // beyond the count) leaves no current item. Returns isItemLoaded.
    bool selectItem(unsigned index);
    bool firstItem() { return selectItem(0); }
    bool nextItem();
    bool clearCurrentItem();
    // Selects the item and returns the display text of the value at the
    // path below the list; empty when there is none.
    QString itemValueText(unsigned index, const char *path);
    // The relative paths of the fields that views show as columns.
    const std::vector<std::string> &columnNames() const { return m_columnNames; }
    // The relative paths of the fields whose values identify an item across
    // files.
    virtual std::vector<std::string> keyNames() const;

    // ---- Node operations ----
    bool canRemove(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    bool canCopy(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    bool canPaste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    bool canGrow(const QZAQffSelection &selection) override;
    bool removeSelection(const QZAQffSelection &selection, int level, bool notify) override;
    bool copySelection(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void dumpXml(QTextStream &stream, unsigned maxItems, const char *attributeName,
                 const char *attributeValue) override;
    void createChildNodes() override;
    bool storeChildNodes() override;
    void updateNodePath() const override;
    bool grow(const QZAQffSelection &selection) override;

    // ---- Operations of the subclasses ----
    // Drops the current index (without storing) and sets the count.
    virtual void setItemCount(unsigned count);
    virtual bool loadItem(unsigned index);
    virtual void storeCurrentItem();
    virtual bool removeRange(unsigned first, unsigned last);
    virtual bool copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last);
    virtual bool createInitialItem();

    // ---- Items in a member array of a core record (typed array status) ----
    // Level above 3 sorts and removes duplicates, above 2 sorts, above 0
    // recounts.
    int fixupTableItems(int level, void *record, uint64_t member, SteInfoFunc accessor,
                        void *context);
    int removeTableRange(unsigned first, unsigned last, void *record, uint64_t member,
                         SteInfoFunc accessor);
    // Appends a block named with the list's path to the clipboard.
    int copyTableRange(QZAQClipboard *clipboard, unsigned first, unsigned last, void *record,
                       uint64_t member, SteInfoFunc accessor);
    int createInitialTableItem(void *record, uint64_t member, SteInfoFunc accessor);

protected:
    void addColumnName(const char *name) { m_columnNames.emplace_back(name ? name : ""); }

private:
    std::vector<std::string> m_columnNames;
    unsigned m_itemCount = 0;
    unsigned m_currentItem = 0xFFFFFFFFu;
};
