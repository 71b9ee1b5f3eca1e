#pragma once
// Static helpers shared by the classes of the node framework. The class has
// no data; node classes, windows and the application derive from it so that
// the helpers can be called unqualified.

#include <QString>

class QZAQffNodeDictionary;
struct UCLValue;

class QZAQff {
public:
    // The node dictionary of the program, set once at start-up by the
    // application object; null before that.
    static QZAQffNodeDictionary *nodeDictionary;

    // The description of a node path from the node dictionary;
    // "node dictionary is empty" while there is none.
    static QString pathDescription(const QString &path);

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
