#pragma once
// The font-file class of KA element fonts. So far only the test whether a
// node belongs to such a file.

class QZAQffNode;
class QZAQffXNode;

class QZAQffKAFont {
public:
    // True when the node's file is a KA element file (file type 12).
    static bool isKAFormat(const QZAQffNode *node);
    static bool isKAFormat(const QZAQffXNode &handle);
};
