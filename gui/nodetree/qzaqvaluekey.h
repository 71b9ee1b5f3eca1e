#pragma once
// A snapshot of the value of one value node in a form that compares and
// orders: kind 0 (no value), 1 (a text: the text types and the character
// codes, compared as texts) or 19 (a number: every other type, compared by
// value). Keys of different kinds are never equal; kind 0 sorts before the
// numbers, the numbers before the texts. The difference tool pairs list items
// across files by tuples of these keys and compares cells with them.

#include <QString>

class QZAQffValue;

class QZAQValueKey {
public:
    QZAQValueKey() = default;
    QZAQValueKey(const QZAQValueKey &other) = default;
    explicit QZAQValueKey(QZAQffValue *value);
    QZAQValueKey &operator=(const QZAQValueKey &other) = default;
    ~QZAQValueKey() = default;

    // Takes kind and value of the node value (null: kind 0). A numeric or
    // empty result keeps the text field as it was.
    void assign(QZAQffValue *value);

    int kind() const { return m_kind; }
    const QString &text() const { return m_text; }
    double number() const { return m_number; }

    bool operator==(const QZAQValueKey &other) const;
    bool operator!=(const QZAQValueKey &other) const { return !(*this == other); }
    bool operator<(const QZAQValueKey &other) const;

private:
    int m_kind = 0;
    QString m_text;
    double m_number = 0.0;
};
