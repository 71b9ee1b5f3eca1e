// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "sfnt/sfnt.h"

#include "gui/nodetree/qzaqvalidator.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <limits>

#include "gui/nodetree/qzaqutil.h"

int QZAQValidator::numberDisplay = 0;
bool QZAQValidator::allChanged = false;
const char *const QZAQValidator::specialText = "none";
const char *const QZAQValidator::hexPrefix = "0x";

namespace {

const char kDateFormat[] = "yyyy-MMM-dd hh:mm:ss";

// Seconds since 1904 of a local date text; false when the text is no date
// or the time does not fit the unsigned 32-bit form (4294967295 included,
// the value that stands for "no time").
bool readDate(const QString &text, int *value)
{
    const QDateTime dt = QLocale::c().toDateTime(text, QLatin1String(kDateFormat));
    if (!dt.isValid())
        return false;
    const qint64 secs = dt.toSecsSinceEpoch();
    if (secs < -2082844800LL || secs > 2212122494LL)
        return false;
    *value = static_cast<int>(static_cast<uint32_t>(secs + 2082844800LL));
    return true;
}

int signExtend(int value, int bits)
{
    const uint32_t mask = (1u << bits) - 1u;
    const uint32_t v = static_cast<uint32_t>(value) & mask;
    const uint32_t sign = 1u << (bits - 1);
    return static_cast<int>(static_cast<int64_t>(v ^ sign) - static_cast<int64_t>(sign));
}

// The text without one leading and one trailing single quote.
QString unquoted(const QString &text)
{
    QString s = text;
    if (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    return s;
}

// Removes "0x" behind an optional sign.
QString withoutHexPrefix(const QString &text)
{
    const int start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (text.midRef(start, 2) == QLatin1String("0x"))
        return text.left(start) + text.mid(start + 2);
    return text;
}

bool readPrefixed(const QString &text, int *value)
{
    bool ok = false;
    int v = text.toInt(&ok, 0);
    if (!ok)
        v = static_cast<int>(text.toUInt(&ok, 0));
    if (ok)
        *value = v;
    return ok;
}

bool readHex(const QString &text, int *value)
{
    const QString t = withoutHexPrefix(text);
    bool ok = false;
    int v = t.toInt(&ok, 16);
    if (!ok)
        v = static_cast<int>(t.toUInt(&ok, 16));
    if (ok)
        *value = v;
    return ok;
}

bool readPair(const QString &text, int *value)
{
    static const QRegularExpression pair(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s*([0-9]+);([0-9]+)\\s*")));
    const QRegularExpressionMatch m = pair.match(text);
    if (!m.hasMatch())
        return false;
    bool ok1 = false, ok2 = false;
    const uint a = m.captured(1).toUInt(&ok1, 10);
    const uint b = m.captured(2).toUInt(&ok2, 10);
    if (ok1 && ok2 && a <= 65535 && b <= 65535)
        *value = static_cast<int>(a * 65536u + b);
    else
        *value = 0;
    return true;
}

}  // namespace

QZAQValidator::QZAQValidator(QObject *parent, int type, int mode, int length)
    : QValidator(parent), m_type(type), m_mode(mode), m_length(length ? length : defaultLength(type))
{
}

QZAQValidator::~QZAQValidator() = default;

int QZAQValidator::defaultLength(int type)
{
    switch (type) {
    case 4:
        return 1;
    case 7:
        return 2;
    case 14:
        return 4;
    default:
        return 0;
    }
}

void QZAQValidator::setType(int type)
{
    if (type != m_type) {
        m_type = type;
        m_changed = true;
    }
}

void QZAQValidator::setMode(int mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        m_changed = true;
    }
}

void QZAQValidator::setLength(int length)
{
    if (length != m_length) {
        m_length = length;
        m_changed = true;
    }
}

void QZAQValidator::setChanged(bool changed)
{
    m_changed = changed;
}

int QZAQValidator::effectiveLength() const
{
    const int d = defaultLength(m_type);
    return d ? d : m_length;
}

bool QZAQValidator::isTextType() const
{
    return m_type == 2 || m_type == 4 || m_type == 7 || m_type == 14;
}

bool QZAQValidator::isCharCodeType() const
{
    return m_type == 4 || m_type == 7 || m_type == 14;
}

bool QZAQValidator::isSignedType() const
{
    switch (m_type) {
    case 3: case 4: case 6: case 7: case 8: case 9: case 13: case 14: case 15:
        return true;
    default:
        return false;
    }
}

void QZAQValidator::valueRange(int *min, int *max) const
{
    int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    switch (m_type) {
    case 3: case 4:
        lo = -128, hi = 127;
        break;
    case 5:
        lo = 0, hi = 255;
        break;
    case 6: case 7: case 8: case 9:
        lo = -32768, hi = 32767;
        break;
    case 10: case 11:
        lo = 0, hi = 65535;
        break;
    case 12:
        lo = 0, hi = 16777215;
        break;
    case 16:
        lo = static_cast<int>(2082844800u), hi = static_cast<int>(4294967294u);
        break;
    case 17:
        lo = 0, hi = static_cast<int>(4294967295u);
        break;
    default:
        break;
    }
    if (min)
        *min = lo;
    if (max)
        *max = hi;
}

bool QZAQValidator::isHexDisplay() const
{
    if (numberDisplay != 0)
        return (numberDisplay & 2) != 0;
    return (m_mode & 2) != 0;
}

bool QZAQValidator::isPairDisplay() const
{
    return numberDisplay == 0 && (m_mode & 4) != 0;
}

bool QZAQValidator::isSpecialValue(int value) const
{
    return ((m_mode & 0x08) && value == 0) || ((m_mode & 0x10) && value == -1) ||
           ((m_mode & 0x20) && value == std::numeric_limits<int>::max());
}

int QZAQValidator::specialValue() const
{
    if (m_mode & 0x08)
        return 0;
    if (m_mode & 0x10)
        return -1;
    return std::numeric_limits<int>::max();
}

bool QZAQValidator::isSpecialText(const QString &text) const
{
    if (!(m_mode & 0x38))
        return false;
    return QString::fromLatin1(specialText).contains(text);
}

bool QZAQValidator::acceptsValue(int value) const
{
    if (isSpecialValue(value))
        return true;
    int lo = 0, hi = 0;
    valueRange(&lo, &hi);
    if (isSignedType() || m_type == 1 || m_type == 2 || m_type == 18 || m_type == 19 ||
        m_type < 1 || m_type > 19)
        return value >= lo && value <= hi;
    const uint32_t v = static_cast<uint32_t>(value);
    return v >= static_cast<uint32_t>(lo) && v <= static_cast<uint32_t>(hi);
}

bool QZAQValidator::acceptsReal(double value) const
{
    if (!isReal() || !std::isfinite(value))
        return false;
    if (m_type == 18) {
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        return std::isfinite(static_cast<float>(value));
    }
    return true;
}

bool QZAQValidator::acceptsChars(const char *bytes) const
{
    const size_t n = bytes ? std::strlen(bytes) : 0;
    return n <= static_cast<size_t>(qMax(0, effectiveLength()));
}

// ---- Formatting -----------------------------------------------------------

QString QZAQValidator::intToString(int value) const
{
    if (isSpecialValue(value))
        return QString::fromLatin1(specialText);
    const uint32_t u = static_cast<uint32_t>(value);
    if (isHexDisplay()) {
        int digits = 8;
        uint32_t bits = u;
        if (m_type >= 3 && m_type <= 5)
            digits = 2, bits = u & 0xffu;
        else if (m_type >= 6 && m_type <= 11)
            digits = 4, bits = u & 0xffffu;
        else if (m_type == 12)
            digits = 6, bits = u & 0xffffffu;
        return QLatin1String(hexPrefix) + QString::number(bits, 16).rightJustified(digits, QLatin1Char('0'));
    }
    if (isPairDisplay())
        return QStringLiteral("%1;%2").arg(u >> 16).arg(u & 0xffffu);
    switch (m_type) {
    case 3:
        return QString::number(signExtend(value, 8));
    case 5:
        return QString::number(u & 0xffu);
    case 4: {
        const QChar c(static_cast<ushort>(u & 0xffu));
        if (c.isPrint())
            return QStringLiteral("'%1'").arg(c);
        return QString::number(signExtend(value, 8));
    }
    case 6: case 8:
        return QString::number(signExtend(value, 16));
    case 10: case 11:
        return QString::number(u & 0xffffu);
    case 7: {
        const QChar hi(static_cast<ushort>((u >> 8) & 0xffu)), lo(static_cast<ushort>(u & 0xffu));
        if (hi.isPrint() && lo.isPrint()) {
            char buf[3];
            SfntTag2ToString(static_cast<uint16_t>(u & 0xffffu), buf);
            return QStringLiteral("'%1'").arg(QString::fromLatin1(buf, 2));
        }
        return QString::number(signExtend(value, 16));
    }
    case 9:
        return QString::number(signExtend(value, 16) / 16384.0, 'f', 4);
    case 12:
        return QString::number(u & 0xffffffu);
    case 14: {
        bool printable = true;
        for (int shift = 0; shift < 32; shift += 8)
            printable = printable && QChar(static_cast<ushort>((u >> shift) & 0xffu)).isPrint();
        if (printable) {
            char buf[5];
            SfntTagToString(u, buf);
            return QStringLiteral("'%1'").arg(QString::fromLatin1(buf, 4));
        }
        return QString::number(value);
    }
    case 15:
        return QString::number(value / 65536.0, 'f', 3);
    case 16: {
        const QDateTime dt = QDateTime::fromSecsSinceEpoch(QZAQ::macToUnixTime(u), Qt::LocalTime);
        return QLocale::c().toString(dt, QLatin1String(kDateFormat));
    }
    case 17:
        return QString::number(u);
    case 18: case 19:
        return doubleToString(value);
    default:
        return QString::number(value);
    }
}

QString QZAQValidator::doubleToString(double value) const
{
    char format = 'f';
    int precision = 0;
    if (!isReal() || m_length == 999) {
        format = 'f', precision = 0;
    } else if (m_length <= 0) {
        format = 'g', precision = m_type == 18 ? 6 : 10;
    } else if (m_length <= 100) {
        format = 'f', precision = m_length;
    } else {
        format = 'g', precision = m_length - 100;
    }
    QString text = QString::number(value, format, precision);
    if (text.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        if (text.toDouble(&ok) == 0.0 && ok)
            text.remove(0, 1);
    }
    return text;
}

int QZAQValidator::codeOfBytes(const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        return 0;
    if (m_type == 4)
        return static_cast<signed char>(bytes.at(0));
    if (m_type == 7)
        return static_cast<int16_t>(SfntStringToTag2(bytes.constData()));
    return static_cast<int>(SfntStringToTag(bytes.constData()));
}

QString QZAQValidator::charsToString(const char *bytes) const
{
    if (isNumber(QString()))
        return intToString(codeOfBytes(QByteArray(bytes ? bytes : "")));
    const int n = qMax(0, effectiveLength());
    const QString text = QString::fromUtf8(bytes ? bytes : "");
    return QLatin1Char('\'') + text.leftJustified(n, QLatin1Char(' '), true) + QLatin1Char('\'');
}

// ---- Reading --------------------------------------------------------------

QByteArray QZAQValidator::toBytes(const QString &text)
{
    return unquoted(text).toLatin1();
}

bool QZAQValidator::isNumber(const QString &text) const
{
    switch (m_type) {
    case 1: case 2: case 18: case 19:
        return false;
    case 4: case 7: case 14: case 16: {
        if (text.isEmpty())
            return isHexDisplay();
        int v = 0;
        return readPrefixed(text, &v) || readHex(text, &v) || readPair(text, &v) ||
               isSpecialText(text);
    }
    default:
        return true;
    }
}

bool QZAQValidator::readInteger(const QString &text, int *value) const
{
    bool read = false;
    int v = 0;
    bool ok = false;
    // a. Decimal, signed, else unsigned; the fixed types take the number as
    //    their real value.
    v = text.toInt(&ok, 10);
    if (!ok)
        v = static_cast<int>(text.toUInt(&ok, 10));
    if (ok) {
        if (m_type == 15)
            v = SfntDoubleToFixed(text.toDouble());
        else if (m_type == 9)
            v = signExtend(SfntDoubleToF2Dot14(text.toDouble()), 16);
        read = true;
    }
    // b. Hexadecimal, the raw value.
    if (!read)
        read = readHex(text, &v);
    // c. A real number.
    if (!read) {
        const double x = text.toDouble(&ok);
        if (ok && std::isfinite(x)) {
            if (m_type == 15) {
                v = SfntDoubleToFixed(x);
                read = true;
            } else if (m_type == 9) {
                v = signExtend(SfntDoubleToF2Dot14(x), 16);
                read = true;
            } else {
                const double r = std::floor(x + 0.5);
                if (r >= -2147483648.0 && r <= 4294967295.0) {
                    v = r < 0 ? static_cast<int>(static_cast<int64_t>(r))
                              : static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(r)));
                    read = true;
                }
            }
        }
    }
    // d. A pair of 16-bit halves.
    if (!read)
        read = readPair(text, &v);
    if (read) {
        if (isSignedType()) {
            const int size = QZAQ::validatorTypeSize(m_type);
            const uint32_t u = static_cast<uint32_t>(v);
            if (size == 1 && u <= 255)
                v = signExtend(v, 8);
            else if (size == 2 && u <= 65535)
                v = signExtend(v, 16);
        } else if (text.contains(QLatin1Char('-'))) {
            read = false;
        }
        if (read) {
            *value = v;
            return true;
        }
    }
    // e. The special text.
    if (isSpecialText(text)) {
        *value = specialValue();
        return true;
    }
    return false;
}

int QZAQValidator::toInt(const QString &text, bool *ok) const
{
    int value = 0;
    bool read = false;
    if (isNumber(text)) {
        read = readInteger(text, &value);
    } else if (isCharCodeType()) {
        value = codeOfBytes(toBytes(text));
        read = true;
    } else if (isDateType()) {
        read = readDate(text, &value);
    }
    if (!read)
        value = 0;
    if (ok)
        *ok = read;
    return value;
}

double QZAQValidator::toDouble(const QString &text, bool *ok) const
{
    bool read = false;
    double value = 0.0;
    if (isReal())
        value = text.toDouble(&read);
    if (!read)
        value = 0.0;
    if (ok)
        *ok = read;
    return value;
}

// ---- Line-edit protocol ---------------------------------------------------

QValidator::State QZAQValidator::validate(QString &text, int &) const
{
    if (isNumber(text)) {
        int v = 0;
        if (readInteger(text, &v))
            return acceptsValue(v) ? Acceptable : Intermediate;
        static const QRegularExpression signedPartial(QRegularExpression::anchoredPattern(
            QStringLiteral("([+\\-]?[0-9]*\\.?[0-9]*)|([+\\-]?0x[0-9a-fA-F]*)|([0-9]*;[0-9]*)")));
        static const QRegularExpression unsignedPartial(QRegularExpression::anchoredPattern(
            QStringLiteral("(\\+?[0-9]*\\.?[0-9]*)|(\\+?0x[0-9a-fA-F]*)|([0-9]*;[0-9]*)")));
        const QRegularExpression &partial = isSignedType() ? signedPartial : unsignedPartial;
        if (partial.match(text).hasMatch() || isSpecialText(text))
            return Intermediate;
        return Invalid;
    }
    if (isReal()) {
        bool ok = false;
        const double x = text.toDouble(&ok);
        if (ok)
            return acceptsReal(x) ? Acceptable : Intermediate;
        static const QRegularExpression partial(QRegularExpression::anchoredPattern(
            QStringLiteral("[+\\-]?[0-9]*\\.?[0-9]*[eE]?[+\\-]?[0-9]*")));
        return partial.match(text).hasMatch() ? Intermediate : Invalid;
    }
    if (isTextType())
        return toBytes(text).size() <= effectiveLength() ? Acceptable : Intermediate;
    if (isDateType()) {
        int v = 0;
        return readDate(text, &v) ? Acceptable : Intermediate;
    }
    return Acceptable;
}

bool parseFixedValue(float &out, const QString &text)
{
    const QZAQValidator fixed(nullptr, 15, 1);
    bool ok = false;
    const int value = fixed.toInt(text, &ok);
    if (ok)
        out = static_cast<float>(value / 65536.0);
    return ok;
}
