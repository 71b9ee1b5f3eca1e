// The program's entry: builds the application (which opens the generator
// window), lays the splash screen over it and runs the event loop.

#include <QSplashScreen>
#include <memory>

#include "gui/app/tovapplication.h"
#include "gui/app/tovsplash.h"
#include "gui/glyph/qzaqsmfdata.h"
#include "gui/glyph/qzaqunihaninfo.h"

namespace {

// The SMF data and the Unihan database access exist before main runs and
// are destroyed after it returns, in the reverse order of their making.
struct ProcessObjects {
    ProcessObjects()
    {
        QZAQSmfData::instance();
        QZAQUnihanInfo::instance();
    }
};
const ProcessObjects processObjects;

} // namespace

int main(int argc, char **argv)
{
    TovApplication app(argc, argv);
    const std::unique_ptr<QSplashScreen> splash(createSplashScreen());
    return app.exec();
}
