#pragma once
// The value validator: the one place where a value of a font-file field
// becomes its text and a text becomes a value again. It holds no value, only
// the settings of the field:
//
//   type    the value type 1 to 19: 1 text, 2 fixed-length string, 3 and 5
//           8-bit, 4 one-character code, 6 and 8 16-bit, 7 two-character
//           code, 9 2.14 fixed, 10 and 11 16-bit unsigned, 12 24-bit
//           unsigned, 13 32-bit, 14 tag, 15 16.16 fixed, 16 date (seconds
//           since 1904), 17 32-bit unsigned, 18 float, 19 double;
//   mode    0x01 decimal, 0x02 hexadecimal, 0x04 pair display "%1;%2";
//           0x08, 0x10, 0x20 make 0, -1, 2147483647 the special value
//           shown as "none";
//   length  the byte length of a fixed string; the display precision of a
//           real (0 general, 1 to 100 decimals, 999 none, above 100 the
//           general format with length - 100 digits).
//
// Readers report failure through an ok flag only; the messages about bad
// input are written by the users of the validator.

#include <QString>
#include <QValidator>

class QZAQValidator : public QValidator {
    Q_OBJECT
public:
    // Class-wide display mode: 0 each validator's own mode, 1 all integers
    // decimal, 2 all integers hexadecimal. allChanged makes every validator
    // report itself changed (set by the browser when the mode changes).
    static int numberDisplay;
    static bool allChanged;
    static const char *const specialText;  // "none"
    static const char *const hexPrefix;    // "0x"

    // A length of 0 is replaced by the type's default length.
    explicit QZAQValidator(QObject *parent = nullptr, int type = 1, int mode = 1, int length = 0);
    ~QZAQValidator() override;

    static int defaultLength(int type);

    int type() const { return m_type; }
    int mode() const { return m_mode; }
    int length() const { return m_length; }
    int effectiveLength() const;
    bool isChanged() const { return m_changed || allChanged; }

    bool isTextType() const;      // 2, 4, 7, 14
    bool isCharCodeType() const;  // 4, 7, 14
    bool isDateType() const { return m_type == 16; }
    bool isReal() const { return m_type == 18 || m_type == 19; }
    bool isSignedType() const;
    void valueRange(int *min, int *max) const;
    bool isHexDisplay() const;
    bool isPairDisplay() const;

    QString intToString(int value) const;
    QString doubleToString(double value) const;
    QString charsToString(const char *bytes) const;

    int toInt(const QString &text, bool *ok) const;
    double toDouble(const QString &text, bool *ok) const;
    // The text without one leading and one trailing quote, as Latin-1.
    static QByteArray toBytes(const QString &text);
    bool isNumber(const QString &text) const;
    bool isSpecialText(const QString &text) const;
    bool isSpecialValue(int value) const;
    bool acceptsValue(int value) const;
    bool acceptsReal(double value) const;
    bool acceptsChars(const char *bytes) const;

    State validate(QString &text, int &position) const override;

public slots:
    void setType(int type);
    void setMode(int mode);
    void setLength(int length);
    void setChanged(bool changed);
    void setChanged() { setChanged(true); }

private:
    bool readInteger(const QString &text, int *value) const;
    int specialValue() const;
    int codeOfBytes(const QByteArray &bytes) const;

    int m_type;
    int m_mode;
    int m_length;
    bool m_changed = false;
};

// Reads the text as a 16.16 fixed number (a decimal type-15 validator) into
// out as a float; false, with out unchanged, when it does not read.
bool parseFixedValue(float &out, const QString &text);
