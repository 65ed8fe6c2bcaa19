// Test entry for the dialog tests: Qt's offscreen platform, so real widgets run with
// no display, and the time zone and locale pinned.
#include "pinned_environment.h"
#include "tarnik.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PinTimeZoneAndLocale();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    g_app.m_pszAppName = QStringLiteral("tarnik"); // the executable's name in the real program
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
