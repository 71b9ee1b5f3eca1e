#include "gui/glyph/qzaqshortcuttable.h"

#include <QStringList>

namespace {

// A default key sequence: a text in the native form, a standard key (the
// platform's first binding), or a key code.
struct DefaultKey {
    const char *text;
    QKeySequence::StandardKey standard;
    int code;
};

DefaultKey key(const char *text)
{
    return {text, QKeySequence::UnknownKey, 0};
}

DefaultKey key(QKeySequence::StandardKey standard)
{
    return {nullptr, standard, 0};
}

DefaultKey keyCode(int code)
{
    return {nullptr, QKeySequence::UnknownKey, code};
}

struct DefaultEntry {
    int id;
    DefaultKey keys[2];
    int count;
};

QKeySequence makeKey(const DefaultKey &k)
{
    if (k.text)
        return QKeySequence(QString::fromLatin1(k.text), QKeySequence::NativeText);
    if (k.standard != QKeySequence::UnknownKey)
        return QKeySequence(k.standard);
    return QKeySequence(k.code);
}


const DefaultEntry defaults[] = {
    {1, {key("Ctrl+Alt+Z")}, 1},
    {2, {key(QKeySequence::Undo)}, 1},
    {3, {key(QKeySequence::Redo)}, 1},
    {4, {key("Backspace"), key("Del")}, 2},
    {5, {key(QKeySequence::Cut)}, 1},
    {6, {key(QKeySequence::Copy)}, 1},
    {7, {key(QKeySequence::Paste)}, 1},
    {8, {key("Ctrl+Shift+V")}, 1},
    {9, {key("Ctrl+G")}, 1},
    {10, {key("Ctrl+Left")}, 1},
    {11, {key("Ctrl+Right")}, 1},
    {12, {key("Ctrl+Up")}, 1},
    {13, {key("Ctrl+Down")}, 1},
    {14, {key(QKeySequence::SelectAll)}, 1},
    {15, {key("U")}, 1},
    {16, {key("D")}, 1},
    {17, {key("F5"), key("Ctrl+R")}, 2},
    {18, {key("Ctrl+Shift+Alt+O")}, 1},
    {19, {key("Ctrl+Shift+Alt+S")}, 1},
    {20, {key(QKeySequence::Print)}, 1},
    {21, {keyCode(Qt::CTRL + Qt::Key_Comma)}, 1},
    {22, {key("Ctrl+L")}, 1},
    {23, {key("Ctrl+Alt+V")}, 1},
    {24, {key(QKeySequence::Quit)}, 1},
    {25, {key(QKeySequence::New)}, 1},
    {26, {key(QKeySequence::Open)}, 1},
    {27, {key("Ctrl+E")}, 1},
    {28, {key("Ctrl+Shift+E")}, 1},
    {29, {key(QKeySequence::Save)}, 1},
    {30, {key("Ctrl+Shift+S")}, 1},
    {31, {key("Ctrl+Alt+S")}, 1},
    {32, {key("0,d")}, 1},
    {33, {key("0,x")}, 1},
    {34, {key("0,c")}, 1},
    {35, {key("0,0")}, 1},
    {36, {key("Ctrl+T")}, 1},
    {37, {key("1")}, 1},
    {38, {key("2")}, 1},
    {39, {key("3")}, 1},
    {40, {key("4")}, 1},
    {41, {key(QKeySequence::New)}, 1},
    {42, {key("Ctrl+Shift+C")}, 1},
    {43, {key("/")}, 1},
    {44, {key("Ctrl+U"), key(QKeySequence::ZoomIn)}, 2},
    {45, {key("Ctrl+ ")}, 1},
    {46, {key("="), key("Enter")}, 2},
    {47, {key("S")}, 1},
    {48, {key("Shift+S")}, 1},
    {49, {key("R")}, 1},
    {50, {key("A")}, 1},
    {51, {key(QKeySequence::Italic)}, 1},
    {52, {key("F")}, 1},
    {53, {key("H,L")}, 1},
    {54, {key("C,N")}, 1},
    {55, {key("T,D")}, 1},
    {56, {key("X,D")}, 1},
    {57, {key("I,D")}, 1},
    {58, {key("$")}, 1},
    {59, {key("O")}, 1},
    {60, {key(QKeySequence::Bold)}, 1},
    {61, {key(".")}, 1},
    {62, {key(":")}, 1},
    {63, {key("M")}, 1},
    {64, {key("%")}, 1},
    {65, {key("!")}, 1},
    {66, {key("?")}, 1},
    {67, {key("K")}, 1},
    {68, {key("Q")}, 1},
    {69, {key("^")}, 1},
    {70, {key("<")}, 1},
    {71, {key(">")}, 1},
    {72, {key("#")}, 1},
    {73, {key("|")}, 1},
    {74, {key("G")}, 1},
    {75, {key("B")}, 1},
    {76, {key("C,H")}, 1},
    {77, {key("C,R")}, 1},
    {78, {key("T,R")}, 1},
    {79, {key("X,U")}, 1},
    {80, {key("X,L")}, 1},
    {81, {key(",,I")}, 1},
    {82, {key(",,O")}, 1},
    {83, {key(",,P")}, 1},
    {84, {key(",,N")}, 1},
    {85, {key(",,M")}, 1},
    {86, {key(",,0")}, 1},
    {87, {key(",,1")}, 1},
    {88, {key(",,2")}, 1},
    {89, {key(",,3")}, 1},
    {90, {key(",,S")}, 1},
    {91, {key(",,L")}, 1},
    {92, {key(",,H")}, 1},
    {93, {key(",,V")}, 1},
    {94, {key(",,D")}, 1},
    {95, {key(",,C")}, 1},
    {96, {key(",,9")}, 1},
    {97, {key(",,X")}, 1},
    {98, {key(",,Y")}, 1},
    {99, {key(",,E")}, 1},
    {100, {key(",,G")}, 1},
    {101, {key(",,Z")}, 1},
    {102, {key(",,T")}, 1},
    {103, {key(",,U")}, 1},
    {104, {key(",,B")}, 1},
    {105, {key(",,F")}, 1},
    {106, {key("+")}, 1},
    {107, {key("Ctrl+W")}, 1},
};

static_assert(sizeof(defaults) / sizeof(defaults[0]) == 107, "one default entry per shortcut id");

} // namespace

QZAQShortcutTable::QZAQShortcutTable()
{
    setDefaults();
}

QZAQShortcutTable::~QZAQShortcutTable() = default;
QZAQShortcutTable::QZAQShortcutTable(const QZAQShortcutTable &other) = default;
QZAQShortcutTable &QZAQShortcutTable::operator=(const QZAQShortcutTable &other) = default;

void QZAQShortcutTable::setDefaults()
{
    for (const DefaultEntry &e : defaults) {
        for (int i = 0; i < e.count; ++i)
            m_entries[e.id].append(makeKey(e.keys[i]));
    }
}

void QZAQShortcutTable::setShortcuts(int id, const QList<QKeySequence> &keys)
{
    if (id >= 0 && id < entryCount)
        m_entries[id] = keys;
}

const QList<QKeySequence> &QZAQShortcutTable::shortcut(int id) const
{
    return m_entries[id >= 0 && id < entryCount ? id : 0];
}

QString QZAQShortcutTable::toText(const QList<QKeySequence> &keys, bool native)
{
    QString text;
    for (int i = 0; i < keys.size(); ++i) {
        const QString one =
            keys.at(i).toString(native ? QKeySequence::NativeText : QKeySequence::PortableText);
        if (one.isEmpty())
            continue;
        if (i > 0)
            text += QLatin1String("; ");
        text += one;
    }
    return text;
}

QList<QKeySequence> QZAQShortcutTable::fromText(const QString &text)
{
    QList<QKeySequence> keys;
    for (const QString &part : text.split(QStringLiteral("; "))) {
        if (!part.isEmpty())
            keys.append(QKeySequence(part, QKeySequence::NativeText));
    }
    return keys;
}
