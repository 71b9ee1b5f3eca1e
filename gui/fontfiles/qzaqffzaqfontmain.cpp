// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "truetype/truetype.h"

#include "gui/fontfiles/qzaqffzaqfontmain.h"

#include <cmath>
#include <cstring>

#include "gui/fontfiles/qzaqffzaqfontcharlist.h"
#include "gui/nodetree/qzaqffvalue.h"

namespace {

// Shows an outline font's header-level data as a tree of value nodes and writes edits back into
// the font. The main node creates or re-points one child per data group, depending on whether the
// font has a block file and which blocks that file holds. The children fill their value nodes from
// the font on load and read them back on store, with the current value as fallback for an absent
// node. Header and SCAL values pass through member copies, while FDBL and the reference tables
// work on the block structures directly. Several nodes keep borrowed pointers into the block file,
// so they must be re-pointed when the font behind them changes.
RwsBlockFile *blockFileOf(UGL *ugl)
{
    RwsFont *font = uglRwsFont(ugl);
    return font ? rws_font_block_file(font) : nullptr;
}

// The last component of a node path.
QByteArray lastComponent(const char *path)
{
    // A null path counts as empty, which yields an empty component.
    const QByteArray p(path ? path : "");
    const int slash = p.lastIndexOf('/');
    // "FontHeader/NumChars" gives "NumChars", a path without a slash comes back whole, and a
    // trailing slash gives an empty result.
    return slash < 0 ? p : p.mid(slash + 1);
}

// The fallback is returned when no value child has this name. Store methods pass the field's
// current value, so data that has no node for this kind of font survives a store unchanged.
int childInt(QZAQffNode *node, const char *name, int fallback)
{
    auto *value = node->childAs<QZAQffValue>(name);
    return value ? value->toInt() : fallback;
}

// The field must have room for width + 1 bytes. Without a matching child it is left as it was.
void childText(QZAQffNode *node, const char *name, char *field, int width)
{
    auto *value = node->childAs<QZAQffValue>(name);
    if (!value)
        return;
    const QByteArray raw = value->rawText();
    // The width counts bytes, not characters; longer text is cut there.
    const int n = qMin(width, raw.size());
    // Clearing first pads short text with zeros and also sets the terminator: with width 12, 13
    // bytes are cleared and at most 12 are copied, so byte 12 stays zero.
    std::memset(field, 0, static_cast<size_t>(width) + 1);
    std::memcpy(field, raw.constData(), static_cast<size_t>(n));
}

} // namespace

// ---- Main node --------------------------------------------------------------

QZAQffZAQFontMainNode::QZAQffZAQFontMainNode(UGL *repository, QZAQffNode *parent,
                                             const char *name, unsigned flags)
    : QZAQffNode(parent, name, flags)
{
    setRepository(repository);
}

QZAQffZAQFontMainNode::~QZAQffZAQFontMainNode() = default;

void QZAQffZAQFontMainNode::setRepository(UGL *repository)
{
    m_ugl = repository;
    // The children reflect the repository, so they are unloaded on every call, even when the same
    // pointer is passed in again.
    unloadChildNodes();
}

void QZAQffZAQFontMainNode::createChildNodes()
{
    // The update calls bracket all the work, and a null repository still reaches endChildUpdate,
    // so the pair stays balanced.
    beginChildUpdate();
    if (m_ugl) {
        if (auto *header = childAs<QZAQffZAQFontFontHeader>("FontHeader")) {
            header->setRepository(m_ugl);
            keepChild(header);
        } else {
            // The new node is not kept in a member; this node is its parent, and later calls find
            // it again by its name.
            new QZAQffZAQFontFontHeader(m_ugl, this);
        }
        if (auto *list = childAs<QZAQffZAQFontCharList>("CharacterList")) {
            list->setRepository(m_ugl);
            keepChild(list);
        } else {
            new QZAQffZAQFontCharList(m_ugl, this);
        }
        // FDBL, FORT, FOGL and SCAL exist only for fonts with a block file; the header and the
        // character list are made for any repository.
        if (RwsBlockFile *file = blockFileOf(m_ugl)) {
            if (auto *fdbl = childAs<QZAQffZAQFontFdbl>("FDBL")) {
                fdbl->setRepository(m_ugl);
                keepChild(fdbl);
            } else {
                new QZAQffZAQFontFdbl(m_ugl, this);
            }
            if (file->fogl) {
                // The order matters: list[0] is shown as FORT and list[1] as FOGL.
                const char *names[2] = {"FORT", "FOGL"};
                for (int i = 0; i < 2; ++i) {
                    if (auto *table = childAs<QZAQffZAQFontRefTable>(names[i])) {
                        // The node borrows this address inside the block file, so it has to be set
                        // again whenever the repository changes.
                        table->setTable(&file->fogl->list[i]);
                        keepChild(table);
                    } else {
                        new QZAQffZAQFontRefTable(&file->fogl->list[i], this, names[i]);
                    }
                }
            }
            // SCAL needs 16 bytes, one 32-bit value plus six 16-bit values (4 + 6 * 2). The
            // scaling node checks the same limit again in its setRepository, along with the
            // accessors it needs.
            if (file->table.scal.buffer && file->table.scal.length > 15 &&
                file->table.scal.capacity >= 16) {
                if (auto *scal = childAs<QZAQffZAQFontScal>("SCAL")) {
                    scal->setRepository(m_ugl);
                    keepChild(scal);
                } else {
                    new QZAQffZAQFontScal(m_ugl, this);
                }
            }
        }
    }
    endChildUpdate();
}

bool QZAQffZAQFontMainNode::storeChildNodes()
{
    if (!m_ugl)
        return true;
    // Which of these children exist depends on the font, so absent ones are skipped.
    for (const char *name : {"FontHeader", "CharacterList", "FDBL", "FORT", "FOGL", "SCAL"})
        if (QZAQffNode *child = childNode(name))
            child->storeIfLoaded();
    return true;
}

void QZAQffZAQFontMainNode::markChanged(const char *path)
{
    // Only the last component is compared: "CharacterList" matches under any parent path, while a
    // path to something inside the list takes the plain route below.
    if (lastComponent(path) == "CharacterList") {
        const QByteArray copy(path ? path : "");
        QZAQffNode::markChanged(copy.constData());
        // A change to the list can change the number of glyphs. Without this refresh the header
        // node would keep showing the old count and hand it back on the next store.
        setIntValue("FontHeader/NumChars", static_cast<int>(uglNumGlyphs(m_ugl)), true);
        return;
    }
    QZAQffNode::markChanged(path);
}

// ---- Font header --------------------------------------------------------------

QZAQffZAQFontFontHeader::QZAQffZAQFontFontHeader(UGL *repository, QZAQffNode *parent,
                                                 unsigned flags)
    : QZAQffStruct(parent, "FontHeader", flags)
{
    setRepository(repository);
}

QZAQffZAQFontFontHeader::~QZAQffZAQFontFontHeader() = default;

void QZAQffZAQFontFontHeader::setRepository(UGL *repository)
{
    m_ugl = repository;
    unloadChildNodes();
}

// Both directions share one item record of pointers to local variables: a read lets the library
// fill them and then copies them to the members, a write passes the members out through them.
// Without a font the members stay untouched. A read has to come before the first write, otherwise
// the initial zeros would go into the block header's box and second angle.
void QZAQffZAQFontFontHeader::transferHeader(int mode)
{
    RwsFont *font = uglRwsFont(m_ugl);
    if (!font)
        return;
    RwsBlockFile *file = rws_font_block_file(font);
    const bool block = file != nullptr;
    // Block fonts carry no font number here, so they always pass 0.
    int32_t fontNumber = block ? 0 : m_fontNumber;
    char fileName[13], fontName[81], formatId[3];
    std::memcpy(fileName, m_fileName, sizeof fileName);
    std::memcpy(fontName, m_fontName, sizeof fontName);
    std::memcpy(formatId, m_formatId, sizeof formatId);
    // The item record takes pointers to 32-bit integers and a double, while most members are 16
    // bits wide, so their addresses can't be passed directly. Starting from the members also means
    // that an item the call leaves alone keeps its present value.
    int32_t creation[3] = {m_creation[0], m_creation[1], m_creation[2]};
    int32_t change[3] = {m_change[0], m_change[1], m_change[2]};
    int32_t fontType = m_fontType, numChars = static_cast<int32_t>(m_numChars);
    int32_t cap = m_capHeight, body = m_bodySize, xh = m_xHeight, base = m_baseDistance;
    int32_t line = m_lineDistance, stroke = m_strokeWidth;
    // The member holds tenths, the library takes whole units: 125 becomes 12.5.
    double angle = m_italicAngle / 10.0;
    int32_t pointSize = m_pointSize, medium = m_mediumWidth;
    int32_t scan[7];
    for (int i = 0; i < 7; ++i)
        scan[i] = m_scan[i];
    // The bounding box and the second angle are not part of the item record, so they go straight
    // into the block header. No node edits the second angle; it returns as it was last read.
    if (mode == 2 && file) {
        file->header.min_x = m_box[0];
        file->header.max_x = m_box[1];
        file->header.min_y = m_box[2];
        file->header.max_y = m_box[3];
        file->header.angle2 = m_angle2;
    }
    RwsFontItems items;
    items.FontNumber = &fontNumber;
    items.FileName = fileName;
    items.FontName = fontName;
    items.FormatId = formatId;
    items.CreationDate = creation;
    items.ChangeDate = change;
    items.FontType = &fontType;
    items.NumChars = &numChars;
    items.CapHeight = &cap;
    items.BodySize = &body;
    items.xHeight = &xh;
    items.BaseDistance = &base;
    items.LineDistance = &line;
    items.StrokeWidth = &stroke;
    items.ItalicAngle = &angle;
    items.PointSize = &pointSize;
    items.MediumWidth = &medium;
    items.xPixelSize = &scan[0];
    items.yPixelSize = &scan[1];
    items.xResolution = &scan[2];
    items.yResolution = &scan[3];
    items.ScanDirection = &scan[4];
    items.CellWidth = &scan[5];
    items.CellHeight = &scan[6];
    // Any mode other than 2 is treated as a read.
    rws_font_info_items(font, mode == 2 ? 2 : 0, items);
    // After a write the members already hold the values, so nothing is copied back.
    if (mode == 2)
        return;
    // Forces a terminator into the last byte of each buffer, whatever the call filled in.
    fileName[12] = fontName[80] = formatId[2] = '\0';
    if (block) {
        uint16_t order = 0;
        // The mark is the two bytes at offset 2 of the directory block, hence the minimum capacity
        // of 4. They are copied raw in host order, not through the table's accessors, so bytes 01
        // 02 read as 0x0201 on a little-endian machine. A missing or shorter buffer gives 0.
        if (file->table.dir.buffer && file->table.dir.capacity >= 4)
            std::memcpy(&order, file->table.dir.buffer + 2, 2);
        m_byteOrder = order;
        m_fontNumber = 0;
    } else {
        m_byteOrder = 0;
        m_fontNumber = static_cast<uint16_t>(fontNumber);
    }
    std::memcpy(m_fileName, fileName, sizeof m_fileName);
    std::memcpy(m_fontName, fontName, sizeof m_fontName);
    std::memcpy(m_formatId, formatId, sizeof m_formatId);
    for (int i = 0; i < 3; ++i) {
        m_creation[i] = static_cast<uint16_t>(creation[i]);
        m_change[i] = static_cast<uint16_t>(change[i]);
    }
    m_fontType = static_cast<uint16_t>(fontType);
    m_numChars = static_cast<uint32_t>(numChars);
    m_capHeight = static_cast<int16_t>(cap);
    m_bodySize = static_cast<int16_t>(body);
    m_xHeight = static_cast<int16_t>(xh);
    m_baseDistance = static_cast<int16_t>(base);
    m_lineDistance = static_cast<int16_t>(line);
    m_strokeWidth = static_cast<int16_t>(stroke);
    // Rounding matters because the product can fall just short of a whole number: 124.9999 must
    // give 125, where a plain cast would give 124.
    m_italicAngle = static_cast<int16_t>(std::lround(10.0 * angle));
    if (file) {
        m_box[0] = file->header.min_x;
        m_box[1] = file->header.max_x;
        m_box[2] = file->header.min_y;
        m_box[3] = file->header.max_y;
        m_angle2 = file->header.angle2;
    } else {
        // Cleared so that no box from a previously shown block font remains.
        std::memset(m_box, 0, sizeof m_box);
        m_angle2 = 0;
    }
    m_pointSize = static_cast<int16_t>(pointSize);
    m_mediumWidth = static_cast<int16_t>(medium);
    for (int i = 0; i < 7; ++i)
        m_scan[i] = static_cast<uint16_t>(scan[i]);
}

void QZAQffZAQFontFontHeader::createChildNodes()
{
    beginChildUpdate();
    RwsFont *font = uglRwsFont(m_ugl);
    if (font) {
        // The members must be refreshed first, since the nodes below are filled from them.
        transferHeader(0);
        const bool block = rws_font_block_file(font) != nullptr;
        // The scan values are considered only for non-block fonts, so the box nodes and the scan
        // nodes never appear together.
        const bool sc = !block && rws_font_is_sc(font);
        if (block)
            setChildInt("ByteOrder", 10, m_byteOrder, true, 1);
        if (!block) {
            setChildInt("FontNumber", 10, m_fontNumber, false, 2);
            setChildFixedString("FileName", 12, m_fileName, 2);
        }
        setChildFixedString("FontName", 80, m_fontName, 2);
        setChildFixedString("FormatId", 2, m_formatId, 1);
        setChildInt("CreationDay", 10, m_creation[0], false, 2);
        setChildInt("CreationMonth", 10, m_creation[1], false, 2);
        setChildInt("CreationYear", 10, m_creation[2], false, 2);
        setChildInt("ChangeDay", 10, m_change[0], false, 2);
        setChildInt("ChangeMonth", 10, m_change[1], false, 2);
        setChildInt("ChangeYear", 10, m_change[2], false, 2);
        if (!block)
            setChildInt("FontType", 10, m_fontType, false, 2);
        setChildInt("NumChars", 17, static_cast<int>(m_numChars), false, 1);
        setChildInt("CapHeight", 6, m_capHeight, false, 2);
        setChildInt("BodySize", 6, m_bodySize, false, 2);
        setChildInt("xHeight", 6, m_xHeight, false, 2);
        setChildInt("BaseDistance", 6, m_baseDistance, false, 2);
        setChildInt("LineDistance", 6, m_lineDistance, false, 2);
        setChildInt("StrokeWidth", 6, m_strokeWidth, false, 2);
        setChildInt("ItalicAngle", 6, m_italicAngle, false, 2);
        if (block) {
            setChildInt("MinX", 13, m_box[0], false, 2);
            setChildInt("MaxX", 13, m_box[1], false, 2);
            setChildInt("MinY", 13, m_box[2], false, 2);
            setChildInt("MaxY", 13, m_box[3], false, 2);
        } else {
            setChildInt("PointSize", 6, m_pointSize, false, 2);
            setChildInt("MediumWidth", 6, m_mediumWidth, false, 2);
        }
        if (sc) {
            // The order must match m_scan and the item pointers in transferHeader, from index 0
            // for xPixelSize to index 6 for CellHeight. The store method repeats the same list.
            const char *names[7] = {"xPixelSize", "yPixelSize", "xResolution", "yResolution",
                                    "ScanDirection", "CellWidth", "CellHeight"};
            for (int i = 0; i < 7; ++i)
                setChildInt(names[i], 10, m_scan[i], false, i == 4 ? 1 : 2);
        }
    }
    endChildUpdate();
}

bool QZAQffZAQFontFontHeader::storeChildNodes()
{
    RwsFont *font = uglRwsFont(m_ugl);
    if (!font)
        return true;
    const bool block = rws_font_block_file(font) != nullptr;
    const bool sc = !block && rws_font_is_sc(font);
    // The same split by font kind as in createChildNodes, so the fields read here are those that
    // were given nodes.
    if (!block) {
        m_fontNumber = static_cast<uint16_t>(childInt(this, "FontNumber", m_fontNumber));
        childText(this, "FileName", m_fileName, 12);
        m_fontType = static_cast<uint16_t>(childInt(this, "FontType", m_fontType));
        m_pointSize = static_cast<int16_t>(childInt(this, "PointSize", m_pointSize));
        m_mediumWidth = static_cast<int16_t>(childInt(this, "MediumWidth", m_mediumWidth));
    }
    childText(this, "FontName", m_fontName, 80);
    childText(this, "FormatId", m_formatId, 2);
    const char *dates[6] = {"CreationDay", "CreationMonth", "CreationYear",
                            "ChangeDay", "ChangeMonth", "ChangeYear"};
    for (int i = 0; i < 3; ++i) {
        m_creation[i] = static_cast<uint16_t>(childInt(this, dates[i], m_creation[i]));
        // The second half of the name list belongs to the change date: i = 1 reads "CreationMonth"
        // and "ChangeMonth".
        m_change[i] = static_cast<uint16_t>(childInt(this, dates[3 + i], m_change[i]));
    }
    m_numChars = static_cast<uint32_t>(childInt(this, "NumChars", static_cast<int>(m_numChars)));
    m_capHeight = static_cast<int16_t>(childInt(this, "CapHeight", m_capHeight));
    m_bodySize = static_cast<int16_t>(childInt(this, "BodySize", m_bodySize));
    m_xHeight = static_cast<int16_t>(childInt(this, "xHeight", m_xHeight));
    m_baseDistance = static_cast<int16_t>(childInt(this, "BaseDistance", m_baseDistance));
    m_lineDistance = static_cast<int16_t>(childInt(this, "LineDistance", m_lineDistance));
    m_strokeWidth = static_cast<int16_t>(childInt(this, "StrokeWidth", m_strokeWidth));
    m_italicAngle = static_cast<int16_t>(childInt(this, "ItalicAngle", m_italicAngle));
    if (block) {
        const char *box[4] = {"MinX", "MaxX", "MinY", "MaxY"};
        for (int i = 0; i < 4; ++i)
            m_box[i] = childInt(this, box[i], m_box[i]);
    }
    if (sc) {
        const char *names[7] = {"xPixelSize", "yPixelSize", "xResolution", "yResolution",
                                "ScanDirection", "CellWidth", "CellHeight"};
        for (int i = 0; i < 7; ++i)
            m_scan[i] = static_cast<uint16_t>(childInt(this, names[i], m_scan[i]));
    }
    // All members are collected first and then handed to the font in one write.
    transferHeader(2);
    return true;
}

// ---- FDBL -------------------------------------------------------------------

QZAQffZAQFontFdbl::QZAQffZAQFontFdbl(UGL *repository, QZAQffNode *parent, unsigned flags)
    : QZAQffStruct(parent, "FDBL", flags)
{
    setRepository(repository);
}

QZAQffZAQFontFdbl::~QZAQffZAQFontFdbl() = default;

void QZAQffZAQFontFdbl::setRepository(UGL *repository)
{
    // Both pointers are set together or both null. A repository without a block file therefore
    // gives a node with no children, whose store succeeds without doing anything.
    m_file = blockFileOf(repository);
    m_ugl = m_file ? repository : nullptr;
    unloadChildNodes();
}

void QZAQffZAQFontFdbl::createChildNodes()
{
    beginChildUpdate();
    if (m_file) {
        // No copy is kept in members: the nodes show the live table, and the store writes straight
        // into it.
        const RwsBlockTable &t = m_file->table;
        setChildInt("Version", 10, t.version, true, 1);
        setChildInt("CharNameBytes", 10, t.char_name_bytes, false, 1);
        setChildInt("IndexBytes", 10, t.index_bytes, false, 1);
        setChildInt("CharHeadBytes", 10, t.char_head_bytes, false, 1);
    }
    endChildUpdate();
}

bool QZAQffZAQFontFdbl::storeChildNodes()
{
    if (!m_file)
        return true;
    RwsBlockTable &t = m_file->table;
    t.version = static_cast<uint16_t>(childInt(this, "Version", t.version));
    t.char_name_bytes = static_cast<uint16_t>(childInt(this, "CharNameBytes", t.char_name_bytes));
    t.index_bytes = static_cast<uint16_t>(childInt(this, "IndexBytes", t.index_bytes));
    t.char_head_bytes = static_cast<uint16_t>(childInt(this, "CharHeadBytes", t.char_head_bytes));
    return true;
}

// ---- SCAL -------------------------------------------------------------------

namespace {
// The order is that of the 16-bit words in the block, because the index is shared with m_values.
const char *const kScalNames[6] = {"xGrid", "yGrid", "StemWidth", "StemTolerance", "StemGrid",
                                   "DropoutGrid"};
}

QZAQffZAQFontScal::QZAQffZAQFontScal(UGL *repository, QZAQffNode *parent, unsigned flags)
    : QZAQffStruct(parent, "SCAL", flags)
{
    setRepository(repository);
}

QZAQffZAQFontScal::~QZAQffZAQFontScal() = default;

void QZAQffZAQFontScal::setRepository(UGL *repository)
{
    m_file = blockFileOf(repository);
    // transferBlock does no bounds or null checks of its own and relies on this test: 16 bytes of
    // data and all four accessors, or the node stays empty.
    if (m_file && (!m_file->table.scal.buffer || m_file->table.scal.length < 16 ||
                   m_file->table.scal.capacity < 16 || !m_file->table.get16 ||
                   !m_file->table.get32 || !m_file->table.put16 || !m_file->table.put32))
        m_file = nullptr;
    m_ugl = m_file ? repository : nullptr;
    unloadChildNodes();
}

// Each accessor returns the position after the value it handled, so the call order is the block
// layout: the cache id at offset 0, then word i at 4 + 2 * i. StemWidth (i = 2) sits at 8, and
// DropoutGrid ends at 16.
void QZAQffZAQFontScal::transferBlock(bool write)
{
    if (!m_file)
        return;
    RwsBlockTable &t = m_file->table;
    uint8_t *p = t.scal.buffer;
    if (write) {
        p = t.put32(m_cacheId, p);
        for (uint16_t v : m_values)
            p = t.put16(v, p);
        return;
    }
    const uint8_t *q = t.get32(&m_cacheId, p);
    for (uint16_t &v : m_values)
        q = t.get16(&v, q);
}

void QZAQffZAQFontScal::createChildNodes()
{
    beginChildUpdate();
    if (m_file) {
        // Reads the block into the members before the nodes take their values from them.
        transferBlock(false);
        setChildInt("CacheId", 17, static_cast<int>(m_cacheId), false, 2);
        for (int i = 0; i < 6; ++i)
            setChildInt(kScalNames[i], 10, m_values[i], false, 2);
    }
    endChildUpdate();
}

bool QZAQffZAQFontScal::storeChildNodes()
{
    if (!m_file)
        return true;
    // The id passes through int and back without losing bits: 0xFFFFFFFF becomes -1 and turns into
    // 0xFFFFFFFF again.
    m_cacheId = static_cast<uint32_t>(childInt(this, "CacheId", static_cast<int>(m_cacheId)));
    for (int i = 0; i < 6; ++i)
        m_values[i] = static_cast<uint16_t>(childInt(this, kScalNames[i], m_values[i]));
    // The whole block is rewritten, including values that were not edited.
    transferBlock(true);
    return true;
}

// ---- FORT and FOGL -------------------------------------------------------------

QZAQffZAQFontRefTable::QZAQffZAQFontRefTable(RwsFoglList *table, QZAQffNode *parent,
                                             const char *name, unsigned flags)
    : QZAQffList(parent, name, flags)
{
    addColumnName("Value");
    addColumnName("Tolerance");
    setTable(table);
}

QZAQffZAQFontRefTable::~QZAQffZAQFontRefTable() = default;

void QZAQffZAQFontRefTable::setTable(RwsFoglList *table)
{
    m_table = table;
    unloadChildNodes();
    unsigned count = 0;
    // A missing table, missing arrays or a negative count make an empty list. Without the sign
    // test, a count of -1 would turn into 4294967295 rows.
    if (table && table->count > 0 && table->values && table->tolerances)
        count = static_cast<unsigned>(table->count);
    setItemCount(count);
    // The field nodes are needed again after the unload above.
    createFieldNodes();
}

std::vector<std::string> QZAQffZAQFontRefTable::keyNames() const
{
    // These names must agree with the columns added in the constructor and with the field nodes,
    // which are looked up by name when a row is loaded or stored.
    return {"Value", "Tolerance"};
}

void QZAQffZAQFontRefTable::createFieldNodes()
{
    // The check lets this run repeatedly without creating a second node of the same name.
    if (!childNode("Value"))
        new QZAQffValue(this, 6, 0, false, "Value", 2);
    if (!childNode("Tolerance"))
        new QZAQffValue(this, 6, 0, false, "Tolerance", 2);
}

bool QZAQffZAQFontRefTable::loadItem(unsigned index)
{
    // A table with missing arrays is still kept in m_table, but its item count is 0, so every
    // index is refused here before the arrays are touched.
    if (!m_table || index >= itemCount())
        return false;
    // One pair of field nodes serves all rows; loading a row overwrites what the previous one left
    // in them.
    if (auto *v = childAs<QZAQffValue>("Value"))
        v->setInt(m_table->values[index]);
    if (auto *t = childAs<QZAQffValue>("Tolerance"))
        t->setInt(m_table->tolerances[index]);
    return true;
}

void QZAQffZAQFontRefTable::storeCurrentItem()
{
    // The field nodes must hold the values of the current item at this point, as its index decides
    // which row is overwritten.
    const unsigned i = currentItem();
    if (!m_table || i >= itemCount())
        return;
    // An absent field node leaves the row's stored number as it is.
    m_table->values[i] = static_cast<int16_t>(childInt(this, "Value", m_table->values[i]));
    m_table->tolerances[i] = static_cast<int16_t>(childInt(this, "Tolerance", m_table->tolerances[i]));
}
