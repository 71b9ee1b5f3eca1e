// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "gui/fontfiles/qzaqffzaqfontcharlist.h"

#include <cstring>
#include <vector>

#include "gui/fontfiles/qzaqfffile.h"
#include "gui/fontfiles/qzaqfffont.h"
#include "gui/fontfiles/qzaqffzaqfontfields.h"
#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/strsidholder.h"

namespace {

QByteArray lastComponent(const char *path)
{
    const QByteArray p(path ? path : "");
    const int slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

const char *const kOutlineListPaths[] = {
    "/ZAQIB/CharacterList", "/ZAQBE/CharacterList", "/ZAQII/CharacterList",
    "/ZAQVX/CharacterList", "/ZAQIQ/CharacterList", "/ZAQQQ/CharacterList", "/UFO/Contents"};

} // namespace

QZAQffZAQFontCharList::QZAQffZAQFontCharList(UGL *repository, QZAQffNode *parent, unsigned flags)
    : QZAQffList(parent, "CharacterList", flags)
{
    setEditFlags(editFlags() | 1u | 2u | 4u);
    m_record = rws_char_new();
    setRepository(repository);
}

QZAQffZAQFontCharList::~QZAQffZAQFontCharList()
{
    rws_char_free(&m_record);
}

bool QZAQffZAQFontCharList::isScanFont() const
{
    RwsFont *font = uglRwsFont(m_ugl);
    return font && rws_font_is_sc(font);
}

bool QZAQffZAQFontCharList::isBlockFont() const
{
    RwsFont *font = uglRwsFont(m_ugl);
    return font && rws_font_block_file(font);
}

void QZAQffZAQFontCharList::setRepository(UGL *repository)
{
    m_ugl = repository;
    setItemCount(uglNumGlyphs(repository));
    createFieldNodes();
}

std::vector<std::string> QZAQffZAQFontCharList::keyNames() const
{
    return m_keys;
}

void QZAQffZAQFontCharList::createFieldNodes()
{
    const bool scan = isScanFont();
    const bool block = isBlockFont();
    m_keys = {"CharacterHeader"};
    if (scan)
        m_keys.insert(m_keys.end(), {"ScanLineList", "ScanTransitions"});
    else
        m_keys.insert(m_keys.end(), {"ContourHeader", "PointList"});
    if (block)
        m_keys.emplace_back("Instructions");

    m_header = childAs<QZAQffZAQFontCharHeader>("CharacterHeader");
    if (!m_header) {
        delete childNode("CharacterHeader");
        m_header = new QZAQffZAQFontCharHeader(nullptr, this);
    }
    // A node of the other kind goes: a list keeps only its own item children.
    if (scan) {
        delete childNode("ContourHeader");
        delete childNode("PointList");
        m_contours = childAs<QZAQffZAQFontScanLineList>("ScanLineList");
        if (!m_contours) {
            delete childNode("ScanLineList");
            m_contours = new QZAQffZAQFontScanLineList(nullptr, this);
        }
        m_points = childAs<QZAQffZAQFontScanLeapList>("ScanTransitions");
        if (!m_points) {
            delete childNode("ScanTransitions");
            m_points = new QZAQffZAQFontScanLeapList(nullptr, this);
        }
    } else {
        delete childNode("ScanLineList");
        delete childNode("ScanTransitions");
        m_contours = childAs<QZAQffZAQFontContourList>("ContourHeader");
        if (!m_contours) {
            delete childNode("ContourHeader");
            m_contours = new QZAQffZAQFontContourList(nullptr, this);
        }
        m_points = childAs<QZAQffZAQFontPointList>("PointList");
        if (!m_points) {
            delete childNode("PointList");
            m_points = new QZAQffZAQFontPointList(nullptr, this);
        }
    }
    if (block) {
        m_instructions = childAs<QZAQffZAQFontInstructions>("Instructions");
        if (!m_instructions) {
            delete childNode("Instructions");
            m_instructions = new QZAQffZAQFontInstructions(nullptr, this);
        }
    } else {
        delete childNode("Instructions");
        m_instructions = nullptr;
    }
}

bool QZAQffZAQFontCharList::loadItem(unsigned index)
{
    RwsChar *rec = uglIndexRwbData(m_ugl, static_cast<int32_t>(index), UGL_RWB_PREPARE);
    const int status = rec ? rws_char_status(rec) : 0;
    if (status != 0 && status != 18)
        QZAQMessageSink::message(tr("[ERROR] Load character at index %1 failed with error code %2.")
                                     .arg(index)
                                     .arg(status),
                                 true);
    bool ok = false;
    if (rec) {
        ok = rws_char_copy(m_record, rec) == 0;
        uglIndexRwbDataFree(m_ugl, static_cast<int32_t>(index), &rec);
    }
    if (!ok)
        rws_char_clear(m_record);
    m_header->setCharacter(m_record);
    if (auto *list = qobject_cast<QZAQffZAQFontRecordList *>(m_contours))
        list->setCharacter(m_record);
    if (auto *list = qobject_cast<QZAQffZAQFontRecordList *>(m_points))
        list->setCharacter(m_record);
    if (m_instructions)
        m_instructions->setCharacter(m_record);
    return ok;
}

void QZAQffZAQFontCharList::storeCurrentItem()
{
    const unsigned index = currentItem();
    if (index >= itemCount())
        return;
    for (QZAQffNode *child : {static_cast<QZAQffNode *>(m_header),
                              static_cast<QZAQffNode *>(m_contours),
                              static_cast<QZAQffNode *>(m_points),
                              static_cast<QZAQffNode *>(m_instructions)})
        if (child)
            child->storeIfLoaded();
    RwsChar *rec = uglIndexRwbData(m_ugl, static_cast<int32_t>(index), UGL_RWB_PREPARE);
    const int diff = rec ? rws_char_compare(rec, m_record, 1) : 1;
    uglIndexRwbDataFree(m_ugl, static_cast<int32_t>(index), &rec);
    if (diff != 0)
        uglIndexSetRwb(m_ugl, static_cast<int32_t>(index), m_record, 1);
}

void QZAQffZAQFontCharList::markChanged(const char *path)
{
    const QByteArray name = lastComponent(path);
    const QByteArray copy(path ? path : "");
    if (name == "X" || name == "Y" || name == "K") {
        rws_char_update_origin(m_record);
        if (m_points) {
            m_points->storeIfLoaded();
            m_points->unloadChildNodes();
        }
        rws_char_update_header(m_record, 0, 1);
        rws_char_set_instr(m_record, nullptr);
        rws_char_update_bearings(m_record);
        rws_char_round_coords(m_record, 0);
        if (m_header)
            m_header->unloadChildNodes();
        storeIfLoaded();
        unloadChildNodes();
        QZAQffNode::markChanged(QByteArray(nodePath()).constData());
        return;
    }
    if (name == "LSB" && fileType() != 8) {
        if (m_points)
            m_points->unloadChildNodes();
        QZAQffNode::markChanged(copy.constData());
        QZAQffNode::markChanged(QByteArray(nodePath() + "/PointList").constData());
        return;
    }
    QZAQffNode::markChanged(copy.constData());
}

bool QZAQffZAQFontCharList::removeRange(unsigned first, unsigned last)
{
    return uglRangeRemove(m_ugl, static_cast<int32_t>(first), static_cast<int32_t>(last)) == 0;
}

bool QZAQffZAQFontCharList::copyRange(QZAQClipboard *clipboard, unsigned first, unsigned last)
{
    if (!clipboard)
        return false;
    QZAQffFile *file = fileNode();
    const uint32_t flags = (file && file->hasSaveOption("uglnohints")) ? UGL_BLOCK_NO_HINTS : 0u;
    UGLBlockSource *block = nullptr;
    if (uglRangeToBlock(m_ugl, static_cast<int32_t>(first), static_cast<int32_t>(last), flags,
                        &block) != 0 ||
        !block)
        return false;
    const uint64_t size = uglBlockSize(block);
    bool ok = false;
    if (size > 0 && size <= 0x7fffffffu) {
        clipboard->setData(uglBlockData(block), static_cast<int>(size), nodePath().constData(),
                           0xFFFFFFFFu);
        ok = true;
    }
    uglBlockFree(&block);
    return ok;
}

bool QZAQffZAQFontCharList::createInitialItem()
{
    uint64_t size = 0;
    const uint8_t *block = uglRwbEmptyBlock(m_ugl, &size);
    if (!block || size == 0)
        return false;
    return uglRwbBlockInsert(m_ugl, 0xFFFFFFFFu, const_cast<uint8_t *>(block), size, 1) == 0;
}

void QZAQffZAQFontCharList::finishEdit(int level)
{
    if (level > 2)
        uglSort(m_ugl, level > 3 ? 1 : 0);
    if (level > 0)
        setItemCount(uglNumGlyphs(m_ugl));
    QZAQffNode::finishEdit(level);
}

bool QZAQffZAQFontCharList::isCompatibleClipboard(QZAQClipboard *clipboard)
{
    if (!clipboard || clipboard->isEmpty())
        return false;
    void *bytes = nullptr;
    unsigned length = 0;
    clipboard->lastData(&bytes, &length);
    if (!bytes || length == 0)
        return false;
    RwsChar *rec = rws_char_new();
    size_t size = length;
    bool ok = rec && rwb_from_block(rec, bytes, &size) == 0 && size > 0;
    if (ok)
        ok = rws_char_body(rec, 0) == uglSrcBodySize(m_ugl) &&
             rws_scan_type_from_flags(rws_char_flags(rec)) == uglSrcScanType(m_ugl);
    rws_char_free(&rec);
    return ok;
}

bool QZAQffZAQFontCharList::canPaste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    bool ok = QZAQffList::canPaste(clipboard, selection);
    const int type = fileType();
    if (ok && type == 8)
        ok = isCompatibleClipboard(clipboard);
    if (!ok && clipboard && !clipboard->isEmpty() && !isReadOnly() && type >= 5 && type <= 11 &&
        type != 8) {
        const char *format = clipboard->lastFormatName();
        for (const char *path : kOutlineListPaths)
            if (pathsMatch(format, path))
                ok = true;
    }
    return ok;
}

bool QZAQffZAQFontCharList::paste(QZAQClipboard *clipboard, const QZAQffSelection &selection)
{
    if (!clipboard || clipboard->isEmpty())
        return false;
    void *bytes = nullptr;
    unsigned length = 0;
    clipboard->lastData(&bytes, &length);
    if (!bytes || length == 0)
        return false;
    const uint32_t position = selection.hasIndices() ? selection.first() : 0xFFFFFFFFu;
    if (pathsMatch(clipboard->lastFormatName(), "/UFO/Contents")) {
        std::vector<uint8_t> copy(static_cast<const uint8_t *>(bytes),
                                  static_cast<const uint8_t *>(bytes) + length);
        QZAQffFont *font = QZAQffFont::fontOf(rootNode());
        uglUfsToRwb(copy.data(), copy.size(), font ? font->codeTable() : nullptr,
                    glyphNameTable().table());
        uglRwbBlockInsert(m_ugl, position, copy.data(), copy.size(), 1);
    } else {
        uglRwbBlockInsert(m_ugl, position, bytes, length, 1);
    }
    return true;
}

bool QZAQffZAQFontCharList::addMissingCharacters(const ZAQCodeGidList *codes, double advanceWidth)
{
    std::vector<uint32_t> numbers;
    if (codes) {
        const UCL *list = codes->ucl();
        bool have = false;
        uint32_t previous = 0;
        for (uint32_t i = 0; list && list->entries && i < list->count; ++i) {
            const UCLValue &g = list->entries[i].glyph;
            if (g.type != UCLNumType)
                continue;
            if (have && g.u.num.number == previous)
                continue;
            numbers.push_back(g.u.num.number);
            previous = g.u.num.number;
            have = true;
        }
    }
    int status = 0;
    if (!numbers.empty()) {
        status = uglCharSetAdjust(m_ugl, static_cast<int32_t>(numbers.size()), numbers.data(),
                                  advanceWidth);
        if (status != 0)
            QZAQMessageSink::message(
                tr("[ERROR] uglCharSetAdjust() failed with error code %1.").arg(status), true);
    }
    unloadChildNodes();
    setItemCount(uglNumGlyphs(m_ugl));  // the list shows the added characters
    markChanged(QByteArray(nodePath()).constData());
    return status == 0;
}
