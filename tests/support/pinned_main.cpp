// Test entry for the Qt-free tests, with the time zone and locale pinned.
#include "pinned_environment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PinTimeZoneAndLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
