#pragma once
// The node classes of a KA element file: the main node "KA" below the file
// root, the character list "CharacterList" (fields "ZAQNumber" and
// "Components") and, per character, the element list "Components" (fields
// "Classification", "Version", "XPos", "YPos"). They show and edit the
// records that the KA font file owns; the file rebinds them whenever it
// rebuilds its children.

#include "gui/nodetree/qzaqfflist.h"

struct KaFile;
struct KaChar;
class QZAQffValue;
class QZAQffKAFontCharList;
class QZAQffKAFontElementList;

class QZAQffKAFontMainNode : public QZAQffNode {
    Q_OBJECT
public:
    QZAQffKAFontMainNode(KaFile *ka, QZAQffNode *parent, const char *name, unsigned rights);
    ~QZAQffKAFontMainNode() override;

    // Binds the records; the children are rebuilt on next access.
    void setKaFile(KaFile *ka);
    KaFile *kaFile() const { return m_ka; }

    void createChildNodes() override;
    bool storeChildNodes() override;

private:
    KaFile *m_ka = nullptr;
};

class QZAQffKAFontCharList : public QZAQffList {
    Q_OBJECT
public:
    QZAQffKAFontCharList(KaFile *ka, QZAQffNode *parent, unsigned rights);
    ~QZAQffKAFontCharList() override;

    void setKaFile(KaFile *ka);
    KaFile *kaFile() const { return m_ka; }
    QZAQffKAFontElementList *elementList() const { return m_elements; }

    void createFieldNodes() override;
    bool paste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void finishEdit(int level) override;
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    bool removeRange(unsigned first, unsigned last) override;
    bool copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last) override;
    bool createInitialItem() override;

private:
    // The element list shows no character until an item is loaded again (the
    // character array may have moved).
    void detachElements();

    KaFile *m_ka = nullptr;
    QZAQffValue *m_number = nullptr;
    QZAQffKAFontElementList *m_elements = nullptr;
};

class QZAQffKAFontElementList : public QZAQffList {
    Q_OBJECT
public:
    QZAQffKAFontElementList(KaChar *kaChar, QZAQffNode *parent, unsigned rights);
    ~QZAQffKAFontElementList() override;

    void setKaChar(KaChar *kaChar);
    KaChar *kaChar() const { return m_kaChar; }

    void createFieldNodes() override;
    bool paste(QZAQClipboard *clipboard, const QZAQffSelection &selection) override;
    void finishEdit(int level) override;
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    bool removeRange(unsigned first, unsigned last) override;
    bool copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last) override;
    bool createInitialItem() override;

private:
    KaChar *m_kaChar = nullptr;
    QZAQffValue *m_classification = nullptr;
    QZAQffValue *m_version = nullptr;
    QZAQffValue *m_xpos = nullptr;
    QZAQffValue *m_ypos = nullptr;
    // The current element's classification or version did not fit its
    // value node: the nodes still hold another element's values, which must
    // never be stored into this one.
    bool m_loadRefused = false;
};
