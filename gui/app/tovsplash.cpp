#include "gui/app/tovsplash.h"

#include <QPixmap>
#include <QSplashScreen>

QSplashScreen *createSplashScreen()
{
    const QPixmap pixmap(QStringLiteral(":/Orvandel_Splash.png"));
    QSplashScreen *splash = new QSplashScreen(pixmap);
    // Closing the generator window ends the program even while the splash
    // is still shown.
    splash->setAttribute(Qt::WA_QuitOnClose, false);
    splash->show();
    splash->raise();
    return splash;
}
