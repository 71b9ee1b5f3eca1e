#pragma once
// The field nodes of one character of a font file of the maker's outline
// formats: the character header, the contour table, the points, the hint
// instruction words of block fonts, and the scan lines and transitions of
// scan-line fonts. They work on the character list's working record.

#include <QVector>
#include <cstdint>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffstruct.h"

struct RwsChar;

class QZAQffZAQFontCharHeader : public QZAQffStruct {
    Q_OBJECT
public:
    QZAQffZAQFontCharHeader(RwsChar *record, QZAQffNode *parent, unsigned flags = 0);
    ~QZAQffZAQFontCharHeader() override;

    void setCharacter(RwsChar *record);
    void createChildNodes() override;
    bool storeChildNodes() override;
    void markChanged(const char *path) override;
    // mode 0 reads the record into the fields, 2 writes them.
    void transferHeader(int mode);

private:
    RwsChar *m_record = nullptr;
    int32_t m_number = 0;
    uint16_t m_next = 0, m_type = 0, m_points = 0, m_unit = 0;
    float m_metrics[8] = {};  // TWidth, LSB, CWidth, RSB, XMin, XMax, YMin, YMax
};

// The list nodes over arrays of the record.
class QZAQffZAQFontRecordList : public QZAQffList {
    Q_OBJECT
public:
    QZAQffZAQFontRecordList(RwsChar *record, QZAQffNode *parent, const char *name,
                            unsigned flags);
    ~QZAQffZAQFontRecordList() override;

    virtual void setCharacter(RwsChar *record);
    std::vector<std::string> keyNames() const override;
    void createFieldNodes() override;

protected:
    virtual unsigned countItems() const = 0;
    struct Column {
        const char *name;
        int type;
        unsigned rights;
    };
    virtual QVector<Column> columns() const = 0;

    RwsChar *m_record = nullptr;
};

class QZAQffZAQFontContourList : public QZAQffZAQFontRecordList {
    Q_OBJECT
public:
    QZAQffZAQFontContourList(RwsChar *record, QZAQffNode *parent, unsigned flags = 0);
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;

protected:
    unsigned countItems() const override;
    QVector<Column> columns() const override;
};

class QZAQffZAQFontPointList : public QZAQffZAQFontRecordList {
    Q_OBJECT
public:
    QZAQffZAQFontPointList(RwsChar *record, QZAQffNode *parent, unsigned flags = 0);
    void setCharacter(RwsChar *record) override;
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    // The shift of the X shown: left side bearing - xmin, taken at setCharacter.
    double offset() const { return m_offset; }

protected:
    unsigned countItems() const override;
    QVector<Column> columns() const override;

private:
    double m_offset = 0.0;
};

class QZAQffZAQFontInstructions : public QZAQffZAQFontRecordList {
    Q_OBJECT
public:
    QZAQffZAQFontInstructions(RwsChar *record, QZAQffNode *parent, unsigned flags = 0);
    void setCharacter(RwsChar *record) override;
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;
    // The role of every word of the hint code, as far as the walk reached.
    void scanInstructions();
    // The role of the loaded word; -1 without one or past the walk.
    int currentParameterKind() const;

protected:
    unsigned countItems() const override;
    QVector<Column> columns() const override;

private:
    QVector<int> m_kinds;
};

class QZAQffZAQFontScanLineList : public QZAQffZAQFontRecordList {
    Q_OBJECT
public:
    QZAQffZAQFontScanLineList(RwsChar *record, QZAQffNode *parent, unsigned flags = 0);
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;

protected:
    unsigned countItems() const override;
    QVector<Column> columns() const override;

private:
    uint32_t m_value = 0;
};

class QZAQffZAQFontScanLeapList : public QZAQffZAQFontRecordList {
    Q_OBJECT
public:
    QZAQffZAQFontScanLeapList(RwsChar *record, QZAQffNode *parent, unsigned flags = 0);
    bool loadItem(unsigned index) override;
    void storeCurrentItem() override;

protected:
    unsigned countItems() const override;
    QVector<Column> columns() const override;

private:
    uint16_t m_value = 0;
};
