// The character object: life cycle, font and glyph, lazy loading of outline
// and image, settings, texts and anchors.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <QObject>
#include <cmath>
#include <cstdio>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/glyph/qzaqimage.h"
#include "gui/glyph/qzaqoutline.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqutil.h"
#include "gui/nodetree/qzaqvalidator.h"

namespace {

// The placeholder drawing: ten rounded shapes in a body of 15000 units, two
// rows of five, each a closed cubic contour with its closing point
// repeated. Per contour: sections as curves and lines, in this order.
struct PlaceholderShape {
    int curves;
    int lines;
};
// A contour has 1 + 3 * curves + lines points; with 40 curves and 12 lines in total the drawing
// has 10 + 120 + 12 = 142.
const PlaceholderShape kShapes[10] = {{4, 0}, {4, 2}, {5, 2}, {5, 2}, {4, 0},
                                      {3, 3}, {4, 0}, {3, 3}, {4, 0}, {4, 0}};

// Rounds halves away from zero, 2.5 to 3 and -2.5 to -3; the cast alone would cut towards zero.
int roundAway(double v)
{
    return v >= 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}

// Appends to the three vectors in step, one entry each per point. Kind 12 opens a contour, 14 is a
// control point and 13 ends a section. The ellipses are centred at x = 1000, 3000 up to 9000 and
// reach from 100 to 9900 both ways, which is why setDefaultBox uses 9999 of 15000 units.
void buildPlaceholder(std::vector<float> &x, std::vector<float> &y, std::vector<int16_t> &kinds)
{
    const double pi = 3.141592653589793;
    for (int c = 0; c < 10; ++c) {
        const double cx = 1000.0 + 2000.0 * (c % 5), cy = c < 5 ? 7000.0 : 2500.0;
        const double rx = 900.0, ry = c < 5 ? 2900.0 : 2400.0;
        const int sections = kShapes[c].curves + kShapes[c].lines;
        const double step = 2 * pi / sections;
        auto put = [&](double a, double scale, int kind) {
            x.push_back(static_cast<float>(roundAway(cx + scale * rx * std::cos(a))));
            y.push_back(static_cast<float>(roundAway(cy + scale * ry * std::sin(a))));
            kinds.push_back(static_cast<int16_t>(kind));
        };
        put(0, 1, 12);
        for (int s = 0; s < sections; ++s) {
            const double a0 = s * step, a1 = (s + 1) * step;
            // The curves come first and the remaining sections are straight chords, so a shape
            // with lines is flattened towards the end of its turn.
            if (s < kShapes[c].curves) {
                // The control points on the tangents of an arc of the ellipse.
                const double h = 4.0 / 3.0 * std::tan(step / 4);
                // On the unit circle a control point lies h along the tangent, thus at distance
                // sqrt(1 + h * h) and atan(h) away from the end point. For four sections h is
                // about 0.552, k about 1.142 and the angle about 28.9 degrees; rx and ry then
                // stretch the circle.
                const double k = std::sqrt(1 + h * h);
                put(a0 + std::atan(h), k, 14);
                put(a1 - std::atan(h), k, 14);
            }
            // The last section ends at angle 0 instead of 2 pi, so the closing point is computed
            // exactly like the first one.
            put(s + 1 == sections ? 0 : a1, 1, 13);
        }
    }
}

} // namespace

// ------------------------------------------------------------ life cycle

QZAQffCharacter::QZAQffCharacter() : m_settings(0)
{
    // Virtual calls made while constructing stay in this class, also the setGid inside
    // setFontInfo. The object starts with default metrics, status 1 and an empty label.
    setStatusTexts(QObject::tr("no font selected"), QObject::tr("no glyph selected"),
                   QObject::tr("glyph %1 not in font"), QObject::tr("failed to load glyph %1"));
    QZAQffCharacter::setFontInfo(nullptr, 0);
}

QZAQffCharacter::~QZAQffCharacter()
{
    // Image and outline belong to the character and die with it; whoever wants to keep an assigned
    // image has to take it out with dropAssignedImage before.
    useSupData(true);
    delete m_image;
    delete m_outline;
}

QZAQffFont *QZAQffCharacter::font() const
{
    // Asks the handle afresh, whereas checkFontPointer hands out the cached pointer.
    return QZAQffFont::fontOfHandle(m_xff);
}

// Has to run before m_pfont is used, because the file node can vanish between two calls. It only
// ever drops the pointer and sets status 1; a new one comes from setFontInfo alone.
QZAQffFont *QZAQffCharacter::checkFontPointer()
{
    if (m_pfont && !m_xff.owner()) {
        std::printf("QZAQffCharacter::gid=%u : [WARNING] m_xff is NULL but m_pfont is not.\n",
                    static_cast<unsigned>(gidNumber()));
        std::fflush(stdout);
        m_status = 1;
        m_pfont = nullptr;
    }
    return m_pfont;
}

// Treats a span below one unit as empty. The order matters: the vertical range first falls back to
// descender and ascender, and only if these are empty too to a quarter below and three quarters
// above the baseline, -250 to 750 for an em of 1000.
void QZAQffCharacter::repairFontBox()
{
    if (std::fabs(m_fontXMax - m_fontXMin) < 1) {
        m_fontXMin = 0;
        m_fontXMax = m_unitsPerEm;
    }
    if (std::fabs(m_fontYMax - m_fontYMin) < 1) {
        m_fontYMin = m_descender;
        m_fontYMax = m_ascender;
    }
    if (std::fabs(m_fontYMax - m_fontYMin) < 1) {
        m_fontYMin = -0.25 * m_unitsPerEm;
        m_fontYMax = 0.75 * m_unitsPerEm;
    }
}

void QZAQffCharacter::setFontInfo(QZAQffNode *file, unsigned fontIndex)
{
    m_xff.setNodeFrom(file);
    m_fontIndex = fontIndex;
    m_pfont = QZAQffFont::fontOfHandle(m_xff);
    const int fid = static_cast<int>(fontIndex);
    if (m_pfont) {
        // applyVariation and undoVariation enclose each query for metrics, outline or image in
        // this class; every apply needs its undo, also when the query fails.
        applyVariation();
        double upm = 0;
        m_pfont->fontMetrics(fid, &upm, &m_fontXMin, &m_fontYMin, &m_fontXMax, &m_fontYMax,
                             &m_ascender, &m_descender, &m_typoAscender, &m_typoDescender,
                             &m_winAscent, &m_winDescent, &m_fontFlags);
        m_unitsPerEm = upm;
        undoVariation();
        repairFontBox();
    } else {
        m_unitsPerEm = 0;
        QZAQffFont::defaultFontMetrics(&m_unitsPerEm, &m_fontXMin, &m_fontYMin, &m_fontXMax,
                                       &m_fontYMax, &m_ascender, &m_descender, &m_typoAscender,
                                       &m_typoDescender, &m_winAscent, &m_winDescent,
                                       &m_fontFlags);
    }
    // The box is borrowed from a caller and was meant for the previous font, so it is not carried
    // over.
    m_fontBoxOverride = nullptr;
    m_flags &= ~unsigned(HasSbix | HasSvg);
    if (m_pfont) {
        QByteArray sbix("OTF/sbix"), svg("OTF/SVG ");
        // Inside a collection the node paths count fonts from 1, so font index 0 is looked up
        // under "TTC/OTF1/sbix". The blank after SVG belongs to the four-character table tag.
        if (m_pfont->fontCount() >= 1) {
            sbix = QStringLiteral("TTC/OTF%1/sbix").arg(fontIndex + 1).toLatin1();
            svg = QStringLiteral("TTC/OTF%1/SVG ").arg(fontIndex + 1).toLatin1();
        }
        if (m_xff.findNode(sbix.constData()))
            m_flags |= HasSbix;
        if (m_xff.findNode(svg.constData()))
            m_flags |= HasSvg;
    }
    // A glyph identifier of the previous font means nothing in the new one. This also resets
    // metrics, label and status, and marks everything stale; the status ends as 2 with a font and
    // 1 without.
    setGid(-1);
}

void QZAQffCharacter::setFontInfoFrom(const QZAQffCharset &charset)
{
    setFontInfo(charset.node(), static_cast<unsigned>(charset.fontIndex()));
}

void QZAQffCharacter::setGid(int number)
{
    setCharInfo(number == -1 ? ZAQGid() : ZAQGid(number));
}

void QZAQffCharacter::setDefaultBox()
{
    m_lsb = m_rsb = m_tsb = m_bsb = 0;
    m_xMin = m_yMin = 0;
    m_xMax = m_yMax = m_unitsPerEm / 15000 * 9999;
}

// The order of the tests counts: containsGlyph is asked only with a live font and a valid
// identifier. Status 4 never comes from here, only from a failed query for metrics or outline.
void QZAQffCharacter::setStatusFromFont()
{
    QZAQffFont *f = checkFontPointer();
    if (!f)
        m_status = 1;
    else if (!m_gid.isValid())
        m_status = 2;
    else if (!f->containsGlyph(m_gid, static_cast<int>(m_fontIndex)))
        m_status = 3;
    else
        m_status = 0;
}

// Reads just the metrics; outline and image are only marked stale and load on first use. The
// outline is deleted at once, while the old image object stays until loadImage replaces it.
void QZAQffCharacter::setCharInfo(const ZAQGid &id)
{
    checkFontPointer();
    m_gid = id;
    delete m_outline;
    m_outline = nullptr;
    m_anchors.clear();
    m_lsb = m_rsb = m_tsb = m_bsb = 0;
    m_xMin = m_yMin = m_xMax = m_yMax = 0;
    setStatusFromFont();
    if (m_status == 0) {
        const int fid = static_cast<int>(m_fontIndex);
        applyVariation();
        // Option 4 is the same bit that loadOptions sets for VariantLoad, so metrics and outline
        // are asked for in the same way.
        const bool ok = m_pfont->glyphMetrics(fid, m_pfont->glyphIndex(m_gid, fid),
                                              (m_flags & VariantLoad) ? 4 : 0, &m_lsb, &m_rsb,
                                              &m_tsb, &m_bsb, &m_xMin, &m_yMin, &m_xMax, &m_yMax);
        undoVariation();
        if (!ok)
            m_status = 4;
    }
    if (m_status != 0)
        setDefaultBox();
    // Has to come after m_gid is set, since the label is built from it; an invalid identifier
    // gives an empty label.
    setGlyphName(QString());
    m_flags |= OutlineStale | ImageStale | PathsStale;
}

// ------------------------------------------------------------ loading

int QZAQffCharacter::loadOptions() const
{
    // The two show bits tested here form the mask 0x300000 that setCharSettings watches; a further
    // bit needs to be added there as well, or a change of it would not reload the glyph.
    int options = 0;
    if (m_flags & VariantLoad)
        options |= 4;
    if (m_settings.showFlags() & 0x200000)
        options |= 2;
    if (m_settings.showFlags() & 0x100000)
        options |= 1;
    return options;
}

void QZAQffCharacter::pixelSizes(int *width, int *height) const
{
    // A fixed size wins, then the size that follows from the mapping. Without both, the em itself
    // is taken, which gives one unit per pixel in loadOutline.
    auto size = [this](int fixed, double deviceScale, double scaled) {
        if (fixed > 0)
            return fixed;
        if (deviceScale > 0)
            return std::abs(roundAway(scaled));
        return static_cast<int>(m_unitsPerEm);
    };
    const double dx = m_mapping.deviceScaleX(), dy = m_mapping.deviceScaleY();
    *width = size(m_pixelWidth, dx, dx > 0 ? m_mapping.scaleX(1.0 / dx) : 0);
    *height = size(m_pixelHeight, dy, dy > 0 ? m_mapping.scaleY(1.0 / dy) : 0);
}

void QZAQffCharacter::loadOutline()
{
    checkFontPointer();
    // A status other than 0 blocks the load even when the outline is stale; such a glyph is tried
    // again only after something has reset the status, as setCharInfo does.
    if ((m_flags & OutlineStale) && m_status == 0) {
        delete m_outline;
        m_outline = nullptr;
        const int fid = static_cast<int>(m_fontIndex);
        if (QZAQffFont::hasOutlines(m_pfont, fid)) {
            int pw = 0, ph = 0;
            pixelSizes(&pw, &ph);
            // Units per pixel, for an em of 1000 at 20 pixels 50. A size below 1 or an em of 0
            // gives 0, which skips the load and ends in status 4.
            const double ux = pw >= 1 ? m_unitsPerEm / pw : 0;
            const double uy = ph >= 1 ? m_unitsPerEm / ph : 0;
            if (ux > 0 && uy > 0) {
                applyVariation();
                m_outline = m_pfont->glyphOutline(fid, m_pfont->glyphIndex(m_gid, fid), pw, ph, ux,
                                                  uy, loadOptions());
                undoVariation();
                if (m_outline && (m_flags & Compact)) {
                    // Both records are resized to the counts they report themselves; either of
                    // them can be null.
                    for (RwsChar *rec : {m_outline->data(), m_outline->bezierData()}) {
                        if (!rec)
                            continue;
                        rws_char_resize_points(rec, 3, rws_char_npoints(rec));
                        rws_char_resize_contours(rec, 3, rws_char_contour_slots(rec));
                    }
                }
            }
            if (m_outline) {
                m_status = 0;
                m_flags &= ~unsigned(OutlineStale);
            } else {
                m_status = 4;
            }
            m_flags |= PathsStale;
        } else if (m_pfont) {
            // A font without outlines is no error: the status is 0 with a null m_outline, and the
            // cleared flag keeps later calls from asking again.
            m_status = 0;
            m_flags &= ~unsigned(OutlineStale);
        } else {
            m_status = 1;
        }
    }
    // Covers a load that failed just now as well as a status set earlier. The status is kept, so
    // outline() still answers null and only the drawing code of the class sees the placeholder.
    if ((m_flags & OutlineStale) && m_status != 0)
        makePlaceholderOutline();
}

void QZAQffCharacter::makePlaceholderOutline()
{
    // The points are computed once for all characters in units of a 15000 em and scaled per call:
    // for an em of 1000 the height 9900 becomes 660.
    static std::vector<float> px, py;
    static std::vector<int16_t> kinds;
    if (px.empty())
        buildPlaceholder(px, py, kinds);
    setDefaultBox();
    const double f = m_unitsPerEm / 15000;
    std::vector<float> x(px.size()), y(py.size());
    for (size_t i = 0; i < px.size(); ++i) {
        x[i] = static_cast<float>(px[i] * f);
        y[i] = static_cast<float>(py[i] * f);
    }
    delete m_outline;
    m_outline = new QZAQBezierOutline(
        static_cast<int>(x.size()), x.data(), y.data(), kinds.data(), nullptr, -1,
        m_xMax + m_lsb + m_rsb - m_xMin, m_lsb, m_yMax + m_tsb + m_bsb - m_yMin, m_tsb,
        static_cast<int>(m_unitsPerEm));
    if (!m_outline->isValid()) {
        delete m_outline;
        m_outline = nullptr;
    }
    // Cleared even when the drawing turned out invalid, so that it is not built again on each
    // call.
    m_flags &= ~unsigned(OutlineStale);
    m_flags |= PathsStale;
}

void QZAQffCharacter::loadImage()
{
    checkFontPointer();
    // There is no placeholder for images: with a status other than 0 the method leaves the old
    // object and the stale flag as they are, and image() hides the object.
    if (!(m_flags & ImageStale) || m_status != 0)
        return;
    delete m_image;
    m_image = nullptr;
    int options = loadOptions();
    const unsigned show = m_settings.showFlags();
    if (show & 0x1000000)
        options |= 8;
    if (show & 0x2000000)
        options |= 0x10;
    if (show & 0x3000000) {
        options &= ~0x38;
        // A font with both tables is asked for its sbix image; SVG is used only without sbix.
        if (m_flags & HasSbix)
            options |= 0x28;
        else if (m_flags & HasSvg)
            options |= 0x20;
    }
    int pw = 0, ph = 0;
    pixelSizes(&pw, &ph);
    if (m_pfont) {
        const int fid = static_cast<int>(m_fontIndex);
        applyVariation();
        m_image = m_pfont->glyphImage(fid, m_pfont->glyphIndex(m_gid, fid), pw, ph, options);
        undoVariation();
    }
    // Cleared also when the font gave no image, so a glyph without one is not asked for at every
    // paint.
    m_flags &= ~unsigned(ImageStale);
}

// Callers have to expect null also with status 0, when the font has no outlines. The pointer stays
// owned here and becomes invalid with the next reload, clear or change of glyph.
QZAQOutline *QZAQffCharacter::outline()
{
    loadOutline();
    return m_status == 0 ? m_outline : nullptr;
}

QZAQImage *QZAQffCharacter::image()
{
    loadImage();
    return m_status == 0 ? m_image : nullptr;
}

// Frees the outline at once, so pointers handed out by outline() dangle afterwards;
// invalidateOutline keeps the object until the next load.
void QZAQffCharacter::clearOutline()
{
    delete m_outline;
    m_outline = nullptr;
    m_flags |= OutlineStale | PathsStale;
}

void QZAQffCharacter::clearImage()
{
    delete m_image;
    m_image = nullptr;
    m_flags |= ImageStale;
}

void QZAQffCharacter::invalidateOutline() { m_flags |= OutlineStale | PathsStale; }
void QZAQffCharacter::invalidateImage() { m_flags |= ImageStale; }
// A new mapping leaves the outline in glyph units valid; only the paths derived from it have to be
// rebuilt.
void QZAQffCharacter::invalidateMapping() { m_flags |= PathsStale; }

QZAQImage *QZAQffCharacter::assignedImage()
{
    // An image counts as assigned only without a font. checkFontPointer has to run first: when it
    // drops a lost font it sets status 1, so an image loaded from that font is not mistaken for an
    // assigned one.
    return !checkFontPointer() && m_status == 0 ? m_image : nullptr;
}

void QZAQffCharacter::dropAssignedImage()
{
    // Hands the image back to its owner: with the pointer cleared first, setImage finds nothing to
    // delete, and assignImage only resets metrics and status.
    m_image = nullptr;
    assignImage(nullptr);
}

// ------------------------------------------------------------ outline and image

void QZAQffCharacter::setOutline(QZAQOutline *outline)
{
    // The same object may be passed again, for example after it was edited; it is then kept and
    // only its metrics are read anew.
    if (outline != m_outline) {
        delete m_outline;
        m_outline = outline;
    }
    if (outline) {
        outline->boundingBox(&m_xMin, &m_xMax, &m_yMin, &m_yMax);
        m_lsb = outline->leftSideBearing();
        m_tsb = outline->topSideBearing();
        // The right bearing is what the advance leaves over: advance 600, left bearing 50 and a
        // box from 50 to 500 give 600 - 50 - 450 = 100.
        m_rsb = outline->advanceWidth() - m_lsb - (m_xMax - m_xMin);
        m_bsb = outline->advanceHeight() - m_tsb - (m_yMax - m_yMin);
    } else {
        // Without an outline the advance survives: it is summed before the box is zeroed and then
        // put into the right bearing, so 50 + 450 + 100 = 600 leaves a right bearing of 550.
        const double aw = m_lsb + m_xMax - m_xMin + m_rsb;
        const double ah = m_tsb + m_yMax - m_yMin + m_bsb;
        m_xMin = m_xMax = m_yMin = m_yMax = 0;
        m_rsb = aw - m_lsb;
        m_bsb = ah - m_tsb;
    }
    // Cleared for null too, otherwise the next outline() would fetch the font's outline over the
    // one just set.
    m_flags &= ~unsigned(OutlineStale);
    m_flags |= PathsStale;
}

void QZAQffCharacter::setImage(QZAQImage *image)
{
    if (image != m_image) {
        delete m_image;
        m_image = image;
    }
    if (image) {
        m_xMin = image->xMin();
        m_xMax = image->xMax();
        m_yMin = image->yMin();
        m_yMax = image->yMax();
        m_lsb = image->leftSideBearing();
        m_tsb = 0;
        m_rsb = image->advanceWidth() - m_lsb - (m_xMax - m_xMin);
        // An image brings no vertical metrics, so the em serves as vertical advance: a box 700
        // high in an em of 1000 leaves 300 below.
        m_bsb = image->unitsPerEm() - m_tsb - (m_yMax - m_yMin);
    } else {
        const double aw = m_lsb + m_xMax - m_xMin + m_rsb;
        const double ah = m_tsb + m_yMax - m_yMin + m_bsb;
        m_xMin = m_xMax = m_yMin = m_yMax = 0;
        m_rsb = aw - m_lsb;
        m_bsb = ah - m_tsb;
    }
    m_flags &= ~unsigned(ImageStale);
}

// With a font its metrics stay in force and only the glyph changes. Without one the em comes from
// the outline and the rest from the default metrics; a null outline then shows the placeholder.
bool QZAQffCharacter::assignOutline(QZAQOutline *outline)
{
    setOutline(outline);
    QZAQffFont *f = checkFontPointer();
    if (outline) {
        m_status = 0;
        if (!f)
            m_unitsPerEm = static_cast<int>(outline->unitsPerEm());
    } else {
        setStatusFromFont();
        if (!f)
            m_unitsPerEm = 0;
    }
    if (f)
        return true;
    QZAQffFont::defaultFontMetrics(&m_unitsPerEm, &m_fontXMin, &m_fontYMin, &m_fontXMax,
                                   &m_fontYMax, &m_ascender, &m_descender, &m_typoAscender,
                                   &m_typoDescender, &m_winAscent, &m_winDescent, &m_fontFlags);
    m_fontBoxOverride = nullptr;
    if (!outline)
        makePlaceholderOutline();
    return true;
}

bool QZAQffCharacter::assignImage(QZAQImage *image)
{
    setImage(image);
    QZAQffFont *f = checkFontPointer();
    if (image) {
        if (f)
            return true;
        // Without a font the image has to supply the font's metrics as well. winDescent is a
        // depth, so its sign is turned: a yMin of -200 gives 200.
        m_unitsPerEm = image->unitsPerEm();
        m_fontXMin = image->xMin();
        m_fontXMax = image->xMax();
        m_fontYMin = image->yMin();
        m_fontYMax = image->yMax();
        m_ascender = m_typoAscender = m_winAscent = image->yMax();
        m_descender = m_typoDescender = image->yMin();
        m_winDescent = -image->yMin();
        m_fontFlags = 0;
        m_fontBoxOverride = nullptr;
        m_xMin = image->xMin();
        m_xMax = image->xMax();
        m_yMin = image->yMin();
        m_yMax = image->yMax();
        // Replaces the bearing set by setImage: with the left bearing equal to xMin the origin
        // falls on 0, and with no right bearing the advance ends at xMax.
        m_lsb = image->xMin();
        m_rsb = m_tsb = m_bsb = 0;
        delete m_outline;
        m_outline = nullptr;
        // With the outline deleted and not stale, loadOutline does not put a placeholder behind
        // the image.
        m_flags &= ~unsigned(OutlineStale);
        m_flags |= PathsStale;
        m_status = 0;
        return true;
    }
    setStatusFromFont();
    if (!f)
        m_unitsPerEm = 0;
    QZAQffFont::defaultFontMetrics(&m_unitsPerEm, &m_fontXMin, &m_fontYMin, &m_fontXMax,
                                   &m_fontYMax, &m_ascender, &m_descender, &m_typoAscender,
                                   &m_typoDescender, &m_winAscent, &m_winDescent, &m_fontFlags);
    m_fontBoxOverride = nullptr;
    return true;
}

// ------------------------------------------------------------ state and settings

void QZAQffCharacter::setSelected(bool on)
{
    if (on)
        m_flags |= Selected;
    else
        m_flags &= ~unsigned(Selected);
}

void QZAQffCharacter::setCompact(bool on)
{
    if (on)
        m_flags |= Compact;
    else
        m_flags &= ~unsigned(Compact);
}

// Raises no stale flag itself; what is already loaded stays until the caller invalidates it.
bool QZAQffCharacter::setVariantLoad(bool on)
{
    const bool was = m_flags & VariantLoad;
    if (on)
        m_flags |= VariantLoad;
    else
        m_flags &= ~unsigned(VariantLoad);
    return was != on;
}

void QZAQffCharacter::setPixelSize(int width, int height)
{
    m_pixelWidth = width;
    m_pixelHeight = height;
    // The outline depends on the pixel size only for fonts with this flag; the image is reloaded
    // for any font.
    if (m_fontFlags & 0x20)
        m_flags |= OutlineStale;
    m_flags |= ImageStale | PathsStale;
}

bool QZAQffCharacter::setCharSettings(const QZAQCharSettings &settings)
{
    if (settings == m_settings)
        return false;
    // The XOR leaves just the bits that differ: from 0x100000 to 0x300000 it is 0x200000, which
    // touches the outline options. It has to be taken before m_settings is overwritten. Changes
    // such as a colour raise no flag and need no reload.
    const unsigned diff = settings.showFlags() ^ m_settings.showFlags();
    if ((m_fontFlags & 0x20) && (diff & 0x300000))
        m_flags |= OutlineStale | ImageStale | PathsStale;
    if (m_pfont && (diff & 0x3000000))
        m_flags |= ImageStale;
    m_settings = settings;
    return true;
}

bool QZAQffCharacter::setShowFlag(bool on, unsigned mask)
{
    // Like the other setters, works on a copy and goes through setCharSettings, so that the
    // comparison and the stale flags are handled in one place.
    QZAQCharSettings s = m_settings;
    s.setShowFlag(on, mask);
    return setCharSettings(s);
}

bool QZAQffCharacter::setShowFlags(unsigned flags)
{
    QZAQCharSettings s = m_settings;
    s.setShowFlags(flags);
    return setCharSettings(s);
}

bool QZAQffCharacter::storeGlyphColor(const QColor &color)
{
    QZAQCharSettings s = m_settings;
    s.setColor(1, color);
    return setCharSettings(s);
}

bool QZAQffCharacter::setGlyphColor(const QColor &color)
{
    QColor c = m_settings.color(1);
    // Compares without alpha and then keeps the stored one; opacity changes only through
    // setGlyphOpacity or storeGlyphColor.
    if (c.red() == color.red() && c.green() == color.green() && c.blue() == color.blue())
        return false;
    c.setRgb(color.red(), color.green(), color.blue(), c.alpha());
    return storeGlyphColor(c);
}

bool QZAQffCharacter::setGlyphOpacity(int alpha)
{
    QColor c = m_settings.color(1);
    c.setAlpha(alpha);
    return storeGlyphColor(c);
}

// ------------------------------------------------------------ texts

QString QZAQffCharacter::glyphIdText()
{
    QZAQffFont *f = checkFontPointer();
    if (f)
        return f->glyphIdText(m_gid, static_cast<int>(m_fontIndex));
    return QObject::tr("<no valid glyph identifier>");
}

bool QZAQffCharacter::setLabel(const QString &label)
{
    if (label == m_label)
        return false;
    m_label = label;
    return true;
}

bool QZAQffCharacter::setGlyphName(const QString &extra)
{
    QString text;
    if (m_gid.isValid()) {
        text = glyphIdText();
        if (!extra.isEmpty())
            text += QLatin1String(" (") + extra + QLatin1Char(')');
    }
    return setLabel(text);
}

// A byte count of 0 or less leaves its code out. Both codes give "code1:code2:id", one gives
// "code:id" and none just the identifier.
bool QZAQffCharacter::setGlyphCode(unsigned code1, unsigned code2, int bytes1, int bytes2,
                                   bool hex)
{
    QString text;
    auto codeText = [hex](unsigned code, int bytes) {
        QZAQValidator v(nullptr, QZAQ::validatorTypeForSize(bytes, false), hex ? 2 : 1, 0);
        return v.intToString(static_cast<int>(code));
    };
    if (bytes1 > 0)
        text = codeText(code1, bytes1);
    if (bytes2 > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(':');
        text += codeText(code2, bytes2);
    }
    if (!text.isEmpty())
        text += QLatin1Char(':');
    text += glyphIdText();
    return setLabel(text);
}

void QZAQffCharacter::setStatusTexts(const QString &t1, const QString &t2, const QString &t3,
                                     const QString &t4)
{
    m_statusText[0] = t1;
    m_statusText[1] = t2;
    m_statusText[2] = t3;
    m_statusText[3] = t4;
}

QString QZAQffCharacter::statusText(int status) const
{
    // Status 1 to 4 maps to entries 0 to 3; 0 and anything outside the range give an empty text.
    return status >= 1 && status <= 4 ? m_statusText[status - 1] : QString();
}

// ------------------------------------------------------------ anchors and selection

void QZAQffCharacter::addAnchor(int x, int y, int number, int extra)
{
    m_anchors.push_back(QZAQffAnchor{x, y, number, extra});
}

int QZAQffCharacter::selectionMode()
{
    // Can trigger a load; the 0 returned without an outline cannot be told from a mode of 0.
    QZAQOutline *o = outline();
    return o ? o->selection().mode() : 0;
}

bool QZAQffCharacter::setSelectionMode(int mode)
{
    QZAQOutline *o = outline();
    // False means that nothing changed, either for want of an outline or because the mode was set
    // already.
    if (!o || o->selection().mode() == mode)
        return false;
    o->selection().setMode(mode);
    return true;
}
