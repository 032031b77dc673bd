// Numbers as text the same on every platform: the shortest text that reads back, fixed notation
// without an exponent, and reading a number at the start of a text.
#include <gtest/gtest.h>

#include "engine/core/NumberText.h"

namespace {

TEST(NumberTextTest, ShortestTextReadsBackAsTheSameNumber) {
    EXPECT_EQ(Tolq::ShortestText(0.1f), "0.1");
    EXPECT_EQ(Tolq::ShortestText(0.1), "0.1");
    EXPECT_EQ(Tolq::ShortestText(2.0), "2");
    EXPECT_EQ(Tolq::ShortestText(-1.25f), "-1.25");
    EXPECT_EQ(Tolq::ShortestFixedText(100000.0), "100000") << "never an exponent";
    EXPECT_EQ(Tolq::ShortestFixedText(-0.0), "0");
    EXPECT_EQ(Tolq::ShortestFixedText(1.5), "1.5");
}

TEST(NumberTextTest, ReadsTheNumberATextStartsWith) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5f}, {"-2", true, -2.0f},  {"0.05s", true, 0.05f},
        {"", false, 7.0f},   {"abc", false, 7.0f}, {" 1", false, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float v = 7.0f;
        EXPECT_EQ(Tolq::ParseNumber(c.text, v), c.ok);
        EXPECT_FLOAT_EQ(v, c.value);
    }
}

}  // namespace
