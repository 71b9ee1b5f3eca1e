#pragma once
// The main node of a font file of the maker's outline formats and its
// font-level children: the font header, and for block fonts the format
// definition (FDBL), the scaling data (SCAL) and the two reference tables
// (FORT, FOGL). They show the values of the outline font's header and blocks
// and write them back when the tree is stored.

#include <cstdint>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffstruct.h"

struct UGL;
struct RwsFont;
struct RwsBlockFile;
struct RwsFoglList;

class QZAQffZAQFontMainNode : public QZAQffNode {
    Q_OBJECT
public:
    QZAQffZAQFontMainNode(UGL *repository, QZAQffNode *parent, const char *name,
                          unsigned flags = 0);
    ~QZAQffZAQFontMainNode() override;

    void setRepository(UGL *repository);
    UGL *repository() const { return m_ugl; }

    void createChildNodes() override;
    bool storeChildNodes() override;
    void markChanged(const char *path) override;

private:
    UGL *m_ugl = nullptr;
};

class QZAQffZAQFontFontHeader : public QZAQffStruct {
    Q_OBJECT
public:
    QZAQffZAQFontFontHeader(UGL *repository, QZAQffNode *parent, unsigned flags = 0);
    ~QZAQffZAQFontFontHeader() override;

    void setRepository(UGL *repository);
    void createChildNodes() override;
    bool storeChildNodes() override;
    // mode 0 reads the outline font into the fields, 2 writes them.
    void transferHeader(int mode);

private:
    UGL *m_ugl = nullptr;
    uint16_t m_byteOrder = 0;
    uint16_t m_fontNumber = 0;
    char m_fileName[13] = {};
    char m_fontName[81] = {};
    char m_formatId[3] = {};
    uint16_t m_creation[3] = {};
    uint16_t m_change[3] = {};
    uint16_t m_fontType = 0;
    uint32_t m_numChars = 0;
    int16_t m_capHeight = 0, m_bodySize = 0, m_xHeight = 0, m_baseDistance = 0;
    int16_t m_lineDistance = 0, m_strokeWidth = 0, m_italicAngle = 0;
    int32_t m_box[4] = {};  // MinX, MaxX, MinY, MaxY
    int16_t m_angle2 = 0;   // the block header's second angle word, kept
    int16_t m_pointSize = 0, m_mediumWidth = 0;
    uint16_t m_scan[7] = {};  // xPixelSize ... CellHeight
};

class QZAQffZAQFontFdbl : public QZAQffStruct {
    Q_OBJECT
public:
    QZAQffZAQFontFdbl(UGL *repository, QZAQffNode *parent, unsigned flags = 0);
    ~QZAQffZAQFontFdbl() override;

    void setRepository(UGL *repository);
    void createChildNodes() override;
    bool storeChildNodes() override;

private:
    UGL *m_ugl = nullptr;
    RwsBlockFile *m_file = nullptr;
};

class QZAQffZAQFontScal : public QZAQffStruct {
    Q_OBJECT
public:
    QZAQffZAQFontScal(UGL *repository, QZAQffNode *parent, unsigned flags = 0);
    ~QZAQffZAQFontScal() override;

    void setRepository(UGL *repository);
    void createChildNodes() override;
    bool storeChildNodes() override;
    // Reads (write false) or writes the seven values of the SCAL block.
    void transferBlock(bool write);

private:
    UGL *m_ugl = nullptr;
    RwsBlockFile *m_file = nullptr;
    uint32_t m_cacheId = 0;
    uint16_t m_values[6] = {};
};

class QZAQffZAQFontRefTable : public QZAQffList {
    Q_OBJECT
public:
    QZAQffZAQFontRefTable(RwsFoglList *table, QZAQffNode *parent, const char *name,
                          unsigned flags = 0);
    ~QZAQffZAQFontRefTable() override;

    void setTable(RwsFoglList *table);
    std::vector<std::string> keyNames() const override;
    void createFieldNodes() override;
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;

private:
    RwsFoglList *m_table = nullptr;
};
