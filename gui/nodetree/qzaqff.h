#pragma once
// Static helpers shared by the classes of the node framework. The class has
// no data and no virtual functions; node classes, windows, models and the
// application derive from it so that the helpers can be called unqualified.
//
// Node paths as these helpers read them: components separated by "/", an
// absolute path begins with "/", the root alone is "/". A component may carry
// a list item index behind its name ("List#3"); everything from "#" to the
// next "/" is the index part of the component.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class QObject;
class QZAQffNode;
class QZAQffNodeDictionary;
class QZAQffValue;
struct UCLValue;

class QZAQff {
public:
    // The node dictionary of the program, set once at start-up by the
    // application object; null before that.
    static QZAQffNodeDictionary *nodeDictionary;

    // ---- Node kinds (a null argument gives false) ----
    static bool isFile(const QObject *node);
    static bool isList(const QObject *node);
    static bool isValue(const QObject *node);
    static bool isRealValue(const QObject *node);
    static bool isIntegerValue(const QObject *node);
    static bool isRealType(const QZAQffValue *value);     // type 18 or 19
    static bool isIntegerType(const QZAQffValue *value);  // not 1, 2, 18, 19
    static bool anyLowBits(unsigned flags) { return (flags & 0xfu) != 0; }

    // ---- Building paths ----
    // path, "#", index (signed decimal), "/", child.
    static QByteArray itemChildPath(const char *path, int index, const char *child);
    static std::string itemChildPathString(const char *path, int index, const char *child);
    // Appends "/" and the name; nothing for a null or empty name.
    static std::string &appendPathName(std::string &path, const char *name);
    // Sets the index of the last component to "#n": a trailing "#" with or
    // without digits is replaced, else "#n" is appended.
    static std::string &setPathIndex(std::string &path, unsigned n);

    // ---- Cutting paths ----
    // The text before the last "/", without the index of its last component
    // unless keepIndex. Null for a path without "/"; "/name" gives empty.
    static QByteArray parentPath(const char *path, bool keepIndex);
    static QByteArray parentPath(const QByteArray &path, bool keepIndex);
    static std::string parentPathString(const char *path, bool keepIndex);
    // Erases the index part of the last component.
    static void stripLastIndex(std::string &path);
    // Erases every index part.
    static void stripAllIndices(std::string &path);
    // The path without "#digits" everywhere (all) or at its end.
    static QByteArray strippedPath(const char *path, bool all);
    // The text behind the last "/"; the whole text without one; null for null.
    static const char *fileName(const char *path);

    // ---- Reading paths ----
    // Reads one component into name and index (-1 without a readable index);
    // returns the position behind the "/" that ends it, or null at the end.
    static const char *nextPathComponent(const char *path, std::string &name, unsigned &index);
    // Walks path along prefix; an index behind the common part goes into
    // index. Returns the rest of path (behind a "/" there), null for null.
    static const char *pathRemainder(const char *prefix, const char *path, int &index);
    // The index of one component; level 0 the last component, 1 the one
    // before it (only when the last has none), negative levels count from the
    // start. -1 when there is none.
    static int pathIndex(const char *path, int level);

    // ---- Comparing ----
    static bool strEqual(const char *a, const char *b);
    static bool startsWith(const char *prefix, const char *text);
    static bool pathsNested(const char *a, const char *b);
    // Equal apart from the index of the last component of each.
    static bool samePathBase(const char *a, const char *b);
    // Equal apart from the index parts of all components.
    static bool pathsMatch(const char *a, const char *b);

    // ---- Describing nodes (through the node dictionary) ----
    static QString nodeName(QZAQffNode *node);
    static QString pathDescription(const QString &path);
    static QString nodeDescription(QZAQffNode *node);
    static QString nodeInfo(QZAQffNode *node);
    static QString nodeTypeName(QZAQffNode *node);
    // The node's description behind those of all its ancestors, root first.
    static QString descriptionChain(QZAQffNode *node);
    // The column names of a list, without the first entry equal to each name
    // of except (when given).
    static std::vector<std::string> keyNamesExcept(const QZAQffNode *list,
                                                   const std::vector<std::string> *except);

    // ---- Files ----
    // The file format code of a path: 0 empty, 1 missing, 2 folder, 3 other,
    // 4 fea, 5 be, 6 vdx, 7 qq, 8 sc, 9 ib, 10 ii, 11 iq, 12 ka, 13 otf/ttf,
    // 17 ttc, 22 woff, 23 woff2, 24 UFO folder or plist.
    static int fileFormat(const QString &path);
    static bool hasFileFormat(const QString &path, int code);
    // mode bit 2: writable (or, for a new file, its folder); bit 1 readable.
    static bool isAccessible(const QString &path, int mode);
    static QString checkFile(const QString &path, int code);
    static void reportFileError(const QString &path, int code);
    static bool checkFileFormat(const QString &path, int code, int mode);

    // ---- Values into a caller's variable ----
    static bool moveValue(QString *target, QZAQffValue *value);
    // UTF-8 copy from malloc; the old string is freed on success.
    static bool moveValue(char **target, QZAQffValue *value);
    // The value into a buffer of exactly its size (see the value types).
    static bool moveValue(void *target, QZAQffValue *value, size_t size);

    // ---- Glyph values of the code list (through ZAQGid) ----
    // A copy of source in target; a null source gives none. Nothing for a
    // null target, as for the setters.
    static void copyGlyphValue(UCLValue *target, const UCLValue *source);
    // Kind 0 with the number.
    static void setGlyphNumber(UCLValue *value, int number);
    // Kind 2 holding the name pointer itself (the text is not copied).
    static void setGlyphName(UCLValue *value, const char *name);
    // The empty value of a kind: a number -1, a null name, else none.
    static void resetGlyphValue(UCLValue *value, unsigned kind);
};
