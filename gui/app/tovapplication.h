#pragma once
// The generator application: names the program, attaches standard output as
// a message sink, loads the built-in translation, makes the node dictionary
// and opens the generator window.

#include <QList>
#include <QString>

#include "gui/app/qzaqffapplication.h"

class QZAQffNode;

class TovApplication : public QZAQffApplication {
    Q_OBJECT
public:
    TovApplication(int &argc, char **argv);
    ~TovApplication() override;

    // The version text: "10.4Qt5.13.1_64 built_" and the build date.
    static QString versionText();

    // Closes the font file held now and opens the one at the path (asking
    // about auto-saved data); whether a font file is held afterwards.
    bool openFontFile(const QString &path);
    // Deletes the font file held now, if any.
    void closeFontFile();
    QList<QZAQffNode *> fileNodes() const override;

public slots:
    void doPreferencesDialog() override;

private:
    QList<QZAQffNode *> m_fileNodes;
};
