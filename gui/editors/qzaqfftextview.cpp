// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "gui/glyph/character/qzaqffcharacter.h"

#include "gui/editors/qzaqfftextview.h"

#include <QPainter>
#include <QtGlobal>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/qzaqutil.h"
#include "gui/nodetree/strsidholder.h"

namespace {

// The glyph a code list pairs with a code; none when the code is absent.
ZAQGid glyphOfCode(const ZAQCodeGidList &list, uint32_t code)
{
    // findCode gives a position in the list, negative when the code is absent, and glyphAt turns
    // that position into the glyph. An absent code thus comes back as an invalid glyph, which the
    // callers test with isValid.
    UclCode c;
    c.setNumber(code);
    const int i = list.findCode(c);
    return i >= 0 ? list.glyphAt(i) : ZAQGid();
}

ZAQGid sidOf(StrSidHolder *sids, const QString &name)
{
    return ZAQGid(static_cast<int>(sids->add(name.toLatin1().constData())));
}

} // namespace

std::vector<ZAQGid> QZAQffTextView::textGlyphs(const QString &text,
                                               const ZAQCodeGidList &unicodes,
                                               const ZAQCodeGidList &cids,
                                               const ZAQGid &defaultGlyph, QZAQffFont *font,
                                               int fontIndex, StrSidHolder *sids, bool toCid,
                                               int escapeMode)
{
    std::vector<ZAQGid> result;
    // nextTextToken moves position past the token it returns, so the loop needs no step of its
    // own. Kind 0 is a plain character, kind 2 the end of the text; what remains is treated as a
    // name.
    int position = 0;
    QString token;
    for (;;) {
        const int kind = QZAQ::nextTextToken(text, &position, &token, escapeMode);
        if (kind == 2)
            break;
        ZAQGid g;
        if (kind == 0) {
            const uint32_t c = token.isEmpty() ? 0u : token.at(0).unicode();
            g = glyphOfCode(unicodes, c);
            if (!g.isValid()) {
                // The default is taken before the message is built, because the wording depends on
                // whether a default exists. It also means that the default goes through the CID or
                // SID step below like a mapped glyph.
                g = defaultGlyph;
                // At least four hex digits, padded with zeros: code 0x41 is reported as 0x0041.
                const QString code = QString("%1").arg(c, 4, 16, QLatin1Char('0'));
                QZAQMessageSink::message(
                    g.isValid()
                        ? QObject::tr("[WARNING] Failed to map unicode 0x%1 to any glyph in font, "
                                      "using default instead.")
                              .arg(code)
                        : QObject::tr("[WARNING] Failed to map unicode 0x%1 to any glyph in font, "
                                      "default not available.")
                              .arg(code),
                    true);
            }
            // CIDs take precedence over SIDs: with toCid set, a SID table passed as well is not
            // consulted for characters or for escapes.
            if (g.isValid() && toCid) {
                const int i = cids.findGlyph(g, 0);
                g = ZAQGid(i >= 0 ? static_cast<int>(cids.codeAt(i).number()) : 0);
            } else if (g.isValid() && font && sids) {
                // A glyph for which the font gives no PostScript name is entered under its ID
                // suffix instead.
                QString name = font->glyphPSName(g, fontIndex);
                if (name.isEmpty())
                    name = font->glyphIdSuffix(g, fontIndex);
                g = sidOf(sids, name);
            }
        } else if (toCid) {
            g = ZAQGid(static_cast<int>(QZAQ::cidFromCidName(token)));
        } else if (sids) {
            g = sidOf(sids, token);
        } else {
            // Without a font the lookup is skipped as a whole, so even an escape that unicodes or
            // cids could resolve becomes the default glyph.
            if (font)
                g = glyphOfName(token, font, fontIndex, unicodes, cids);
            if (!g.isValid()) {
                g = defaultGlyph;
                QZAQMessageSink::message(
                    g.isValid() ? QObject::tr("[WARNING] Failed to map glyph name \"%1\" to any "
                                              "glyph in font, using default instead.")
                                      .arg(token)
                                : QObject::tr("[WARNING] Failed to map glyph name \"%1\" to any "
                                              "glyph in font, default not available.")
                                      .arg(token),
                    true);
            }
        }
        // A token without glyph leaves no gap, so positions in the result need not match positions
        // in the text.
        if (g.isValid())
            result.push_back(g);
    }
    return result;
}

ZAQGid QZAQffTextView::glyphOfName(const QString &name, QZAQffFont *font, int fontIndex,
                                   const ZAQCodeGidList &unicodes, const ZAQCodeGidList &cids)
{
    // The font's own names go first, so a glyph that the code table calls "uni0041" wins over the
    // glyph that unicodes pairs with 0x41.
    if (font) {
        const ZAQGid g = font->codeTableGlyphId(name, fontIndex);
        if (g.isValid())
            return g;
    }
    bool ok = false;
    const uint32_t code = QZAQ::codeFromUniName(name, &ok);
    // A name that parses as a uni name is settled here: if unicodes lacks the code, the answer is
    // an invalid glyph and the CID and GID forms are not tried. The CID step below ends the search
    // in the same way.
    if (ok)
        return glyphOfCode(unicodes, code);
    const uint32_t cid = QZAQ::cidFromCidName(name, &ok);
    if (ok)
        return glyphOfCode(cids, cid);
    const int gid = QZAQ::gidFromGidName(name, &ok);
    // A GID name carries just a number, so the font has to confirm that it holds such a glyph;
    // without a font this form gives nothing.
    if (ok && font && font->containsGlyph(ZAQGid(gid), fontIndex))
        return ZAQGid(gid);
    return ZAQGid();
}

QZAQffTextView::QZAQffTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Base);
    QZAQffCharacter::initWidgetPalette(viewport());
}

QZAQffTextView::~QZAQffTextView() = default;

void QZAQffTextView::resize(int row, int count)
{
    if (row < 0 || count < 0)
        return;
    // Rows are added up to the one asked for and not removed here: resizing row 3 of an empty view
    // creates rows 0 to 3, of which 0 to 2 hold no items.
    if (m_rows.size() <= row)
        m_rows.resize(row + 1);
    m_rows[row].resize(count);
    if (!m_suspended)
        viewport()->update();
}

bool QZAQffTextView::beginUpdate()
{
    // A counter, not a flag, so that suspensions can nest; each call needs its own endUpdate
    // before the view redraws.
    ++m_suspended;
    return true;
}

void QZAQffTextView::setItem(int row, int item, QZAQffNode *file, int fontIndex, int glyph,
                             double sizeX, double sizeY, double, double, double, double,
                             int showFlags, const QColor &colour, int)
{
    // Items are not created here. The row must have been given its length with resize first,
    // otherwise the call is ignored.
    if (row < 0 || row >= m_rows.size() || item < 0 || item >= m_rows[row].size())
        return;
    Item &it = m_rows[row][item];
    // A character made for another file is dropped at once, so that itemCharacter does not hand it
    // out; the next paint makes a new one. A change of just the font index or glyph keeps the
    // object, and paintEvent brings it up to date.
    if (it.file != file)
        it.character.reset();
    it.file = file;
    it.fontIndex = fontIndex;
    it.glyph = glyph;
    it.sizeX = sizeX;
    it.sizeY = sizeY;
    it.showFlags = showFlags;
    it.colour = colour;
    if (!m_suspended)
        viewport()->update();
}

void QZAQffTextView::endUpdate()
{
    // The test keeps a surplus endUpdate from driving the counter below zero, which would count as
    // suspended.
    if (m_suspended > 0)
        --m_suspended;
    if (!m_suspended)
        viewport()->update();
}

int QZAQffTextView::itemCount(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].size() : 0;
}

int QZAQffTextView::itemGlyph(int row, int item) const
{
    if (row < 0 || row >= m_rows.size() || item < 0 || item >= m_rows[row].size())
        return -1;
    // The file is a QPointer and turns null when the node is destroyed, so an item whose file has
    // gone counts as empty too.
    return m_rows[row][item].file ? m_rows[row][item].glyph : -1;
}

QZAQffCharacter *QZAQffTextView::itemCharacter(int row, int item) const
{
    if (row < 0 || row >= m_rows.size() || item < 0 || item >= m_rows[row].size())
        return nullptr;
    return m_rows[row][item].character.get();
}

void QZAQffTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const double margin = 10.0;
    double top = margin;
    // The rows are walked by non-const reference because painting stores the characters it makes
    // in the items.
    for (QVector<Item> &row : m_rows) {
        double x = margin;
        // The tallest item fixes the baseline for the whole row, so it has to be known before the
        // first item is drawn. With top 10 and height 40 the baseline lies at 40 and the next row
        // starts at 50.
        double rowHeight = 0.0;
        for (const Item &it : qAsConst(row))
            rowHeight = qMax(rowHeight, it.sizeY);
        // The body of the generated fonts reaches a quarter below the baseline.
        const double baseline = top + 0.75 * rowHeight;
        for (Item &it : row) {
            // A skipped item takes no width, though its sizeY has already counted towards the row
            // height.
            if (!it.file || it.sizeX <= 0.0 || it.sizeY <= 0.0)
                continue;
            if (!it.character)
                it.character = std::make_shared<QZAQffCharacter>();
            QZAQffCharacter &ch = *it.character;
            // Font and glyph are set just when they differ from what the character holds, so
            // repeated paints can reuse it. The font goes first, since the glyph number refers to
            // it; a negative font index is drawn as font 0.
            if (ch.fileNode() != it.file.data() || ch.fontIndex() != unsigned(it.fontIndex))
                ch.setFontInfo(it.file.data(), unsigned(qMax(0, it.fontIndex)));
            if (ch.gidNumber() != it.glyph || ch.gidNumber() < 0)
                ch.setGid(it.glyph);
            ch.setShowFlags(unsigned(it.showFlags));
            // An invalid colour leaves the character's colour as it is, including one from an
            // earlier setItem.
            if (it.colour.isValid())
                ch.setGlyphColor(it.colour);
            // Place and size are set before drawing; the advance read afterwards gives the start
            // of the next item.
            ch.setMappingAt(x, baseline, it.sizeX, it.sizeY, 1);
            ch.draw(&painter, palette(), nullptr);
            x += ch.deviceAdvanceWidth();
        }
        top += rowHeight;
    }
}
