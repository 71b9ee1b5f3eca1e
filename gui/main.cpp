// The program's entry: builds the application (which opens the generator
// window), lays the splash screen over it and runs the event loop.

#include <QSplashScreen>
#include <memory>

#include "gui/app/tovapplication.h"
#include "gui/app/tovsplash.h"

int main(int argc, char **argv)
{
    TovApplication app(argc, argv);
    const std::unique_ptr<QSplashScreen> splash(createSplashScreen());
    return app.exec();
}
