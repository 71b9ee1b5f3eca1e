#include "gui/fontfiles/qzaqfffile.h"

#include <QFileInfo>

QZAQffFile::QZAQffFile(const QString &path, int access, QObject *parent)
    : QZAQffNode(parent), m_path(QFileInfo(path).absoluteFilePath()), m_access(access)
{
}

QZAQffFile::~QZAQffFile() = default;

QString QZAQffFile::filePath() const
{
    return m_path;
}

QString QZAQffFile::fileName() const
{
    return QFileInfo(m_path).fileName();
}

bool QZAQffFile::revertFile()
{
    deleteChildNodes();
    return true;
}

void QZAQffFile::deleteChildNodes() {}
