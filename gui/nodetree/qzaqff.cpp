// The core headers come before Qt's: Qt defines "slots" as a macro.
#include "fontstore/fontstore.h"

#include "gui/nodetree/qzaqff.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffnodedictionary.h"
#include "gui/nodetree/qzaqffvalue.h"
#include "gui/nodetree/qzaqmessagesink.h"
#include "gui/nodetree/qzaqvalidator.h"

// While this is null, the describing functions below fall back to the node path, the class name or
// a fixed notice.
QZAQffNodeDictionary *QZAQff::nodeDictionary = nullptr;

namespace {

QString trObject(const char *text)
{
    // Looks the text up in the context "QObject", the one that QObject::tr uses.
    return QCoreApplication::translate("QObject", text);
}

// An unsigned decimal number of at most 32 bits at p; -1 (all bits set) when
// there is no digit or the number does not fit.
unsigned readUnsigned(const char *p, const char **end)
{
    uint64_t v = 0;
    const char *q = p;
    bool overflow = false;
    while (*q >= '0' && *q <= '9') {
        // After an overflow v is held at 4294967295, so the next step stays far below the 64-bit
        // limit however many digits follow. The remaining digits are still consumed, so end points
        // past the whole number. The text "4294967295" itself gives the same result as a failure.
        v = v * 10 + static_cast<uint64_t>(*q - '0');
        if (v > 0xFFFFFFFFu)
            overflow = true, v = 0xFFFFFFFFu;
        ++q;
    }
    if (end)
        *end = q;
    if (q == p || overflow)
        return 0xFFFFFFFFu;
    return static_cast<unsigned>(v);
}

// "#%u" as sscanf reads it, without its overflow: leading white space and a
// plus sign are allowed; a minus sign or no digits give -1.
unsigned readHashIndex(const char *p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    if (*p == '+')
        ++p;
    return readUnsigned(p, nullptr);
}

// The length of a path without the index part of its last component.
size_t baseLength(const char *path)
{
    const size_t n = std::strlen(path);
    // Searches from the end and stops at the last slash, so an index on an earlier component is
    // left alone: "a#1/b#23" gives 5, and "a#1/b" gives its full length, also 5.
    for (size_t i = n; i > 0; --i) {
        const char c = path[i - 1];
        if (c == '/')
            break;
        if (c == '#')
            return i - 1;
    }
    return n;
}

}  // namespace

// ---- Node kinds -----------------------------------------------------------

bool QZAQff::isFile(const QObject *node)
{
    // The test by class name needs no declaration of the file class here and also accepts classes
    // derived from it.
    return node && node->inherits("QZAQffFile");
}

bool QZAQff::isList(const QObject *node)
{
    return node && qobject_cast<const QZAQffList *>(node);
}

bool QZAQff::isValue(const QObject *node)
{
    return node && qobject_cast<const QZAQffValue *>(node);
}

bool QZAQff::isRealValue(const QObject *node)
{
    // A node that is no value casts to null, which isRealType answers with false.
    return node && isRealType(qobject_cast<const QZAQffValue *>(node));
}

bool QZAQff::isIntegerValue(const QObject *node)
{
    return node && isIntegerType(qobject_cast<const QZAQffValue *>(node));
}

bool QZAQff::isRealType(const QZAQffValue *value)
{
    if (!value)
        return false;
    const int t = value->valueType();
    return t == 18 || t == 19;
}

bool QZAQff::isIntegerType(const QZAQffValue *value)
{
    if (!value)
        return false;
    const int t = value->valueType();
    // Counts by exclusion: all type numbers except the texts 1 and 2 and the reals 18 and 19 are
    // integers here.
    return t != 1 && t != 2 && t != 18 && t != 19;
}

// ---- Building paths -------------------------------------------------------

QByteArray QZAQff::itemChildPath(const char *path, int index, const char *child)
{
    return QByteArray::fromStdString(itemChildPathString(path, index, child));
}

std::string QZAQff::itemChildPathString(const char *path, int index, const char *child)
{
    // The path "/font" with index 3 and child "name" gives "/font#3/name". A null child still
    // leaves the closing slash.
    std::string s = path ? path : "";
    s += '#';
    s += std::to_string(index);
    s += '/';
    s += child ? child : "";
    return s;
}

std::string &QZAQff::appendPathName(std::string &path, const char *name)
{
    // An empty name adds nothing, not even the slash, so no empty component arises.
    if (name && *name) {
        path += '/';
        path += name;
    }
    return path;
}

std::string &QZAQff::setPathIndex(std::string &path, unsigned n)
{
    // Trailing digits are an index only when a # stands before them: with n = 5, "a/b#12" becomes
    // "a/b#5", but "a/glyph12" becomes "a/glyph12#5". A bare # at the end is replaced too.
    size_t digits = path.size();
    while (digits > 0 && path[digits - 1] >= '0' && path[digits - 1] <= '9')
        --digits;
    if (digits > 0 && path[digits - 1] == '#')
        path.erase(digits - 1);
    path += '#';
    path += std::to_string(n);
    return path;
}

// ---- Cutting paths --------------------------------------------------------

QByteArray QZAQff::parentPath(const char *path, bool keepIndex)
{
    // A null array means that there is no parent, because the path is null or has no slash; a
    // parent with an empty name gives an empty array that is not null.
    if (!path)
        return QByteArray();
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return QByteArray();
    // The last component goes together with its index; keepIndex concerns the parent's own:
    // "a#2/b#3" gives "a#2" with it and "a" without.
    std::string s(path, static_cast<size_t>(slash - path));
    if (!keepIndex)
        stripLastIndex(s);
    return QByteArray(s.data(), static_cast<int>(s.size()));  // "/name" gives an empty array
}

QByteArray QZAQff::parentPath(const QByteArray &path, bool keepIndex)
{
    return path.isNull() ? QByteArray() : parentPath(path.constData(), keepIndex);
}

std::string QZAQff::parentPathString(const char *path, bool keepIndex)
{
    // Cuts as parentPath does, but a std::string cannot tell null from empty, so "name" and
    // "/name" both give an empty result.
    if (!path)
        return std::string();
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return std::string();
    std::string s(path, static_cast<size_t>(slash - path));
    if (!keepIndex)
        stripLastIndex(s);
    return s;
}

void QZAQff::stripLastIndex(std::string &path)
{
    path.erase(baseLength(path.c_str()));
}

void QZAQff::stripAllIndices(std::string &path)
{
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Drops everything from a # up to the next slash, digits or not: "a#1/b#x/c" becomes
        // "a/b/c". The inner loop stops on the slash and the outer ++i steps over it, so it has to
        // be copied here.
        if (path[i] == '#') {
            while (i < path.size() && path[i] != '/')
                ++i;
            if (i < path.size())
                out += path[i];
            continue;
        }
        out += path[i];
    }
    path = out;
}

QByteArray QZAQff::strippedPath(const char *path, bool all)
{
    // Latin-1 turns each byte into one character and back, so the bytes of UTF-8 names come
    // through unchanged.
    QString text = QString::fromLatin1(path ? path : "");
    static const QRegularExpression everywhere(QStringLiteral("#[0-9]*"));
    static const QRegularExpression atEnd(QStringLiteral("#[0-9]*$"));
    // Only a # and the digits right after it go: "a#1/b#2" gives "a/b" with all set and "a#1/b"
    // without.
    text.remove(all ? everywhere : atEnd);
    return text.toLatin1();
}

const char *QZAQff::fileName(const char *path)
{
    if (!path)
        return nullptr;
    const char *slash = std::strrchr(path, '/');
    // The result points into path and is valid only as long as path is. An index stays on it:
    // "a/b#2" gives "b#2".
    return slash ? slash + 1 : path;
}

// ---- Reading paths --------------------------------------------------------

const char *QZAQff::nextPathComponent(const char *path, std::string &name, unsigned &index)
{
    name.clear();
    index = 0xFFFFFFFFu;
    if (!path)
        return nullptr;
    const char *p = path;
    // To walk a path, pass the returned pointer in again until it is null: "/font#2/name" gives
    // "font" with 2, then "name" with 0xFFFFFFFF.
    if (*p == '/')
        ++p;
    while (*p && *p != '/' && *p != '#')
        name += *p++;
    if (*p == '#') {
        index = readHashIndex(p + 1);
        // Skips whatever follows the # up to the slash, so text after the digits does not reach
        // the next component.
        while (*p && *p != '/')
            ++p;
    }
    return *p == '/' ? p + 1 : nullptr;
}

const char *QZAQff::pathRemainder(const char *prefix, const char *path, int &index)
{
    index = -1;
    if (!prefix || !path)
        return nullptr;
    // Only steps over the common beginning and reports no mismatch, so the caller must know that
    // path starts with prefix. For "a/b" and "a/b#4/c" the index is 4 and the result "c".
    while (*prefix && *path == *prefix) {
        ++prefix;
        ++path;
    }
    if (*path == '#') {
        index = static_cast<int>(readHashIndex(path + 1));
        while (*path && *path != '/')
            ++path;
    }
    if (*path == '/')
        ++path;
    // At the end of the path this is a pointer to an empty string; null is returned only for null
    // arguments.
    return path;
}

int QZAQff::pathIndex(const char *path, int level)
{
    if (!path)
        return -1;
    const char *hash = nullptr;
    // Level 0 means the last component and negative levels count from the front: in "a#4/b#7"
    // level 0 gives 7, -1 gives 4 and -2 gives 7. A leading slash makes an empty first component,
    // so in "/a#4" it is level -2 that finds 4.
    if (level >= 0) {
        for (size_t i = std::strlen(path); i > 0; --i) {
            const char c = path[i - 1];
            if (c == '/') {
                if (--level < 0)
                    break;
            } else if (c == '#' && (level == 0 || level == 1)) {
                if (level == 0)
                    hash = path + i - 1;
                break;
            }
        }
    } else {
        for (const char *p = path; *p; ++p) {
            if (*p == '/') {
                if (++level >= 0)
                    break;
            } else if (*p == '#' && level == -1) {
                hash = p;
                break;
            }
        }
    }
    if (!hash)
        return -1;
    // Digits must follow the # directly, as no space or plus sign is skipped here; a bare # gives
    // -1.
    return static_cast<int>(readUnsigned(hash + 1, nullptr));
}

// ---- Comparing --------------------------------------------------------------

bool QZAQff::strEqual(const char *a, const char *b)
{
    return a && b && std::strcmp(a, b) == 0;
}

bool QZAQff::startsWith(const char *prefix, const char *text)
{
    // An empty prefix matches nothing. Without this test strncmp would compare 0 characters and
    // succeed, and pathsNested would then hold for an empty path and any other.
    if (!prefix || !text || !*prefix)
        return false;
    return std::strncmp(prefix, text, std::strlen(prefix)) == 0;
}

bool QZAQff::pathsNested(const char *a, const char *b)
{
    // The order of the arguments does not matter: "a/b" and "a/b#2/c" are nested either way, and
    // so are two equal paths unless they are empty.
    return startsWith(a, b) || startsWith(b, a);
}

bool QZAQff::samePathBase(const char *a, const char *b)
{
    // Null equals only null, not an empty path.
    if (!a || !b)
        return !a && !b;
    // Only the index of the last component is ignored: "a#1/b#2" and "a#1/b" are the same, "a#1/b"
    // and "a#2/b" are not. Comparing the lengths first keeps memcmp inside both strings.
    const size_t na = baseLength(a), nb = baseLength(b);
    return na == nb && std::memcmp(a, b, na) == 0;
}

bool QZAQff::pathsMatch(const char *a, const char *b)
{
    if (!a || !b)
        return !a && !b;
    for (;;) {
        // Each side skips an index before the characters are compared, so "a#1/b" matches "a/b#7".
        // Unlike samePathBase, this ignores the indices of all components.
        if (*a == '#')
            while (*a && *a != '/')
                ++a;
        if (*b == '#')
            while (*b && *b != '/')
                ++b;
        if (*a != *b)
            return false;
        // Both characters are equal here, so both paths end together and neither pointer runs past
        // its terminator.
        if (!*a)
            return true;
        ++a;
        ++b;
    }
}

// ---- Describing nodes ---------------------------------------------------------

QString QZAQff::nodeName(QZAQffNode *node)
{
    if (nodeDictionary)
        return nodeDictionary->nodeLabel(node);
    return node ? QString::fromUtf8(node->nodePath()) : QStringLiteral("void");
}

QString QZAQff::pathDescription(const QString &path)
{
    if (nodeDictionary)
        return nodeDictionary->describePath(path);
    return trObject("node dictionary is empty");
}

QString QZAQff::nodeDescription(QZAQffNode *node)
{
    if (nodeDictionary)
        return nodeDictionary->describeNode(node);
    return trObject("node dictionary is empty");
}

QString QZAQff::nodeInfo(QZAQffNode *node)
{
    if (nodeDictionary)
        return nodeDictionary->nodeDetails(node);
    return trObject("node dictionary is empty");
}

QString QZAQff::nodeTypeName(QZAQffNode *node)
{
    if (nodeDictionary)
        return nodeDictionary->valueTypeName(node);
    return node ? QString::fromLatin1(node->metaObject()->className()) : QStringLiteral("void");
}

QString QZAQff::descriptionChain(QZAQffNode *node)
{
    QString text = nodeDescription(node);
    // Climbs from the node to the root and puts each ancestor in front of the text so far, so the
    // root comes first. The arg() calls with several strings replace all markers in one pass, so a
    // percent sign inside a description is not taken for a marker.
    for (QZAQffNode *a = node ? node->parentNode() : nullptr; a; a = a->parentNode()) {
        if (auto *list = qobject_cast<QZAQffList *>(a))
            text = QStringLiteral("%1 -> entry #%2 (%3) -> %4")
                       .arg(nodeDescription(a), QString::number(static_cast<int>(list->currentItem())),
                            nodeInfo(a), text);
        else
            text = QStringLiteral("%1 -> %2").arg(nodeDescription(a), text);
    }
    return text;
}

std::vector<std::string> QZAQff::keyNamesExcept(const QZAQffNode *node,
                                                const std::vector<std::string> *except)
{
    // A null node or one that is no list gives no names.
    const auto *list = qobject_cast<const QZAQffList *>(node);
    if (!list)
        return std::vector<std::string>();
    std::vector<std::string> names = list->columnNames();
    if (except) {
        for (const std::string &name : *except) {
            for (auto it = names.begin(); it != names.end(); ++it) {
                // Each name in except removes at most one column, the first that matches. The loop
                // must end after erase, which invalidates the iterator.
                if (*it == name) {
                    names.erase(it);
                    break;
                }
            }
        }
    }
    return names;
}

// ---- Files --------------------------------------------------------------------

int QZAQff::fileFormat(const QString &path)
{
    // Results 0 to 3 stand for no format: no path, nothing there, not a regular file, unknown
    // suffix.
    if (path.isEmpty())
        return 0;
    QFileInfo info(path);
    // A link is judged by its target, so "a.ttf" pointing to "b.otf" counts by the suffix of
    // "b.otf", and a link to nothing gives 1.
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    if (!info.exists())
        return 1;
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts, in lower case: "Font.v2.OTF" gives "otf". A name
    // without a dot has an empty suffix, which no table entry matches.
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    // A folder is accepted only with the suffix "ufo" and shares code 24 with "plist"; a regular
    // file with the suffix "ufo" gets 3.
    if (!info.isFile())
        return (info.isDir() && suffix == QLatin1String("ufo")) ? 24 : 2;
    static const struct {
        const char *suffix;
        int code;
    } kFormats[] = {{"fea", 4},   {"be", 5},    {"vdx", 6},   {"qq", 7},     {"sc", 8},
                    {"ib", 9},    {"ii", 10},   {"iq", 11},   {"ka", 12},    {"otf", 13},
                    {"ttf", 13},  {"ttc", 17},  {"woff", 22}, {"woff2", 23}, {"plist", 24}};
    for (const auto &f : kFormats)
        if (suffix == QLatin1String(f.suffix))
            return f.code;
    return 3;
}

bool QZAQff::hasFileFormat(const QString &path, int code)
{
    return fileFormat(path) == code;
}

bool QZAQff::isAccessible(const QString &path, int mode)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (mode & 2) {
        // A file that does not exist yet is judged by its folder, where it would be created. A
        // link whose target is missing counts as present and is asked itself.
        if (info.exists() || info.isSymLink())
            return info.isWritable();
        const QString folder = info.path().isEmpty() ? QStringLiteral(".") : info.path();
        return QFileInfo(folder).isWritable();
    }
    if (mode & 1)
        return info.isReadable();
    return true;
}

QString QZAQff::checkFile(const QString &path, int code)
{
    switch (code) {
    case 0:
        return trObject("File not specified.");
    case 1:
        return trObject("File \"%1\" does not exist.").arg(path);
    case 2:
        return trObject("File \"%1\" is not a regular file.").arg(path);
    default:
        return trObject("Format of file \"%1\" not supported.").arg(path);
    }
}

void QZAQff::reportFileError(const QString &path, int code)
{
    QZAQMessageSink::message(trObject("[ERROR] %1").arg(checkFile(path, code)), true);
}

bool QZAQff::checkFileFormat(const QString &path, int code, int mode)
{
    if (fileFormat(path) != code) {
        reportFileError(path, code);
        return false;
    }
    // Access is tested only after the format has matched, so a call sends at most one message.
    if (!isAccessible(path, mode)) {
        QZAQMessageSink::message(trObject("[ERROR] File \"%1\" access denied.").arg(path), true);
        return false;
    }
    return true;
}

// ---- Values -------------------------------------------------------------------

bool QZAQff::moveValue(QString *target, QZAQffValue *value)
{
    // A null value is a failure here, whereas the two overloads below take it as nothing to move
    // and return true with the target untouched.
    if (!target || !value)
        return false;
    *target = value->text();
    return true;
}

bool QZAQff::moveValue(char **target, QZAQffValue *value)
{
    if (!value)
        return true;
    if (!target)
        return false;
    const QByteArray utf8 = value->text().toUtf8();
    char *copy = static_cast<char *>(std::malloc(static_cast<size_t>(utf8.size()) + 1));
    if (!copy) {
        QZAQMessageSink::message(trObject("[ERROR] QZAQff::moveValue(%1) : out of memory.")
                                     .arg(QString::fromUtf8(value->nodePath())),
                                 true);
        return false;
    }
    // The extra byte is the terminating zero that QByteArray keeps behind its data.
    std::memcpy(copy, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
    // The old text is freed only once the copy exists, so a failed allocation leaves the target as
    // it was. It must be null or come from malloc, and the caller has to release the new one with
    // free.
    std::free(*target);
    *target = copy;
    return true;
}

bool QZAQff::moveValue(void *target, QZAQffValue *value, size_t size)
{
    if (!value)
        return true;
    const int type = value->valueType();
    QByteArray text;
    size_t source = 0;
    // Finds how many bytes the value fills, which the caller's size must equal.
    switch (type) {
    case 2:
        // Type 2 is a field of fixed length; a negative maximum counts as 0.
        source = static_cast<size_t>(qMax(0, value->maxLength()));
        break;
    case 3: case 4: case 5:
        source = 1;
        break;
    case 6: case 7: case 8: case 9: case 10: case 11:
        source = 2;
        break;
    case 12: case 13: case 14: case 15: case 16: case 17: case 18:
        source = 4;
        break;
    case 19:
        source = 8;
        break;
    default:
        // Other types are moved as Latin-1 text without a terminator, so "abc" needs a size of
        // exactly 3.
        text = value->text().toLatin1();
        source = static_cast<size_t>(text.size());
        break;
    }
    // The 4-byte integer types may also fill an 8-byte integer.
    const bool wide = type >= 12 && type <= 17 && size == 8;
    // Tested before anything is written, so a refused move leaves the target unchanged. A null
    // target is reported with the same message.
    if (!target || (size != source && !wide)) {
        QZAQMessageSink::message(
            trObject("[ERROR] QZAQff::moveValue(%1) : size mismatch (source=%2,target=%3).")
                .arg(QString::fromUtf8(value->nodePath()), QString::number(source),
                     QString::number(size)),
            true);
        return false;
    }
    auto *out = static_cast<unsigned char *>(target);
    const int v = value->toInt();
    switch (type) {
    case 2: {
        const QByteArray &raw = value->rawText();
        // With a field of 8 and 5 raw bytes, 5 are copied and 3 zeros follow. Raw data of 8 bytes
        // or more fills the field and leaves no terminator.
        const size_t n = qMin(source, static_cast<size_t>(raw.size()));
        std::memcpy(out, raw.constData(), n);
        std::memset(out + n, 0, source - n);
        break;
    }
    case 3: case 4: case 5: {
        // Signed and unsigned types can share this case because the cast keeps the low 8 bits: -1
        // is stored as the byte 0xFF.
        const uint8_t b = static_cast<uint8_t>(v);
        // Copying bytes makes no demand on the alignment of the target, which arrives as a bare
        // pointer.
        std::memcpy(out, &b, 1);
        break;
    }
    case 6: case 7: case 8: case 9: case 10: case 11: {
        const uint16_t h = static_cast<uint16_t>(v);
        std::memcpy(out, &h, 2);
        break;
    }
    case 12: case 13: case 14: case 15: case 16: case 17:
        // With v = -1 and a size of 8, types 13 to 15 store -1, while 12, 16 and 17 store
        // 4294967295.
        if (wide) {
            // Signed types sign-extend, the unsigned ones zero-extend.
            const int64_t w = (type == 13 || type == 14 || type == 15)
                                  ? static_cast<int64_t>(v)
                                  : static_cast<int64_t>(static_cast<uint32_t>(v));
            std::memcpy(out, &w, 8);
        } else {
            const uint32_t w = static_cast<uint32_t>(v);
            std::memcpy(out, &w, 4);
        }
        break;
    case 18: {
        const float f = static_cast<float>(value->toDouble());
        std::memcpy(out, &f, 4);
        break;
    }
    case 19: {
        const double d = value->toDouble();
        std::memcpy(out, &d, 8);
        break;
    }
    default:
        std::memcpy(out, text.constData(), source);
        break;
    }
    return true;
}

void QZAQff::copyGlyphValue(UCLValue *target, const UCLValue *source)
{
    // The temporary identifier lasts until the end of the statement, so the assignment is finished
    // before it is destroyed. The three setters below rely on the same, and all four do nothing
    // for a null target.
    if (target)
        *target = *ZAQGid(source).value();
}

void QZAQff::setGlyphNumber(UCLValue *value, int number)
{
    if (value)
        *value = *ZAQGid(number).value();
}

void QZAQff::setGlyphName(UCLValue *value, const char *name)
{
    if (value)
        *value = *ZAQGid(name).value();
}

void QZAQff::resetGlyphValue(UCLValue *value, unsigned kind)
{
    // The cast makes the argument a kind, where setGlyphNumber passes an int as a glyph number.
    if (value)
        *value = *ZAQGid(static_cast<UCLType>(kind)).value();
}
