// Round trips through the font store: the characters of the shipped skeleton
// font, in the digitised form and converted with the font store's own coders
// to the cubic and quadratic forms, become outlines, pass through the block,
// the clipboard and a clone, are translated and translated back, are written
// into new font files and read again. Independent oracles: fontTools' bounds
// pen for the painter path of every cubic contour and its area pen for the
// sense of rotation, and shapely's polygon containment for contour nesting.

#include "glyph_test_util.h"

#include "gui/nodetree/qzaqclipboard.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the characters in the order the font store delivers them; the caller owns the records
// and releases them with freeAll. The result is empty if the font cannot be created or opened.
std::vector<RwsChar *> readFont(const QString &path)
{
    std::vector<RwsChar *> chars;
    RwsFont *font = rws_font_new(0);
    if (!font)
        return chars;
    const int rc = rws_open(font, QFile::encodeName(path).constData(), nullptr, RWS_OPEN_READ);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one. The test is marked as failed, and the font is still freed below.
    EXPECT_EQ(rc, 0) << path.toStdString();
    if (rc == 0) {
        // The number of the last character read, -1 before the first, tells rwbs_read where to go
        // on. Without the update of n the loop would ask for the same character again and never
        // end.
        for (int n = -1;;) {
            RwsChar *ch = rws_char_new();
            if (rwbs_read(font, ch, n, 1) != 0) {
                // The record of the failed read is not in the list yet, so it is freed here.
                rws_char_free(&ch);
                break;
            }
            n = rws_char_number(ch);
            chars.push_back(ch);
        }
        rws_close(font);
    }
    rws_font_free(&font);
    return chars;
}

void freeAll(std::vector<RwsChar *> &chars)
{
    // The loop variable is a reference because rws_char_free takes the address of the pointer,
    // here the element itself.
    for (RwsChar *&c : chars)
        rws_char_free(&c);
    chars.clear();
}

// Chains the copies so that a loss in one of them shows in the final outline: record, outline,
// block, outline, clipboard, outline, clone. A null result means that a step failed, and the
// caller asserts on it.
std::unique_ptr<QZAQOutline> throughEverything(RwsChar *rec)
{
    std::unique_ptr<QZAQOutline> o(QZAQOutline::create(rec));
    if (!o)
        return nullptr;
    size_t len = 0;
    // The first call has no buffer and just reports the size in len; the second fills a block of
    // that size.
    o->serialize(nullptr, &len);
    std::vector<unsigned char> block(len);
    o->serialize(block.data(), &len);
    std::unique_ptr<QZAQOutline> fromBlock(QZAQOutline::fromBlock(block.data(), &len));
    // fromBlock sets len to the bytes it used. Anything but the full block means that writer and
    // reader disagree about the layout.
    if (!fromBlock || len != block.size())
        return nullptr;
    QZAQClipboard clip;
    if (fromBlock->toClipboard(&clip) <= 0)
        return nullptr;
    std::unique_ptr<QZAQOutline> pasted(QZAQOutline::fromClipboard(&clip));
    if (!pasted)
        return nullptr;
    // The pasted outline is destroyed on return, so the clone has to stand on its own data.
    return std::unique_ptr<QZAQOutline>(pasted->clone());
}

} // namespace

TEST(GlyphRoundTrip, SkeletonFontThroughOutlinesAndFontFiles)
{
#ifndef TOV_SKELETON_FONT
    GTEST_SKIP() << "no skeleton font in this build";
#else
    std::vector<RwsChar *> skeleton = readFont(TOV_SKELETON_FONT);
    if (skeleton.empty())
        GTEST_SKIP() << "skeleton font not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This has to outlive the loop over the formats, since its count of errors is checked after
    // the last one.
    MessageCollector messages;
    struct Form {
        int format;
        const char *ext;
    };
    for (const Form form : {Form{1, "vdx"}, Form{2, "be"}, Form{4, "qq"}}) {
        std::vector<RwsChar *> originals;
        for (RwsChar *c : skeleton) {
            // The conversion changes the record in place, so it works on a duplicate and leaves
            // the skeleton intact for the next format. Form 1 is what the skeleton already has and
            // is not converted.
            RwsChar *copy = rws_char_dup(c);
            if (form.format != 1 && rwb_convert(copy, 0, form.format, 0, nullptr) != 0) {
                rws_char_free(&copy);
                continue;
            }
            originals.push_back(copy);
        }
        // Characters that cannot be converted were dropped above; this bound keeps the test from
        // passing on a nearly empty set.
        ASSERT_GT(originals.size(), 50u) << form.ext;
        const QString path = dir.filePath(QString("rt.%1").arg(form.ext));
        RwsFont *font = rws_font_new(0);
        ASSERT_EQ(rws_open(font, QFile::encodeName(path).constData(), nullptr,
                           RWS_OPEN_WRITE_CREATE),
                  0);
        for (RwsChar *rec : originals) {
            std::unique_ptr<QZAQOutline> o = throughEverything(rec);
            ASSERT_TRUE(o) << form.ext << " " << rws_char_number(rec);
            EXPECT_EQ(rws_char_compare(o->data(), rec, 1), 0) << rws_char_number(rec);
            // A translation and its inverse on a further copy: the same
            // coordinates, within the rounding of the two float additions.
            std::unique_ptr<QZAQOutline> moved(o->clone());
            // The steps run on a clone, so that their rounding reaches neither the comparison
            // above nor the file written below.
            ASSERT_TRUE(moved->translate(64, -32));
            ASSERT_TRUE(moved->translate(-64, 32));
            // The loop indexes both outlines with one count, so a mismatch has to end the test
            // here.
            ASSERT_EQ(moved->pointCount(), o->pointCount());
            for (int i = 0; i < o->pointCount(); ++i) {
                ASSERT_NEAR(moved->xCoordinates()[i], o->xCoordinates()[i], 1e-3) << i;
                ASSERT_NEAR(moved->yCoordinates()[i], o->yCoordinates()[i], 1e-3) << i;
            }
            ASSERT_EQ(rwbs_write(font, o->data()), 0) << rws_char_number(rec);
        }
        // The font is saved after the last write and closed before readFont opens the same path
        // again.
        ASSERT_EQ(rwbs_save(font), 0);
        ASSERT_EQ(rws_close(font), 0);
        rws_font_free(&font);
        // The font file keeps what its format can hold: the records written
        // through the outlines read back as the originals written directly.
        const QString direct = dir.filePath(QString("direct.%1").arg(form.ext));
        font = rws_font_new(0);
        ASSERT_EQ(rws_open(font, QFile::encodeName(direct).constData(), nullptr,
                           RWS_OPEN_WRITE_CREATE),
                  0);
        for (RwsChar *rec : originals)
            ASSERT_EQ(rwbs_write(font, rec), 0);
        ASSERT_EQ(rwbs_save(font), 0);
        ASSERT_EQ(rws_close(font), 0);
        rws_font_free(&font);
        std::vector<RwsChar *> back = readFont(path);
        std::vector<RwsChar *> expected = readFont(direct);
        // Both sizes are asserted because the loop below pairs the records by position and reads
        // expected with an index taken from back.
        ASSERT_EQ(back.size(), originals.size()) << form.ext;
        ASSERT_EQ(expected.size(), originals.size()) << form.ext;
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_EQ(rws_char_compare(back[i], expected[i], 1), 0)
                << form.ext << " " << rws_char_number(back[i]);
        // The three lists belong to this format alone; the skeleton is kept until the loop is
        // done.
        freeAll(expected);
        freeAll(back);
        freeAll(originals);
    }
    EXPECT_EQ(messages.count("[ERROR] "), 0);
    freeAll(skeleton);
#endif
}

// The painter path of every cubic contour against fontTools' bounds pen, and
// contour nesting against shapely's containment of the flattened contours.
TEST(GlyphRoundTrip, PainterPathsAndNestingAgainstPythonOracles)
{
#if !defined(TOV_SKELETON_FONT) || !defined(TOV_PYTHON3)
    GTEST_SKIP() << "no skeleton font or Python";
#else
    std::vector<RwsChar *> skeleton = readFont(TOV_SKELETON_FONT);
    if (skeleton.empty())
        GTEST_SKIP() << "skeleton font not built";
    QZAQCharMapping m;
    // Both scales are positive, so y is not mirrored and top() of a bounding rectangle is the
    // smallest y. Left, top, right, bottom thus match the order of fontTools' bounds: xMin, yMin,
    // xMax, yMax.
    m.setScale(1000, 1000).setResolution(1000, 1000);  // device = glyph units
    QJsonArray glyphs;
    int pairs = 0;
    for (RwsChar *c : skeleton) {
        RwsChar *copy = rws_char_dup(c);
        if (rwb_convert(copy, 0, 2, 0, nullptr) != 0) {
            rws_char_free(&copy);
            continue;
        }
        std::unique_ptr<QZAQOutline> o(QZAQOutline::create(copy));
        // The outline is used long after this, so create() must have taken its own copy of the
        // record.
        rws_char_free(&copy);
        ASSERT_TRUE(o);
        QJsonArray contours, inside, groups;
        const int nc = o->contourCount();
        for (int k = 0; k < nc; ++k) {
            int first, last;
            ASSERT_TRUE(o->contourRange(k, &first, &last));
            QJsonArray pts;
            // Both ends of the range belong to the contour. A point is sent as type, x, y; the
            // script takes the coordinates with [1:].
            for (int i = first; i <= last; ++i)
                pts.append(QJsonArray{o->pointTypes()[i], o->xCoordinates()[i],
                                      o->yCoordinates()[i]});
            QPainterPath path;
            o->contourPath(path, k, &m);
            // boundingRect() follows the curve itself, as the bounds pen does; the rectangle of
            // the control points could be larger.
            const QRectF b = path.boundingRect();
            QJsonArray poly;
            // The flattened path serves the containment test alone; the bounds are taken from the
            // curves.
            for (const QPolygonF &sub : path.toSubpathPolygons())
                for (const QPointF &p : sub)
                    poly.append(QJsonArray{p.x(), p.y()});
            int16_t sense = 0, depth = 0, spare = 0;
            uint16_t npts = 0;
            int32_t firstPt = 0;
            // The call fills five values, of which sense is the one compared.
            rws_char_contour_info(o->bezierData(), k, 0, &sense, &depth, &spare, &npts, &firstPt);
            contours.append(QJsonObject{{"pts", pts},
                                        {"sense", sense},
                                        {"bounds", QJsonArray{b.left(), b.top(), b.right(),
                                                              b.bottom()}},
                                        {"poly", poly}});
            // The contours that mode 3 brings along with contour k.
            int kf, kl;
            o->contourRange(k, &kf, &kl);
            QJsonArray group;
            // Selecting the first point of contour k in mode 3 has to yield k and the contours
            // inside it. The script rebuilds that set from the contourInside answers, so the two
            // methods are checked against each other.
            for (unsigned g : indices(o->contoursOfSelection(QZAQOutlineSelection(
                     unsigned(kf), unsigned(kf), 3))))
                group.append(int(g));
            groups.append(group);
            for (int j = 0; j < nc; ++j)
                if (j != k) {
                    // The order matters: the entry says whether k lies inside j. A glyph with
                    // three contours adds six entries.
                    inside.append(QJsonArray{k, j, o->contourInside(k, j)});
                    ++pairs;
                }
        }
        glyphs.append(QJsonObject{{"n", o->characterNumber()},
                                  {"contours", contours},
                                  {"inside", inside},
                                  {"groups", groups}});
    }
    freeAll(skeleton);
    // Glyphs with a single contour add no pairs, so this makes sure that nesting was really
    // exercised.
    ASSERT_GT(pairs, 20);
    // Two points of type 14 before an end point make a cubic curve; otherwise a line is drawn. For
    // nesting, the first point of one contour is tested against the polygon of the other; invalid
    // polygons and points within 0.5 of the outline are left out. The first output line is the
    // number of mismatches, followed by at most 20 of them.
    static const char script[] = R"PY(
import json, sys
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen
from shapely.geometry import Point, Polygon
data = json.load(sys.stdin)
bad = []
for g in data:
    polys = []
    for c in g["contours"]:
        pts = c["pts"]
        pen = BoundsPen(None)
        pen.moveTo(pts[0][1:])
        ctl = []
        for k, x, y in pts[1:]:
            if k == 14:
                ctl.append((x, y))
            elif len(ctl) == 2:
                pen.curveTo(ctl[0], ctl[1], (x, y)); ctl = []
            else:
                pen.lineTo((x, y)); ctl = []
        pen.closePath()
        area = AreaPen(None)
        area.moveTo(pts[0][1:])
        ctl = []
        for k, x, y in pts[1:]:
            if k == 14:
                ctl.append((x, y))
            elif len(ctl) == 2:
                area.curveTo(ctl[0], ctl[1], (x, y)); ctl = []
            else:
                area.lineTo((x, y)); ctl = []
        area.closePath()
        # Counter-clockwise: a positive area for fontTools, sense +1 for us.
        if abs(area.value) > 1 and c["sense"] != 0 and (area.value > 0) != (c["sense"] > 0):
            bad.append("sense %d %s %s" % (g["n"], area.value, c["sense"]))
        for a, b in zip(pen.bounds, c["bounds"]):
            if abs(a - b) > 0.02:
                bad.append("bounds %d %s %s" % (g["n"], pen.bounds, c["bounds"])); break
        polys.append(Polygon(c["poly"]) if len(c["poly"]) >= 3 else None)
    for a, b, ours in g["inside"]:
        first = g["contours"][a]["pts"][0]
        p = polys[b]
        if p is None or not p.is_valid:
            continue
        q = Point(first[1], first[2])
        if p.exterior.distance(q) < 0.5:
            continue  # on the outline within the flattening: either answer stands
        if p.contains(q) != ours:
            bad.append("inside %d %d %d ours %s" % (g["n"], a, b, ours))
    for k, group in enumerate(g["groups"]):
        want = sorted({k} | {a for a, b, v in g["inside"] if b == k and v})
        if sorted(group) != want:
            bad.append("group %d %d %s %s" % (g["n"], k, group, want))
print(len(bad))
for b in bad[:20]:
    print(b)
)PY";
    QProcess py;
    // The script goes in with -c, which leaves standard input free for the glyph data.
    py.start(TOV_PYTHON3, {"-c", script});
    ASSERT_TRUE(py.waitForStarted());
    py.write(QJsonDocument(glyphs).toJson(QJsonDocument::Compact));
    // json.load reads to the end of its input; without closing the channel Python would wait until
    // the timeout of 120 seconds.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished(120000));
    const QString out = QString::fromUtf8(py.readAllStandardOutput());
    // The exit code is checked first, so that a failed import shows Python's own message instead
    // of an empty result.
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    // The newline belongs to the match: the whole first line has to be 0. On failure the listed
    // mismatches are printed.
    EXPECT_TRUE(out.startsWith("0\n")) << out.toStdString();
#endif
}
