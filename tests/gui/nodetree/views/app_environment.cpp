// One application object for all tests of the node tree's widgets.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "gui_test_util.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_args.argc, m_args.argv); }
    void TearDown() override { m_app.reset(); }

private:
    TestArgs m_args;
    std::unique_ptr<QApplication> m_app;
};

::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
