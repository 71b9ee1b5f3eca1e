// Draws the program's own artwork at build time: the action icons from their
// SVG descriptions in icons.txt, and the splash image with a broad-pen stroke.
//
//   tov_artwork <icons.txt> <output folder>
//
// Writes <name>.png for every icon and Orvandel_Splash.png into the folder.
// Exits with status 1 and a message on any error.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtMath>
#include <cstdio>

namespace {

// Turns an icon list into PNG files and then paints one splash picture, as a command-line tool
// that runs once and exits. main reads the list line by line and hands each name with its drawing
// elements to renderIcon, which fills in the colour tokens, wraps the elements in an SVG document
// and rasterises it. After the last icon, renderSplash paints its picture from gradients, text and
// a letter made of two broadPenStroke calls. Both render functions report their own error on
// stderr and return false, which main turns into exit status 1.
const int kIconSize = 64;  // pixels; the SVG grid is 48 units

// These stand in for the tokens @d, @a, @l and @r of the icon list. kInk is also the stroke of
// elements that set none of their own.
const char *const kInk = "#26344f";
const char *const kAccent = "#d9711c";
const char *const kLight = "#dce6f5";
const char *const kRed = "#c0392b";
const char *const kOnTile = "<rect x=\"1.5\" y=\"1.5\" width=\"45\" height=\"45\" rx=\"8\" fill=\"#fde6cf\" "
                            "stroke=\"#d9711c\" stroke-width=\"2\"/>";

bool renderIcon(const QString &name, QString elements, const QString &folder)
{
    // Tokens are matched with their case, and the tile's text holds none of them, so no
    // replacement disturbs another.
    elements.replace(QStringLiteral("@ON"), QString::fromLatin1(kOnTile));
    elements.replace(QStringLiteral("@d"), QString::fromLatin1(kInk));
    elements.replace(QStringLiteral("@a"), QString::fromLatin1(kAccent));
    elements.replace(QStringLiteral("@l"), QString::fromLatin1(kLight));
    elements.replace(QStringLiteral("@r"), QString::fromLatin1(kRed));
    // Both values go into one arg call because it fills %1 and %2 in a single pass. Chained calls
    // would also replace a percent sequence that stands in the icon's own elements.
    const QString svg = QStringLiteral(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
                            "width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">"
                            "<g fill=\"none\" stroke=\"%1\" stroke-width=\"3\" stroke-linecap=\"round\" "
                            "stroke-linejoin=\"round\">%2</g></svg>")
                            .arg(QString::fromLatin1(kInk), elements);
    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tov_artwork: icon %s: invalid SVG\n", qPrintable(name));
        return false;
    }
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 48 units are stretched over 64 pixels, so the default stroke of 3 units comes out 4
    // pixels wide.
    renderer.render(&painter, QRectF(0, 0, kIconSize, kIconSize));
    painter.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "tov_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Strokes a path with a broad pen: the nib, a short line at a fixed angle, is
// set down densely along the path, so that the stroke is thick where the path
// runs across the nib and thin where it runs along it.
void broadPenStroke(QPainter &painter, const QPainterPath &path, double nibWidth, double nibAngleDeg,
                    const QColor &colour)
{
    const double a = qDegreesToRadians(nibAngleDeg);
    // Half the nib as a vector, with y negated because image rows count downwards. Width 34 at 30
    // degrees gives about (14.7, -8.5), a nib that rises to the right.
    const QPointF half(std::cos(a) * nibWidth / 2, -std::sin(a) * nibWidth / 2);
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const int steps = 2400;
    // Both ends of the path are included, so 2401 nibs are drawn. On a path of 350 pixels they lie
    // about 0.15 pixels apart on average, well under the 1.6 pixel pen, and merge into one area.
    for (int i = 0; i <= steps; ++i) {
        const QPointF p = path.pointAtPercent(static_cast<double>(i) / steps);
        painter.drawLine(p - half, p + half);
    }
}

bool renderSplash(const QString &folder)
{
    const int w = 640, h = 380;
    // Not cleared first: the opaque gradient below covers the whole image.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(0x1d, 0x2b, 0x4a));
    sky.setColorAt(1.0, QColor(0x35, 0x52, 0x84));
    painter.fillRect(image.rect(), sky);
    // A white haze centred behind the letter, fading from alpha 40 to nothing at 190 pixels.
    QRadialGradient glow(QPointF(170, 190), 190);
    glow.setColorAt(0.0, QColor(255, 255, 255, 40));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), glow);

    // Faint guide lines: descender, baseline, x-height and ascender.
    painter.setPen(QPen(QColor(255, 255, 255, 45), 1, Qt::DashLine));
    for (int y : {300, 262, 148, 78})
        painter.drawLine(40, y, w - 40, y);

    // A lowercase "a" in two broad-pen strokes, nib at 30 degrees.
    QPainterPath bowl;
    bowl.moveTo(224, 196);
    bowl.cubicTo(190, 170, 112, 176, 110, 226);
    bowl.cubicTo(108, 270, 176, 272, 222, 236);
    QPainterPath stem;
    stem.moveTo(118, 168);
    stem.cubicTo(150, 136, 226, 132, 226, 184);
    stem.lineTo(226, 250);
    stem.cubicTo(226, 262, 236, 266, 250, 256);
    broadPenStroke(painter, bowl, 34, 30, QColor(0xf2, 0x9a, 0x4a));
    broadPenStroke(painter, stem, 34, 30, QColor(0xf2, 0x9a, 0x4a));

    painter.setPen(QColor(0xf4, 0xf7, 0xfc));
    QFont title(QStringLiteral("DejaVu Serif"));
    // Sizes are set in pixels, not points, so that the text fits its fixed rectangles whatever the
    // screen resolution.
    title.setPixelSize(64);
    painter.setFont(title);
    painter.drawText(QRectF(300, 150, 320, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvandel"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(17);
    painter.setFont(sub);
    painter.setPen(QColor(0xc9, 0xd6, 0xee));
    painter.drawText(QRectF(304, 232, 320, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("parametric letter generator"));
    sub.setPixelSize(13);
    painter.setFont(sub);
    painter.setPen(QColor(0x9f, 0xb3, 0xd6));
    // The rectangle ends at 40 + 560 = 600, in line with the right end of the guide lines.
    painter.drawText(QRectF(40, h - 44, w - 80, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("BVR"));
    painter.end();

    const QString path = folder + QStringLiteral("/Orvandel_Splash.png");
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "tov_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must exist before any text is painted, since Qt's fonts depend on it. It also removes Qt's
    // own options from argc and argv, so the count is tested afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tov_artwork <icons.txt> <output folder>\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tov_artwork: cannot create %s\n", argv[2]);
        return 1;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "tov_artwork: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream in(&list);
    int count = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int colon = line.indexOf(QLatin1Char(':'));
        // Refuses a line without a colon (-1) and one with an empty name (0). Only the first colon
        // separates, so later ones stay part of the elements.
        if (colon <= 0) {
            std::fprintf(stderr, "tov_artwork: bad line: %s\n", qPrintable(line));
            return 1;
        }
        // The first bad icon ends the run; the files written before it stay in the folder.
        if (!renderIcon(line.left(colon), line.mid(colon + 1).trimmed(), folder))
            return 1;
        ++count;
    }
    if (count == 0) {
        std::fprintf(stderr, "tov_artwork: no icons in %s\n", argv[1]);
        return 1;
    }
    return renderSplash(folder) ? 0 : 1;
}
