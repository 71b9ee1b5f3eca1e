#pragma once
// A leaf of the font-file tree: one field of a table, header or list item.
// It holds its value in one form (integer types the integer, the floating
// types the double, text types the text and its bytes) together with a
// validator that knows the field's type, range, text form and length (see
// QZAQValidator for the type codes).
//
// The plain setters are for loading data; a value that does not fit its type
// is refused with a message that begins with "[ERROR] Node " and names the
// node path, and an old value that is itself in range survives. The change
// setters (changeText, changeInt, changeDouble) are for editors: they also
// report the change up to the file when the display text changed.

#include <QByteArray>
#include <QString>

#include "gui/nodetree/qzaqffnode.h"

class QZAQValidator;

class QZAQffValue : public QZAQffNode {
    Q_OBJECT
public:
    // Text value: type 1.
    QZAQffValue(QZAQffNode *parent, const QString &text, const char *name, unsigned rights);
    // Floating value: type 18 or 19.
    QZAQffValue(QZAQffNode *parent, int type, double value, const char *name, unsigned rights);
    // Integer value; hex chooses hexadecimal display.
    QZAQffValue(QZAQffNode *parent, int type, int value, bool hex, const char *name,
                unsigned rights);
    // Fixed-length string: type 2 with the given length.
    QZAQffValue(QZAQffNode *parent, int length, const char *bytes, const char *name,
                unsigned rights);
    ~QZAQffValue() override;

    // The display text, formatted again first when the type, the display
    // mode or the length changed (or the global display mode did).
    QString text();
    const QByteArray &rawText() const { return m_raw; }
    int toInt() const { return m_int; }
    double toDouble() const { return m_double; }
    int valueType() const;
    bool isHexDisplay() const;
    int maxLength() const;
    QZAQValidator *validator() const { return m_validator; }

    // Setting without notification.
    void setText(const QString &text);
    void setInt(int value);
    void setDouble(double value);
    void setFixedString(const char *bytes, int length);
    void setValueType(int type);
    void setHexDisplay(bool hex);
    void setMaxLength(int length);

    // Setting with notification: markChanged with the node path when the
    // display text changed.
    void changeText(const QString &text);
    void changeInt(int value);
    void changeDouble(double value);

    void dumpXml(QTextStream &stream, unsigned maxItems, const char *attributeName,
                 const char *attributeValue) override;

private:
    QZAQffValue(QZAQffNode *parent, const char *name, unsigned rights, int type, int mode,
                int length);
    bool acceptsInt(int value) const;
    bool acceptsDouble(double value) const;
    void storeInt(int value);
    void storeDouble(double value);
    void reportRange(int value) const;
    void setRawFromText();
    void clearFlags();

    QZAQValidator *m_validator;
    QString m_text;
    QByteArray m_raw;
    int m_int = 0;
    double m_double = 0.0;
};
