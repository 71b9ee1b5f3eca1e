// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"
#include "generator/generator.h"

#include "gui/fontfiles/qzaqffzaqfont.h"

#include <QFile>
#include <cstring>
#include <vector>


namespace {

// The store unit on which the node reads a file's directory.
constexpr int32_t kDirectoryUnit = 93;
constexpr int32_t kImageWords = 100000;

} // namespace

QZAQffZAQFont::QZAQffZAQFont(const QString &path, int flags)
    : QZAQffFile(path, flags == 1 ? 1u : 3u)
{
    setFileType(fileFormat(filePath()));
}

QZAQffZAQFont::~QZAQffZAQFont()
{
    revertFile();
}

void QZAQffZAQFont::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QByteArray path = QFile::encodeName(filePath());
    if (path.size() > kSeqMaxPath)
        return;
    char field[kSeqPathField];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, path.constData(), static_cast<size_t>(path.size()));

    std::vector<int16_t> image(kImageWords, 0);
    int32_t fn = 4, unit = kDirectoryUnit, size = kImageWords, status = 0;
    char kind = 's';
    rws(&fn, &unit, field, image.data(), &size, &kind, &status, kSeqPathField);
    if (status != 0)
        return;
    SeqHeaderInfo info;
    if (seq_header_parse(image.data(), kImageWords, &info) == 0) {
        const char *tag = reinterpret_cast<const char *>(image.data()) + 98;
        m_tag = QString::fromLatin1(tag, 2);
        if (image[60] > 0)
            m_body = image[60];
        int32_t number = 0, record = 0, word = 0, st = 0;
        const int32_t next = 2;
        for (int32_t k = 0; k <= info.entries; ++k) {
            vdx_chardir(&next, &number, &record, &word, image.data(), nullptr, &st, kImageWords);
            if (st != 0)
                break;
            m_numbers.append(charnum_from_stored(number));
        }
    }
    fn = 5;
    rws(&fn, &unit, field, image.data(), &size, &kind, &status, kSeqPathField);
}

int QZAQffZAQFont::glyphCount(int fid)
{
    if (fid != 0)
        return 0;
    load();
    return m_numbers.size();
}

QString QZAQffZAQFont::formatTag()
{
    load();
    return m_tag;
}

QZAQffPath QZAQffZAQFont::glyphNodePath(int fid, int cid)
{
    load();
    if (fid != 0 || cid < 0 || cid >= m_numbers.size())
        return QZAQffPath();
    return QZAQffPath(QStringLiteral("/ZAQBE/CharacterList#%1").arg(cid).toStdString());
}

bool QZAQffZAQFont::parseGlyphNodePath(const char *path, int *fontIndex, int *glyphIndex)
{
    QZAQffFont::parseGlyphNodePath(path, fontIndex, glyphIndex);
    if (!path)
        return false;
    const QString text = QString::fromUtf8(path);
    const int hash = text.lastIndexOf(QLatin1Char('#'));
    if (hash < 0 || !text.left(hash).endsWith(QLatin1String("/CharacterList")))
        return false;
    bool ok = false;
    const int index = text.mid(hash + 1).toInt(&ok);
    load();
    if (!ok || index < 0 || index >= m_numbers.size())
        return false;
    if (fontIndex)
        *fontIndex = 0;
    if (glyphIndex)
        *glyphIndex = index;
    return true;
}

ZAQGid QZAQffZAQFont::glyphId(int cid, int fid)
{
    load();
    if (fid != 0 || cid < 0 || cid >= m_numbers.size())
        return ZAQGid();
    return ZAQGid(m_numbers.at(cid));
}

int QZAQffZAQFont::glyphIndex(const ZAQGid &id, int fid)
{
    load();
    if (fid != 0 || id.kind() != UCLNumType)
        return -1;
    return m_numbers.indexOf(id.number());
}

QPainterPath QZAQffZAQFont::glyphPainterPath(int fontIndex, int number, double *advance,
                                             double *body)
{
    load();
    if (advance)
        *advance = 0.0;
    if (body)
        *body = m_body;
    QPainterPath path;
    if (fontIndex != 0 || m_tag != QLatin1String("vx"))
        return path;
    if (!m_outlinesRead) {
        m_outlinesRead = true;
        int status = 0;
        m_outlines = readvdxfont(QFile::encodeName(filePath()).constData(), &status);
    }
    const skeleton_char *ch = find_skeleton_char(m_outlines, number);
    if (!ch)
        return path;
    if (advance)
        *advance = ch->header[8];
    for (int32_t i = 0; i < ch->count; ++i) {
        const QPointF p(ch->x[i], ch->y[i]);
        if (ch->labels[i] == 12 || i == 0) {
            path.closeSubpath();
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

void QZAQffZAQFont::updatePrefs() {}

void QZAQffZAQFont::deleteChildNodes()
{
    QZAQffFile::deleteChildNodes();
    m_numbers.clear();
    m_loaded = false;
    free_skeleton_font(&m_outlines);
    m_outlinesRead = false;
}
