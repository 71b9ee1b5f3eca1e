#include "gui/nodetree/qzaqffvalue.h"

#include <cstring>

#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/qzaqvalidator.h"

QZAQffValue::QZAQffValue(QZAQffNode *parent, const char *name, unsigned rights, int type, int mode,
                         int length)
    : QZAQffNode(parent, name, rights), m_validator(new QZAQValidator(nullptr, type, mode, length))
{
}

QZAQffValue::QZAQffValue(QZAQffNode *parent, const QString &text, const char *name,
                         unsigned rights)
    : QZAQffValue(parent, name, rights, 1, 1, 0)
{
    setText(text);
}

QZAQffValue::QZAQffValue(QZAQffNode *parent, int type, double value, const char *name,
                         unsigned rights)
    : QZAQffValue(parent, name, rights, type, 1, 0)
{
    setDouble(value);
}

QZAQffValue::QZAQffValue(QZAQffNode *parent, int type, int value, bool hex, const char *name,
                         unsigned rights)
    : QZAQffValue(parent, name, rights, type, hex ? 2 : 1, 0)
{
    setInt(value);
}

QZAQffValue::QZAQffValue(QZAQffNode *parent, int length, const char *bytes, const char *name,
                         unsigned rights)
    : QZAQffValue(parent, name, rights, 2, 1, length)
{
    setFixedString(bytes, length);
}

QZAQffValue::~QZAQffValue()
{
    delete m_validator;
}

int QZAQffValue::valueType() const
{
    return m_validator->type();
}

bool QZAQffValue::isHexDisplay() const
{
    return m_validator->mode() == 2;
}

int QZAQffValue::maxLength() const
{
    return m_validator->length();
}

QString QZAQffValue::text()
{
    if (m_validator->isChanged()) {
        switch (m_validator->type()) {
        case 1:
            m_validator->setChanged(false);
            break;
        case 2: {
            const QByteArray raw = m_raw;
            setFixedString(raw.constData(), raw.size());
            break;
        }
        case 18:
        case 19:
            setDouble(m_double);
            break;
        default:
            setInt(m_int);
            break;
        }
    }
    return m_text;
}

void QZAQffValue::setValueType(int type)
{
    m_validator->setType(type);
}

void QZAQffValue::setHexDisplay(bool hex)
{
    m_validator->setMode(hex ? 2 : 1);
}

void QZAQffValue::setMaxLength(int length)
{
    m_validator->setLength(length);
}

// ---- Setting ----------------------------------------------------------------

bool QZAQffValue::acceptsInt(int value) const
{
    const int type = m_validator->type();
    if (type == 1 || type == 2 || type == 18 || type == 19)
        return false;
    return m_validator->acceptsValue(value);
}

bool QZAQffValue::acceptsDouble(double value) const
{
    return m_validator->acceptsReal(value);
}

void QZAQffValue::clearFlags()
{
    m_validator->setChanged(false);
    setChangedFlag(false);
}

void QZAQffValue::setRawFromText()
{
    m_raw = QZAQValidator::toBytes(m_text);
}

void QZAQffValue::storeInt(int value)
{
    m_int = value;
    m_text = m_validator->intToString(value);
    m_double = m_validator->toDouble(m_text, nullptr);
    setRawFromText();
    clearFlags();
}

void QZAQffValue::storeDouble(double value)
{
    m_double = value;
    m_text = m_validator->doubleToString(value);
    m_int = m_validator->toInt(m_text, nullptr);
    setRawFromText();
    clearFlags();
}

void QZAQffValue::reportRange(int value) const
{
    int lo = 0, hi = 0;
    m_validator->valueRange(&lo, &hi);
    const QString path = QString::fromUtf8(nodePath());
    QString message;
    if (m_validator->isSignedType() && !m_validator->isHexDisplay()) {
        message = tr("[ERROR] Node \"%1\" value %2 out of range (%3 - %4).")
                      .arg(path, QString::number(value), QString::number(lo), QString::number(hi));
    } else if (m_validator->isHexDisplay()) {
        message = tr("[ERROR] Node \"%1\" value %2%3 out of range (%4 - %5).")
                      .arg(path, QLatin1String(QZAQValidator::hexPrefix),
                           QString::number(static_cast<uint>(value), 16),
                           m_validator->intToString(lo), m_validator->intToString(hi));
    } else {
        message = tr("[ERROR] Node \"%1\" value %2 out of range (%3 - %4).")
                      .arg(path, QString::number(static_cast<uint>(value)),
                           QString::number(static_cast<uint>(lo)),
                           QString::number(static_cast<uint>(hi)));
    }
    QZAQMessageSink::message(message, true);
}

void QZAQffValue::setInt(int value)
{
    if (acceptsInt(value)) {
        storeInt(value);
        return;
    }
    reportRange(value);
    const int type = m_validator->type();
    if (type == 1 || type == 2 || type == 18 || type == 19)
        return;  // no integer fits a text or a real: nothing changes
    if (acceptsInt(m_int))
        return;
    int lo = 0;
    m_validator->valueRange(&lo, nullptr);
    storeInt(lo);
}

void QZAQffValue::setDouble(double value)
{
    if (acceptsDouble(value)) {
        storeDouble(value);
        return;
    }
    QZAQMessageSink::message(tr("[ERROR] Node \"%1\" floating point value %2 out of range.")
                                 .arg(QString::fromUtf8(nodePath()), QString::number(value, 'g')),
                             true);
    if (!m_validator->isReal())
        return;  // no real fits another type: nothing changes
    if (acceptsDouble(m_double))
        return;
    storeDouble(0.0);
}

void QZAQffValue::setFixedString(const char *bytes, int length)
{
    if (length < 0)
        length = 0;
    m_raw = bytes ? QByteArray(bytes, length) : QByteArray(length, '\0');
    // QByteArray keeps a terminating zero: constData() ends at the first zero byte.
    m_text = m_validator->charsToString(m_raw.constData());
    m_int = m_validator->toInt(m_text, nullptr);
    m_double = m_validator->toDouble(m_text, nullptr);
    clearFlags();
}

void QZAQffValue::setText(const QString &text)
{
    const int type = m_validator->type();
    // The path is formed only for a message: loading sets values often.
    auto path = [this] { return QString::fromUtf8(nodePath()); };
    bool ok = false;
    switch (type) {
    case 18:
    case 19: {
        const double x = m_validator->toDouble(text, &ok);
        if (ok)
            setDouble(x);
        else
            QZAQMessageSink::message(
                tr("[ERROR] Node \"%1\" invalid floating point number format \"%2\".").arg(path(), text),
                true);
        return;
    }
    case 16: {
        const int v = m_validator->toInt(text, &ok);
        if (ok)
            setInt(v);
        else
            QZAQMessageSink::message(
                tr("[ERROR] Node \"%1\" invalid date/time string \"%2\".").arg(path(), text), true);
        return;
    }
    case 1:
        m_text = text;
        setRawFromText();
        m_int = m_validator->toInt(text, nullptr);
        m_double = m_validator->toDouble(text, nullptr);
        clearFlags();
        return;
    case 2: {
        const QByteArray bytes = QZAQValidator::toBytes(text);
        const int length = static_cast<int>(std::strlen(bytes.constData()));
        if (length <= m_validator->length())
            setFixedString(bytes.constData(), bytes.size());
        else
            QZAQMessageSink::message(
                tr("[ERROR] Node \"%1\" string \"%2\" has more than %3 characters.")
                    .arg(path(), text, QString::number(m_validator->length())),
                true);
        return;
    }
    default: {
        const int v = m_validator->toInt(text, &ok);
        if (ok)
            setInt(v);
        else
            QZAQMessageSink::message(
                tr("[ERROR] Node \"%1\" invalid integer number format \"%2\".").arg(path(), text),
                true);
        return;
    }
    }
}

void QZAQffValue::changeText(const QString &text)
{
    const QString before = this->text();
    setText(text);
    if (this->text() != before)
        markChanged(QByteArray(nodePath()).constData());
}

void QZAQffValue::changeInt(int value)
{
    const QString before = text();
    setInt(value);
    if (text() != before)
        markChanged(QByteArray(nodePath()).constData());
}

void QZAQffValue::changeDouble(double value)
{
    const QString before = text();
    setDouble(value);
    if (text() != before)
        markChanged(QByteArray(nodePath()).constData());
}
