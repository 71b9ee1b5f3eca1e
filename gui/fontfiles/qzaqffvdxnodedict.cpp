// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/fontfiles/qzaqffvdxnodedict.h"

#include <QRegularExpression>
#include <QtGlobal>

#include "gui/fontfiles/qzaqffkafont.h"
#include "gui/fontfiles/qzaqffzaqfont.h"
#include "gui/fontfiles/qzaqffzaqfontfields.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqffxnode.h"

namespace {

// Turns nodes and their paths into the texts shown for them. The constructor fills three lookup
// tables with translated texts; after that, paths are reduced to a common form and looked up,
// while item nodes get a summary built from their child values. The path decides which summary
// applies: character, point, contour or instruction word. Whatever matches none of these falls
// back to the base dictionary. The description table is the one table that changes later, as each
// unknown path is added to it.
const char *const kNodePaths[] = {
#include "gui/fontfiles/vdx_node_paths.inc"
};

// The position gives the instruction code, counted from 1: "flex" at index 16 is code 17.
// Inserting or reordering entries would rename the codes after them. The macro only marks the
// texts for translation; tr() in the constructor looks them up.
const char *const kInstructionTypes[26] = {
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "absolute horizontal line"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "absolute vertical line"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative horizontal line (FOGL)"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative horizontal line"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative vertical line"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "horizontal curve extremum"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "vertical curve extremum"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative curve stem (FOGL)"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative horizontal curve stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative vertical curve stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative horizontal point"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "relative vertical point"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "horizontal peak"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "vertical peak"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "serif"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "bar serif"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "flex"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "counter (horizontal)"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "counter (vertical)"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "spot (left/below black)"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "spot (right/above black)"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "slant"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "general curve stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "general horizontal line/curve stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "general vertical line/curve stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "general diagonal line/curve stem"),
};

// Here the position is the parameter kind itself, counted from 0, unlike the table above.
// nodeDetails() relies on kind 1 being the instruction code.
const char *const kParameterKinds[23] = {
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "no instruction"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "instruction code"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "length of instruction block in bytes"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "point index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "reference point index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "extremum index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "peak index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "serif x-anchor index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "serif y-anchor index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "serif start index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "serif end index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "flex start index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "flex end index"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "start index of absolute border of diagonal stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "end index of absolute border of diagonal stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "start index of relative border of diagonal stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "end index of relative border of diagonal stem"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "index of guideline in FOGL"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "index of guideline of serif y-anchor in FOGL"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "index of nominal stem width in FORT"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "index of nominal serif length in FORT"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "index of grid size limit for flex in FORT"),
    QT_TRANSLATE_NOOP("QZAQffVDXNodeDict", "unknown instruction parameter"),
};

// The group does not capture, so in the character pattern the first capture is the item index.
// describePath() spells out the same seven roots in its own pattern, and the two lists have to
// agree.
const QString kRoots = QStringLiteral("(?:ZAQBE|ZAQVX|ZAQQQ|ZAQSC|ZAQIB|ZAQII|ZAQIQ)");

} // namespace

// Each path serves both as key and as source text. tr() returns its source when the catalogue has
// no translation, so such a path is described by itself, and without a warning, because it is in
// the table.
QZAQffVDXNodeDict::QZAQffVDXNodeDict(QObject *parent) : QZAQffNodeDictionary(parent)
{
    // The catalogue decides the texts: each goes through the translation
    // once, when the table is built.
    for (const char *path : kNodePaths)
        m_descriptions.insert(QString::fromLatin1(path), tr(path));
    // Instruction codes start at 1, so the key is one above the array index.
    for (int i = 0; i < 26; ++i)
        m_instructionTypes.insert(i + 1, tr(kInstructionTypes[i]));
    for (int i = 0; i < 23; ++i)
        m_parameterKinds.insert(i, tr(kParameterKinds[i]));
}

QZAQffVDXNodeDict::~QZAQffVDXNodeDict() = default;

QString QZAQffVDXNodeDict::nodeLabel(QZAQffNode *node)
{
    if (!node)
        return QZAQffNodeDictionary::nodeLabel(node);
    QString label = isFile(node) ? tr("Root") : describeNode(node);
    return label.isEmpty() ? QStringLiteral("???") : label;
}

QString QZAQffVDXNodeDict::describePath(const QString &path)
{
    // Several leading slashes are accepted, but a slash must follow the root, so a bare "/ZAQVX"
    // stays as it is. Other roots, such as that of KA files, also keep their names.
    static const QRegularExpression root(QStringLiteral("^/*ZAQ(?:BE|VX|QQ|SC|IB|II|IQ)/"));
    static const QRegularExpression index(QStringLiteral("#[0-9]+"));
    QString normal = path;
    // For example, "//ZAQVX/CharacterList#12/PointList#3" first becomes
    // "/ZAQBE/CharacterList#12/PointList#3" and then "/ZAQBE/CharacterList/PointList". One
    // description thus serves the same node in all seven formats and for every item.
    normal.replace(root, QStringLiteral("/ZAQBE/"));
    normal.remove(index);
    auto it = m_descriptions.constFind(normal);
    if (it != m_descriptions.constEnd())
        return it.value();
    qWarning("MISSING_DESCRIPTION_ENTRY {%s}", normal.toLatin1().constData());
    // The reduced path is the key, so a missing description asked for item 3 and later for item 8
    // warns only the first time.
    m_descriptions.insert(normal, normal);
    return normal;
}

QString QZAQffVDXNodeDict::describeNode(QZAQffNode *node)
{
    return QZAQffNodeDictionary::describeNode(node);
}

QString QZAQffVDXNodeDict::nodeDetails(QZAQffNode *node)
{
    if (!node)
        return QZAQffNodeDictionary::nodeDetails(node);
    const QString path = QString::fromUtf8(node->nodePath());
    // The patterns are anchored at both ends, so they match an item itself and not the fields
    // below it. "/ZAQBE/CharacterList#5" is a character with index 5, while
    // "/ZAQBE/CharacterList#5/PointList#2" is left to the point pattern. KA paths match none of
    // them.
    static const QRegularExpression character(QStringLiteral("^/") + kRoots +
                                              QStringLiteral("/CharacterList#([0-9]+)$"));
    static const QRegularExpression point(QStringLiteral("^/") + kRoots +
                                          QStringLiteral("/CharacterList#[0-9]+/PointList#[0-9]+$"));
    static const QRegularExpression contour(
        QStringLiteral("^/") + kRoots + QStringLiteral("/CharacterList#[0-9]+/ContourHeader#[0-9]+$"));
    static const QRegularExpression word(
        QStringLiteral("^/") + kRoots + QStringLiteral("/CharacterList#[0-9]+/Instructions#[0-9]+$"));
    QString text;
    QRegularExpressionMatch m = character.match(path);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        QZAQffXNode item(node);
        bool ok = false;
        text = tr("character number %1")
                   .arg(item.childHandle(n, "CharacterHeader").intValueAt("ZAQNumber", &ok));
        QZAQffXNode contours = item.childHandle(n, "ContourHeader");
        // Whether a contour list exists separates outline characters from scanned ones: the first
        // kind reports contours, points and instructions, the other scanlines and transitions.
        // Each count is added only if its node has the expected kind.
        if (contours.isList()) {
            text += tr(", %1 contours").arg(contours.itemCount());
            QZAQffXNode points = item.childHandle(n, "PointList");
            if (points.isList())
                text += tr(", %1 points").arg(points.itemCount());
            QZAQffXNode instructions = item.childHandle(n, "Instructions");
            if (instructions.isList())
                text += tr(", %1 instructions").arg(instructions.itemCount());
        } else {
            QZAQffXNode lines = item.childHandle(n, "ScanLineList");
            if (lines.isList())
                text += tr(", %1 scanlines").arg(lines.itemCount());
            QZAQffXNode digs = item.childHandle(n, "CharacterHeader/NumDigs");
            if (digs.isValue())
                text += tr(", %1 transitions").arg(digs.toInt());
        }
    } else if (point.match(path).hasMatch()) {
        bool ok = false;
        switch (node->intValue("K", &ok, 0)) {
        case 12: text = tr("Start Point."); break;
        case 13: text = tr("Corner Point."); break;
        case 14: text = tr("Curve Point."); break;
        case 15: text = tr("Tangent Point."); break;
        default: text = tr("Invalid Point Type."); break;
        }
    } else if (contour.match(path).hasMatch()) {
        bool ok = false;
        const int first = node->intValue("FirstPoint", &ok, 0);
        const int count = node->intValue("NumberOfPoints", &ok, 0);
        const int direction = node->intValue("Direction", &ok, 0);
        // Both ends are inclusive: first point 5 with 4 points gives "Points 5 - 8". A count of 0
        // puts the last point at 4, before the first, and the contour is reported as empty.
        const int last = first + count - 1;
        text = last < first ? tr("Empty Contour, ") : tr("Points %1 - %2, ").arg(first).arg(last);
        if (direction == -1)
            text += tr("clockwise.");
        else if (direction == 1)
            text += tr("counter-clockwise.");
        else
            text += tr("unknown direction.");
    } else if (word.match(path).hasMatch()) {
        auto *list = qobject_cast<QZAQffZAQFontInstructions *>(node);
        // A node of another class gives -1 and so leaves the text empty. Kind 0 is valid and
        // yields "no instruction".
        const int kind = list ? list->currentParameterKind() : -1;
        if (kind >= 0) {
            text = m_parameterKinds.value(kind);
            // Only the code word names its instruction: code 17 adds " 17, flex". Codes outside 1
            // to 26 are not in the map and get the fallback text.
            if (kind == 1) {
                bool ok = false;
                const int code = node->intValue("Instruction", &ok, 0);
                const QString type = m_instructionTypes.value(code, tr("unknown instruction code"));
                text += QStringLiteral(" %1, %2").arg(code).arg(type);
            }
        }
    }
    // An empty text means that no pattern matched or that the word has no known kind; the base
    // class then answers.
    return text.isEmpty() ? QZAQffNodeDictionary::nodeDetails(node) : text;
}

QString QZAQffVDXNodeDict::valueTypeName(QZAQffNode *node)
{
    if (!node)
        return tr("void");
    if (auto *value = qobject_cast<QZAQffValue *>(node)) {
        // Some types share a name, for instance 6 and 8 or 16 and 17, so the name cannot be turned
        // back into a type number. The C type names are left untranslated, while "list", "struct"
        // and the "void" for a null node go through tr().
        switch (value->valueType()) {
        case 1: return QStringLiteral("CHAR");
        case 2: return QStringLiteral("char[%1]").arg(value->maxLength());
        case 3: return QStringLiteral("char");
        case 4: return QStringLiteral("char(1)");
        case 5: return QStringLiteral("unsigned char");
        case 6: case 8: return QStringLiteral("short");
        case 7: return QStringLiteral("char(2)");
        case 9: return QStringLiteral("fixed(2.14)");
        case 10: case 11: return QStringLiteral("unsigned short");
        case 12: return QStringLiteral("uint24");
        case 13: return QStringLiteral("long");
        case 14: return QStringLiteral("char(4)");
        case 15: return QStringLiteral("fixed(16.16)");
        case 16: case 17: return QStringLiteral("unsigned long");
        case 18: return QStringLiteral("float");
        case 19: return QStringLiteral("double");
        default: return QStringLiteral("void");
        }
    }
    return isList(node) ? tr("list") : tr("struct");
}

bool QZAQffVDXNodeDict::handlesPath(const char *path) const
{
    // Only the first three characters count, and exactly one leading slash is expected, whereas
    // describePath() tolerates several. A null path is not handled.
    return path && (qstrncmp(path, "/ZA", 3) == 0 || qstrncmp(path, "/KA", 3) == 0);
}

bool QZAQffVDXNodeDict::handlesNode(QZAQffNode *node) const
{
    // A node is judged by its font file class, not by its path as in handlesPath().
    return QZAQffZAQFont::isZaqFontFile(node) || QZAQffKAFont::isKAFormat(node);
}
