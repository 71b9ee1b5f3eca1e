#include "gui/nodetree/qzaqutil.h"

#include "fontstore/fontstore.h"
#include "gui/nodetree/zaqselection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

namespace {

bool isScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

// Reads a number behind a fixed prefix of a glyph name as the C library's
// scanf reads "%X" (base 16) or "%d" (base 10) there: white space, a sign,
// for base 16 a "0x" prefix, then the digits up to the first character that
// cannot continue the number. True when there was at least one digit and
// the value, with its sign, lies in [min, max]; the number may have any
// count of digits, so the magnitude is capped while it is read.
bool scanNumberAfter(const QString &name, const char *prefix, int base, int64_t min,
                     int64_t max, int64_t *value)
{
    const QByteArray bytes = name.toLatin1();
    const int n = bytes.size();
    const int plen = static_cast<int>(qstrlen(prefix));
    if (n < plen || qstrncmp(bytes.constData(), prefix, static_cast<uint>(plen)) != 0)
        return false;
    int i = plen;
    while (i < n && isScanSpace(bytes[i]))
        ++i;
    bool negative = false;
    if (i < n && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    if (base == 16 && i + 2 < n && bytes[i] == '0' && (bytes[i + 1] == 'x' || bytes[i + 1] == 'X')
        && digitValue(bytes[i + 2], 16) >= 0)
        i += 2;
    const int first = i;
    const uint64_t cap = uint64_t(1) << 40;  // far beyond every accepted magnitude
    uint64_t magnitude = 0;
    for (int d; i < n && (d = digitValue(bytes[i], base)) >= 0; ++i) {
        if (magnitude < cap)
            magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (i == first || magnitude >= cap)
        return false;
    const int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (v < min || v > max)
        return false;
    *value = v;
    return true;
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'
        || u == '.';
}

// Walks the values of a drag payload of item views without making them. The
// role data of an item come from any program: Qt's own readers of some value
// types do not stop at the end of the data (polygons, regions) or make what
// the data describe whatever its size (images, icons, the element count of a
// list). The walker reads only the numbers that lead through the data and
// skips the rest; it knows the layout of the types that item models give
// (numbers, texts, byte arrays, dates and times, geometry, colours, plain
// and patterned brushes, key sequences, transforms) and of the lists and
// maps of them. Any other type ends the walk.
class PayloadWalker {
public:
    explicit PayloadWalker(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qint64 remaining() const { return m_bytes.size() - m_pos; }

    template <typename T>
    bool read(T &value)
    {
        if (remaining() < static_cast<qint64>(sizeof(T)))
            return false;
        value = qFromBigEndian<T>(m_bytes.constData() + m_pos);
        m_pos += static_cast<int>(sizeof(T));
        return true;
    }

    bool skip(qint64 n)
    {
        if (n < 0 || n > remaining())
            return false;
        m_pos += static_cast<int>(n);
        return true;
    }

    // A byte array or text: its length (0xFFFFFFFF for a null one), then the
    // bytes; a text has an even count.
    bool skipSized(bool text)
    {
        quint32 n = 0;
        if (!read(n))
            return false;
        if (n == 0xFFFFFFFFu)
            return true;
        if (text && (n & 1u))
            return false;
        return skip(n);
    }

    // A count of elements of at least minSize bytes each, checked against
    // what is left.
    bool readCount(quint32 &n, qint64 minSize)
    {
        return read(n) && n <= remaining() / minSize;
    }

    bool skipVariant(int depth)
    {
        quint32 type = 0;
        quint8 isNull = 0;
        if (depth > 64 || !read(type) || !read(isNull))
            return false;
        quint32 n = 0;
        switch (type) {
        case QMetaType::UnknownType:
            return true;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return skip(1);
        case QMetaType::QChar:
        case QMetaType::Short:
        case QMetaType::UShort:
            return skip(2);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::QTime:
            return skip(4);
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::QDate:
        case QMetaType::QSize:
        case QMetaType::QPoint:
            return skip(8);
        case QMetaType::QColor:
            return skip(11);
        case QMetaType::QRect:
        case QMetaType::QLine:
        case QMetaType::QSizeF:
        case QMetaType::QPointF:
        case QMetaType::QUuid:
            return skip(16);
        case QMetaType::QRectF:
        case QMetaType::QLineF:
            return skip(32);
        case QMetaType::QTransform:
            return skip(72);
        case QMetaType::QMatrix4x4:
            return skip(128);
        case QMetaType::QString:
        case QMetaType::QLocale:
            return skipSized(true);
        case QMetaType::QByteArray:
        case QMetaType::QUrl:
            return skipSized(false);
        case QMetaType::QKeySequence:
            return readCount(n, 4) && skip(4 * qint64(n));
        case QMetaType::QStringList:
        case QMetaType::QByteArrayList:
            if (!readCount(n, 4))
                return false;
            for (quint32 i = 0; i < n; ++i) {
                if (!skipSized(type == QMetaType::QStringList))
                    return false;
            }
            return true;
        case QMetaType::QVariantList:
            if (!readCount(n, 5))
                return false;
            for (quint32 i = 0; i < n; ++i) {
                if (!skipVariant(depth + 1))
                    return false;
            }
            return true;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            if (!readCount(n, 9))
                return false;
            for (quint32 i = 0; i < n; ++i) {
                if (!skipSized(true) || !skipVariant(depth + 1))
                    return false;
            }
            return true;
        case QMetaType::QBrush: {
            // The style, the colour, then a texture image or a gradient for
            // those styles, then the brush's transform.
            quint8 style = 0;
            if (!read(style) || style == Qt::TexturePattern || style == Qt::LinearGradientPattern
                || style == Qt::RadialGradientPattern || style == Qt::ConicalGradientPattern)
                return false;
            return skip(11 + 72);
        }
        default:
            return false;
        }
    }

private:
    const QByteArray m_bytes;
    int m_pos = 0;
};

} // namespace

bool QZAQ::connect(const QObject *sender, const char *signal, const QObject *receiver,
                   const char *method, bool connect)
{
    if (connect)
        return static_cast<bool>(
            QObject::connect(sender, signal, receiver, method, Qt::UniqueConnection));
    return QObject::disconnect(sender, signal, receiver, method);
}

QString QZAQ::checkFileName(const QString &path, const char *extensions)
{
    static const QString charset = QStringLiteral("A-Za-z0-9_+-");
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QString subject = extensions ? info.baseName() : fileName;
    static const QRegularExpression test(
        QRegularExpression::anchoredPattern(QStringLiteral("[%1]+").arg(charset)));
    if (!test.match(subject).hasMatch())
        return QCoreApplication::translate("QObject",
                                           "Invalid file name \"%1\", please keep to character set \"%2\".")
            .arg(fileName, charset);
    if (extensions && *extensions) {
        const QString suffix = info.completeSuffix().toLower();
        const QString list = QString::fromUtf8(extensions);
        bool found = false;
        for (const QString &entry : list.split(QLatin1Char(','))) {
            if (!entry.isEmpty() && entry.toLower() == suffix)
                found = true;
        }
        if (!found)
            return QCoreApplication::translate("QObject",
                                               "Invalid file name \"%1\", please keep to extension set \"%2\".")
                .arg(fileName, list);
    }
    return QString();
}

uint32_t QZAQ::unixToMacTime(int64_t seconds)
{
    const uint32_t u = static_cast<uint32_t>(static_cast<uint64_t>(seconds) & 0xFFFFFFFFu);
    if (u > 2212122495u)
        return 4294967295u;
    return u + 2082844800u;
}

uint32_t QZAQ::macToUnixTime(uint32_t seconds)
{
    return seconds < 2082844800u ? 0u : seconds - 2082844800u;
}

int QZAQ::validatorTypeSize(int type)
{
    if (type >= 3 && type <= 5)
        return 1;
    if (type >= 6 && type <= 11)
        return 2;
    if (type == 12)
        return 3;
    if (type >= 13 && type <= 17)
        return 4;
    return -1;
}

uint32_t QZAQ::codeFromUniName(const QString &name, bool *ok)
{
    int64_t v = 0;
    const bool read = scanNumberAfter(name, "uni", 16, 0, 0xFFFFFFFFLL, &v);
    if (ok)
        *ok = read;
    return read ? static_cast<uint32_t>(v) : 0u;
}

uint32_t QZAQ::cidFromCidName(const QString &name, bool *ok)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("CID([0-9]+)")));
    const QRegularExpressionMatch match = pattern.match(name);
    bool read = false;
    uint32_t cid = 0;
    if (match.hasMatch())
        cid = match.captured(1).toUInt(&read, 10);
    if (ok)
        *ok = read;
    return read ? cid : 0u;
}

int QZAQ::gidFromGidName(const QString &name, bool *ok)
{
    int64_t v = 0;
    const bool read = scanNumberAfter(name, "GID", 10, INT32_MIN, INT32_MAX, &v);
    if (ok)
        *ok = read;
    return read ? static_cast<int>(v) : 0;
}

bool QZAQ::isValidGlyphName(const QString &name)
{
    if (name == QLatin1String(".notdef"))
        return true;
    if (name.isEmpty())
        return false;
    const ushort first = name.at(0).unicode();
    if ((first >= '0' && first <= '9') || first == '.')
        return false;
    for (const QChar c : name) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

int QZAQ::nextTextToken(const QString &text, int *position, QString *token, int mode)
{
    const int length = text.size();
    int pos = position ? *position : -1;
    QString result;
    int kind = 2;
    if (pos < 0 || pos >= length) {
        pos = length;
    } else if ((mode == 1 || mode == 2) && text.at(pos) == QLatin1Char('\\') && pos + 1 < length) {
        ++pos;
        kind = 0;
        if (mode == 1 && text.at(pos) == QLatin1Char('(')) {
            int end = pos + 1;
            while (end < length && isNameChar(text.at(end)))
                ++end;
            if (end > pos + 1 && end < length && text.at(end) == QLatin1Char(')')) {
                result = text.mid(pos + 1, end - pos - 1);
                pos = end + 1;
                kind = 1;
            }
        } else if (mode == 2 && pos + 4 <= length && isHexDigit(text.at(pos))
                   && isHexDigit(text.at(pos + 1)) && isHexDigit(text.at(pos + 2))
                   && isHexDigit(text.at(pos + 3))) {
            result = text.mid(pos, 4);
            pos += 4;
            kind = 1;
        }
        if (kind == 0) {
            result = text.at(pos);
            ++pos;
        }
    } else {
        // A plain character; in modes 1 and 2 also a backslash that ends
        // the text, which has nothing behind it to stand for.
        result = text.at(pos);
        ++pos;
        kind = 0;
    }
    if (position)
        *position = pos;
    if (token)
        *token = result;
    return kind;
}

QString &QZAQ::appendLine(QString &text, const QString &line)
{
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += line;
    return text;
}

QString QZAQ::codeSetText(const UclCodeSet &codes, bool hexadecimal)
{
    QString text;
    zaqselection<unsigned int> numbers;
    const int n = codes.count();
    for (int i = 0; i < n; ++i) {
        const UclCode code = codes.at(i);
        if (code.kind() == UCLNumType) {
            numbers.appendIndex(code.number());
        } else if (code.kind() == UCLNamType && code.name() && *code.name()) {
            // A name code without a name shows as nothing, like an empty code.
            text += QString::fromUtf8(code.name());
            text += QLatin1String(", ");
        }
    }
    if (!text.isEmpty()) {
        text.chop(2);
        return text;
    }
    numbers.commit();
    return QString::fromLatin1(numbers.toString(hexadecimal ? 2 : -1));
}

uint32_t QZAQ::currentMacTime()
{
    return unixToMacTime(QDateTime::currentDateTime().toSecsSinceEpoch());
}

bool QZAQ::decodeModelDataList(const QMimeData *data, std::vector<int> *rows,
                               std::vector<int> *columns)
{
    if (rows)
        rows->clear();
    if (columns)
        columns->clear();
    if (!data || !rows || !columns)
        return false;
    PayloadWalker walker(data->data(QStringLiteral("application/x-qabstractitemmodeldatalist")));
    // Each record: the row, the column, and the item's role data as a count
    // of (role, value) pairs. Every step consumes bytes or fails, and a
    // failure ends the decoding with the records read before.
    while (!walker.atEnd()) {
        qint32 row = -1;
        qint32 column = -1;
        quint32 count = 0;
        if (!walker.read(row) || !walker.read(column) || !walker.read(count)
            || count > walker.remaining() / 9)  // a role and the shortest value
            break;
        bool ok = true;
        for (quint32 i = 0; i < count && ok; ++i) {
            qint32 role;
            ok = walker.read(role) && walker.skipVariant(0);
        }
        if (!ok)
            break;
        if (row >= 0 && column >= 0) {
            rows->push_back(row);
            columns->push_back(column);
        }
    }
    return !rows->empty() && !columns->empty();
}

bool QZAQ::decodeFirstModelIndex(const QMimeData *data, int *row, int *column)
{
    if (row)
        *row = -1;
    if (column)
        *column = -1;
    std::vector<int> rows;
    std::vector<int> columns;
    const bool found = decodeModelDataList(data, &rows, &columns);
    if (found) {
        if (row)
            *row = rows.front();
        if (column)
            *column = columns.front();
    }
    return found;
}

int QZAQ::validatorTypeForSize(int bytes, bool isSigned)
{
    switch (bytes) {
    case 1:
        return isSigned ? 3 : 5;
    case 2:
        return isSigned ? 6 : 10;
    case 3:
        return isSigned ? 0 : 12;
    case 4:
        return isSigned ? 13 : 17;
    default:
        return 0;
    }
}
