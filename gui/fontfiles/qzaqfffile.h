#pragma once
// The root node of a font file. A least form: it knows the file's path and
// its access rights and can drop its loaded data without saving.

#include <QString>

#include "gui/nodetree/qzaqffnode.h"

class QZAQffFile : public QZAQffNode {
    Q_OBJECT
public:
    // access: 1 read, 2 write (bits); a file without the write bit is read-only.
    explicit QZAQffFile(const QString &path, int access = 3, QObject *parent = nullptr);
    ~QZAQffFile() override;

    // The absolute path of the font file, and its file-name part.
    QString filePath() const;
    QString fileName() const;
    bool isReadOnly() const { return !(m_access & 2); }

    // Drops the loaded child data and marks the file unchanged, so that
    // deleting the node afterwards neither saves nor touches an auto-saved
    // copy. Always true.
    virtual bool revertFile();

signals:
    // A font file emits "CHA" when a code table is attached or dropped.
    void attachmentChanged(const char *kind);

protected:
    // Called by revertFile: drops whatever the node loaded.
    virtual void deleteChildNodes();

private:
    QString m_path;
    int m_access;
};
