// Test entry for the real-X keyboard tests: Qt's xcb platform on the display that
// run_under_x.sh started, and the time zone and locale pinned.
#include "pinned_environment.h"
#include "tarnik.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PinTimeZoneAndLocale();
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    g_app.m_pszAppName = QStringLiteral("tarnik");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
