#pragma once
// What the node tree asks of the file node at the root of a tree. The
// font-file classes live above the node tree and implement this interface;
// nodes and handles reach it through their root.

#include <QObject>
#include <QString>

class QZAQffFileInterface {
public:
    virtual ~QZAQffFileInterface();

    // The file-name part of the path, the absolute path, and the path in the
    // local 8-bit encoding.
    virtual QString fileName() const = 0;
    virtual const QString &filePath() const = 0;
    virtual const char *filePathCStr() const = 0;
    // The file has unsaved changes.
    virtual bool isChanged() const = 0;
    // The text occurs in the file's comma-separated save-option list.
    virtual bool hasSaveOption(const char *option) const = 0;

    // The interface of a root object; null when it is no file node.
    static QZAQffFileInterface *of(QObject *root);
    static const QZAQffFileInterface *of(const QObject *root);
};

#define QZAQffFileInterface_iid "org.bvr.Orvandel.QZAQffFileInterface/1.0"
Q_DECLARE_INTERFACE(QZAQffFileInterface, QZAQffFileInterface_iid)
