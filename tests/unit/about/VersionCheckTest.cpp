// core
#include "core/app/VersionCheck.h"

// std
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// GoogleTest
#include <gtest/gtest.h>

namespace quorvex {
namespace {

using namespace std::string_literals;

TEST(FirstLineOfBody, TakesTheBytesBeforeTheFirstLineFeedWithoutCarriageReturns)
{
    const struct {
        std::string body;
        std::string expected;
    } cases[] = {
        {"1.2\r\n", "1.2"},
        {"1.2", "1.2"},
        {"1.2\n", "1.2"},
        {"", ""},
        {"\r\n", ""},
        {"\n1.3\n", ""},
        {"1.2\r\n1.3\r\n", "1.2"},
        {"1.\r2\r\r\nrest\r", "1.2"},     // every carriage return before the line feed goes
        {"1.2\r", "1.2"},                 // a body without a line feed is one line, still without them
        {"v\0" "2\n"s, "v\0" "2"s},        // bytes pass as they are
        {"Versi\xC3\xB3n 2\n", "Versi\xC3\xB3n 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstLineOfBody(c.body), c.expected) << "body: " << c.body;
}

/// Sets or clears QUORVEX_VERSION_CHECK_URL for one test and puts it back.
class VersionCheckUrl : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv(kVersionCheckUrlVariable))
            m_saved = value;
    }
    void TearDown() override
    {
        if (m_saved)
            ::setenv(kVersionCheckUrlVariable, m_saved->c_str(), 1);
        else
            ::unsetenv(kVersionCheckUrlVariable);
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(VersionCheckUrl, IsTheMakersAddressUnlessTheEnvironmentNamesAnother)
{
    ::unsetenv(kVersionCheckUrlVariable);
    EXPECT_EQ(versionCheckUrl(), kDefaultVersionCheckUrl);
    EXPECT_TRUE(kDefaultVersionCheckUrl.starts_with("http://"));

    ::setenv(kVersionCheckUrlVariable, "https://mirror.example.org/v.txt", 1);
    EXPECT_EQ(versionCheckUrl(), "https://mirror.example.org/v.txt");

    ::setenv(kVersionCheckUrlVariable, "", 1);
    EXPECT_EQ(versionCheckUrl(), kDefaultVersionCheckUrl);
}

} // namespace
} // namespace quorvex
