// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqffkafontnodes.h"

#include "gui/nodetree/qzaqffvalue.h"

namespace {

// Shows and edits the character and element records of a KA font through node objects that point
// straight into those records. The main node creates one character list, and that list owns a
// number value and a nested element list as its fields. Loading an item copies a record into the
// value nodes and binds the element list to that character; storing copies the values back.
// Operations that can change the character array first unbind the element list, because it holds a
// pointer into that array. Paste, removal, copying and fixing up go through shared table
// functions, told by an info record which table is meant.
const char *const kCharKeys[2] = {"ZAQNumber", "Components"};
// The order is fixed by createFieldNodes(), which picks the keys by index, and it also gives the
// order of the columns.
const char *const kElementKeys[4] = {"Classification", "Version", "XPos", "YPos"};

// The value child of that name when it is one; otherwise a new integer value
// of the type (a child of another class with that name goes first).
QZAQffValue *ensureIntValue(QZAQffNode *parent, const char *name, int type)
{
    QZAQffNode *current = parent->childNode(name);
    if (auto *value = qobject_cast<QZAQffValue *>(current)) {
        // A reused node may carry another value type, so the type is set again even when the node
        // is already there.
        value->setValueType(type);
        return value;
    }
    delete current;
    return new QZAQffValue(parent, type, 0, false, name, 2u);
}

} // namespace

// ---- Main node ---------------------------------------------------------------

QZAQffKAFontMainNode::QZAQffKAFontMainNode(KaFile *ka, QZAQffNode *parent, const char *name,
                                           unsigned rights)
    : QZAQffNode(parent, name, rights)
{
    setKaFile(ka);
}

QZAQffKAFontMainNode::~QZAQffKAFontMainNode() = default;

void QZAQffKAFontMainNode::setKaFile(KaFile *ka)
{
    m_ka = ka;
    unloadChildNodes();
}

void QZAQffKAFontMainNode::createChildNodes()
{
    // An existing list is rebound and kept, so the same list object goes on serving the new
    // records. Without records nothing is kept or created between the two update calls.
    beginChildUpdate();
    if (m_ka) {
        if (auto *list = childAs<QZAQffKAFontCharList>("CharacterList")) {
            list->setKaFile(m_ka);
            keepChild(list);
        } else {
            new QZAQffKAFontCharList(m_ka, this, 0u);
        }
    }
    endChildUpdate();
}

bool QZAQffKAFontMainNode::storeChildNodes()
{
    if (!m_ka)
        return false;
    QZAQffNode *list = childNode("CharacterList");
    return list ? list->storeIfLoaded() : false;
}

// ---- Character list ----------------------------------------------------------

QZAQffKAFontCharList::QZAQffKAFontCharList(KaFile *ka, QZAQffNode *parent, unsigned rights)
    : QZAQffList(parent, "CharacterList", rights)
{
    setEditFlags(editFlags() | 7u);
    for (const char *key : kCharKeys)
        addColumnName(key);
    setKaFile(ka);
}

QZAQffKAFontCharList::~QZAQffKAFontCharList() = default;

void QZAQffKAFontCharList::setKaFile(KaFile *ka)
{
    // The item count is clamped because a count of -1, cast to unsigned, would become 4294967295
    // items. The fields are created before detaching, so that the element list exists by then and
    // lets go of a character from the previous records. Called from the constructor,
    // createFieldNodes() resolves to this class's own version.
    m_ka = ka;
    setItemCount(ka && ka->count > 0 ? static_cast<unsigned>(ka->count) : 0u);
    createFieldNodes();
    detachElements();
}

void QZAQffKAFontCharList::detachElements()
{
    if (m_elements)
        m_elements->setKaChar(nullptr);
}

void QZAQffKAFontCharList::createFieldNodes()
{
    // Type 17 is the one the node dictionary calls "unsigned long", in line with the uint32_t the
    // number is stored as.
    m_number = ensureIntValue(this, kCharKeys[0], 17);
    QZAQffNode *current = childNode(kCharKeys[1]);
    // The cast gives null both for a missing child and for one of another class. A new list starts
    // without a character; loadItem() binds it.
    m_elements = qobject_cast<QZAQffKAFontElementList *>(current);
    if (!m_elements) {
        delete current;
        m_elements = new QZAQffKAFontElementList(nullptr, this, 0u);
    }
}

bool QZAQffKAFontCharList::paste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    // Unbinding comes before the paste, since the pointer to the current character may not survive
    // a growing array.
    detachElements();
    return pasteTableItems(clipboard, selection, m_ka, 0, KAFile_info) == 0;
}

void QZAQffKAFontCharList::finishEdit(int level)
{
    detachElements();
    if (m_ka)
        fixupTableItems(level, m_ka, 0, KAFile_info, nullptr);
    QZAQffNode::finishEdit(level);
}

bool QZAQffKAFontCharList::loadItem(unsigned index)
{
    if (!m_ka || index >= static_cast<unsigned>(m_ka->count))
        return false;
    // The element list receives the address of the array entry itself, so its edits go directly
    // into this character. That address holds only until the array changes, which is why the
    // editing methods detach first.
    KaChar *ch = &m_ka->chars[index];
    m_number->setInt(static_cast<int>(ch->number));
    m_elements->setKaChar(ch);
    return true;
}

void QZAQffKAFontCharList::storeCurrentItem()
{
    const unsigned index = currentItem();
    if (!m_ka || index >= static_cast<unsigned>(m_ka->count))
        return;
    // The cast reverses the one in loadItem(): a number of 4294967295 passes through int as -1 and
    // comes back as 4294967295.
    m_ka->chars[index].number = static_cast<uint32_t>(m_number->toInt());
    m_elements->storeIfLoaded();
}

bool QZAQffKAFontCharList::removeRange(unsigned first, unsigned last)
{
    detachElements();
    return m_ka && removeTableRange(first, last, m_ka, 0, KAFile_info) == 0;
}

bool QZAQffKAFontCharList::copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last)
{
    // Copying only reads the table, so the element list can stay bound here.
    return m_ka && copyTableRange(clipboard, first, last, m_ka, 0, KAFile_info) == 0;
}

bool QZAQffKAFontCharList::createInitialItem()
{
    detachElements();
    return m_ka && createInitialTableItem(m_ka, 0, KAFile_info) == 0;
}

// ---- Element list ------------------------------------------------------------

QZAQffKAFontElementList::QZAQffKAFontElementList(KaChar *kaChar, QZAQffNode *parent,
                                                 unsigned rights)
    : QZAQffList(parent, "Components", rights)
{
    setEditFlags(editFlags() | 7u);
    for (const char *key : kElementKeys)
        addColumnName(key);
    setKaChar(kaChar);
}

QZAQffKAFontElementList::~QZAQffKAFontElementList() = default;

void QZAQffKAFontElementList::setKaChar(KaChar *kaChar)
{
    // A refusal noted for an element of the previous character says nothing about the new one, so
    // the flag is cleared with the binding. A null character gives an empty list whose loads and
    // stores do nothing.
    m_kaChar = kaChar;
    m_loadRefused = false;
    setItemCount(kaChar && kaChar->count > 0 ? static_cast<unsigned>(kaChar->count) : 0u);
    createFieldNodes();
}

void QZAQffKAFontElementList::createFieldNodes()
{
    // The dictionary names type 10 "unsigned short" and type 13 "long". The first two fields can
    // therefore refuse a value that the int in the record holds, which loadItem() has to detect.
    m_classification = ensureIntValue(this, kElementKeys[0], 10);
    m_version = ensureIntValue(this, kElementKeys[1], 10);
    m_xpos = ensureIntValue(this, kElementKeys[2], 13);
    m_ypos = ensureIntValue(this, kElementKeys[3], 13);
}

bool QZAQffKAFontElementList::paste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    return pasteTableItems(clipboard, selection, m_kaChar, 0, KAChar_info) == 0;
}

void QZAQffKAFontElementList::finishEdit(int level)
{
    if (m_kaChar)
        fixupTableItems(level, m_kaChar, 0, KAChar_info, nullptr);
    QZAQffNode::finishEdit(level);
}

bool QZAQffKAFontElementList::loadItem(unsigned index)
{
    if (!m_kaChar || index >= static_cast<unsigned>(m_kaChar->count))
        return false;
    const KaElement &e = m_kaChar->elements[index];
    // Reading back after setting reveals a refusal: if the record holds 70000 and the node still
    // holds 12 from the element before, the two differ and the element is barred from storing.
    m_classification->setInt(e.klass);
    m_version->setInt(e.element);
    m_xpos->setInt(e.xu);
    m_ypos->setInt(e.yu);
    // A classification or version beyond 16 bits is refused by its node
    // (with the node's message): this element must not be stored from them.
    m_loadRefused = m_classification->toInt() != e.klass || m_version->toInt() != e.element;
    // A refused element still counts as loaded, so it can be shown; only storing it is blocked.
    return true;
}

void QZAQffKAFontElementList::storeCurrentItem()
{
    const unsigned index = currentItem();
    // A refusal blocks the whole element, positions included, so the record stays exactly as it
    // was read.
    if (!m_kaChar || index >= static_cast<unsigned>(m_kaChar->count) || m_loadRefused)
        return;
    KaElement &e = m_kaChar->elements[index];
    if (m_classification)
        e.klass = m_classification->toInt();
    if (m_version)
        e.element = m_version->toInt();
    if (m_xpos)
        e.xu = m_xpos->toInt();
    if (m_ypos)
        e.yu = m_ypos->toInt();
}

bool QZAQffKAFontElementList::removeRange(unsigned first, unsigned last)
{
    // No detaching is needed at this level: this list keeps the character's address and looks up
    // its elements by index on each load and store.
    return m_kaChar && removeTableRange(first, last, m_kaChar, 0, KAChar_info) == 0;
}

bool QZAQffKAFontElementList::copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last)
{
    return m_kaChar && copyTableRange(clipboard, first, last, m_kaChar, 0, KAChar_info) == 0;
}

bool QZAQffKAFontElementList::createInitialItem()
{
    return m_kaChar && createInitialTableItem(m_kaChar, 0, KAChar_info) == 0;
}
