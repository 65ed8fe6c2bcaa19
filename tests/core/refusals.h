// Checks a table of texts that a reader must refuse: each fails with ConversionError
// of the given code, and its message holds the given words.
#pragma once

#include "conversion_error.h"

#include <gtest/gtest.h>
#include <string>

struct Refusal {
    const char* text;
    tarnik::ErrorCode code;
    const char* message; // words the message must contain
};

template <class Read, size_t N> void ExpectRefused(Read read, const Refusal (&cases)[N])
{
    for (const Refusal& c : cases) {
        try {
            const auto value = read(c.text);
            ADD_FAILURE() << c.text << " was read as " << value;
        } catch (const tarnik::ConversionError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}
