#pragma once
// Static helpers shared by the classes of the node framework. The class has
// no data; node classes, windows and the application derive from it so that
// the helpers can be called unqualified.

#include <QString>

class QZAQffNodeDictionary;

class QZAQff {
public:
    // The node dictionary of the program, set once at start-up by the
    // application object; null before that.
    static QZAQffNodeDictionary *nodeDictionary;

    // The description of a node path from the node dictionary;
    // "node dictionary is empty" while there is none.
    static QString pathDescription(const QString &path);
};
