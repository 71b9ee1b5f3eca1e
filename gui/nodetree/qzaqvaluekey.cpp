#include "gui/nodetree/qzaqvaluekey.h"

#include <cstdint>

#include "gui/nodetree/qzaqffvalue.h"

QZAQValueKey::QZAQValueKey(QZAQffValue *value)
{
    assign(value);
}

void QZAQValueKey::assign(QZAQffValue *value)
{
    const int type = value ? value->valueType() : 0;
    switch (type) {
    case 1:
    case 2:
    case 4:
    case 7:
    case 14:
        m_kind = 1;
        m_text = value->text();
        break;
    case 5:
    case 10:
    case 11:
    case 12:
    case 16:
    case 17:
        m_kind = 19;
        m_number = static_cast<double>(static_cast<uint32_t>(value->toInt()));
        break;
    case 18:
    case 19:
        m_kind = 19;
        m_number = value->toDouble();
        break;
    case 3:
    case 6:
    case 8:
    case 9:
    case 13:
    case 15:
        m_kind = 19;
        m_number = static_cast<double>(value->toInt());
        break;
    default:
        m_kind = 0;
        m_number = 0.0;
        break;
    }
}

bool QZAQValueKey::operator==(const QZAQValueKey &other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind == 1)
        return m_text == other.m_text;
    if (m_kind == 19)
        return m_number == other.m_number;
    return true;
}

bool QZAQValueKey::operator<(const QZAQValueKey &other) const
{
    // Kind order: none (0), number (19), text (1).
    auto rank = [](int kind) { return kind == 0 ? 0 : kind == 19 ? 1 : 2; };
    const int a = rank(m_kind), b = rank(other.m_kind);
    if (a != b)
        return a < b;
    if (m_kind == 1)
        return m_text < other.m_text;
    if (m_kind == 19)
        return m_number < other.m_number;
    return false;
}
