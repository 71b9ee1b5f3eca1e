#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqfffont.h"

#include "gui/fontfiles/qzaqfffile.h"

QZAQffFont::~QZAQffFont() = default;

QZAQffFont *QZAQffFont::fontOf(QZAQffNode *node)
{
    auto *file = qobject_cast<QZAQffFile *>(node);
    if (!file)
        return nullptr;
    const int type = file->fileType();
    if (!((type >= 5 && type <= 15) || type == 17 || type == 24))
        return nullptr;
    return dynamic_cast<QZAQffFont *>(file);
}

int QZAQffFont::fontCount()
{
    return -1;
}

int QZAQffFont::glyphCount(int)
{
    return 0;
}

const char *QZAQffFont::glyphKeyName() const
{
    return "GlyInd";
}

const ChaTable *QZAQffFont::codeTable() const
{
    return nullptr;
}

bool QZAQffFont::parseGlyphNodePath(const char *, int *fid, int *cid)
{
    if (fid)
        *fid = -1;
    if (cid)
        *cid = -1;
    return false;
}

int QZAQffFont::glyphNumber(int, int)
{
    return -1;
}

const char *QZAQffFont::codeTableName() const
{
    const ChaTable *table = codeTable();
    return table ? table->pchName : nullptr;
}

int QZAQffFont::codeColumnCount() const
{
    return cha_table_keys(codeTable());
}

int QZAQffFont::codeColumnKey(int column) const
{
    const ChaTable *table = codeTable();
    if (!table || column < 0 || column >= table->sNoOfKeys)
        return -1;
    return cha_table_key_type_at(table, static_cast<int16_t>(column));
}

int QZAQffFont::glyphKeyKind() const
{
    const ChaTable *table = codeTable();
    return table ? cha_table_key_type(table, glyphKeyName()) : -1;
}

std::vector<int> QZAQffFont::codeKeyKinds(const char *glyphKey) const
{
    std::vector<int> kinds;
    const ChaTable *table = codeTable();
    if (!table)
        return kinds;
    const int glyphKind = glyphKey ? cha_table_key_type(table, glyphKey) : -1;
    const int n = cha_table_keys(table);
    for (int column = 0; column < n; ++column) {
        const int kind = cha_table_key_type_at(table, static_cast<int16_t>(column));
        if (kind >= 0 && kind != glyphKind)
            kinds.push_back(kind);
    }
    return kinds;
}

std::vector<int> QZAQffFont::codeKeyKinds() const
{
    return codeKeyKinds(glyphKeyName());
}

int QZAQffFont::codeKeyAt(unsigned i) const
{
    if (i == 0xFFFFFFFFu)
        return -1;
    const std::vector<int> kinds = codeKeyKinds();
    return i < kinds.size() ? kinds[i] : -1;
}

QPainterPath QZAQffFont::glyphPainterPath(int, int, double *advance, double *body)
{
    if (advance)
        *advance = 0.0;
    if (body)
        *body = 0.0;
    return QPainterPath();
}
