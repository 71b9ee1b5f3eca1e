# Writes the glyphs of a TrueType font that have Unicode values, one line
# each: code advance xMin yMin xMax yMax points extra, then per contour
# "|" and its points as "x y on" triples, starting at an on-curve point
# (extra = 1 when a contour had none and its first point is an implied one).
# Composite glyphs are decomposed. Used as an independent oracle.
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

font = TTFont(sys.argv[1])
glyf = font["glyf"]
hmtx = font["hmtx"]
gs = font.getGlyphSet()
out = sys.stdout
for code, name in sorted(font.getBestCmap().items()):
    g = glyf[name]
    if g.isComposite():
        pen = TTGlyphPen(gs)
        gs[name].draw(pen)
        g = pen.glyph()
    adv = hmtx[name][0]
    coords, ends, flags = g.getCoordinates(glyf) if g.numberOfContours else ([], [], [])
    npts = len(coords)
    if npts:
        g.recalcBounds(glyf)  # from the points, not the stored header
        box = (g.xMin, g.yMin, g.xMax, g.yMax)
    else:
        box = (0, 0, 0, 0)
    parts = []
    extra = 0
    start = 0
    for end in ends:
        pts = [(coords[i][0], coords[i][1], flags[i] & 1) for i in range(start, end + 1)]
        start = end + 1
        on = [i for i, p in enumerate(pts) if p[2]]
        if on:
            k = on[0]
            pts = pts[k:] + pts[:k]
        else:
            a, b = pts[-1], pts[0]
            pts = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 1)] + pts
            extra += 1
        parts.append(" ".join("%s %s %d" % (x, y, f) for x, y, f in pts))
    out.write("%d %d %d %d %d %d %d %d" % ((code, adv) + tuple(box) + (npts, extra)))
    for p in parts:
        out.write(" | " + p)
    out.write("\n")
