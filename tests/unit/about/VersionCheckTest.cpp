// core
#include "core/about/VersionCheck.h"
#include "ScopedEnvironment.h"

// std
#include <chrono>
#include <string>
#include <string_view>

// GoogleTest
#include <gtest/gtest.h>

namespace quorvex {
namespace {

using namespace std::string_literals;

TEST(FirstLineOfBody, TakesTheBytesBeforeTheFirstLineFeedWithoutCarriageReturns)
{
    // The body is cut at the first line feed, then carriage returns are dropped:
    // "1.\r2\r\r\nrest\r" becomes "1.\r2\r\r" and then "1.2". An empty first line is not skipped,
    // so "\n1.3\n" gives an empty result. The s suffix keeps the null byte inside the string, and
    // the split literal stops "\0" and "2" from being read as one octal escape.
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

TEST(VersionCheckUrl, IsTheMakersAddressUnlessTheEnvironmentNamesAnother)
{
    // Clearing the variable first makes the default testable even where the surrounding
    // environment sets it.
    ScopedEnvironment variable(kVersionCheckUrlVariable, nullptr);
    EXPECT_EQ(versionCheckUrl(), kDefaultVersionCheckUrl);
    EXPECT_TRUE(kDefaultVersionCheckUrl.starts_with("http://"));

    variable.set("https://mirror.example.org/v.txt");
    EXPECT_EQ(versionCheckUrl(), "https://mirror.example.org/v.txt");

    // An empty value counts as unset and gives the default address.
    variable.set("");
    EXPECT_EQ(versionCheckUrl(), kDefaultVersionCheckUrl);
}

TEST(HttpTransferTimeout, ComesFromTheEnvironmentWhenItIsAPositiveNumber)
{
    using namespace std::chrono_literals;
    ScopedEnvironment variable(kHttpTimeoutVariable, nullptr);
    // A plain number is read as milliseconds. Unset, zero, negative, non-numeric and partly
    // numeric values such as "12x" all fall back to 60 seconds, held here as 60000.
    const struct {
        const char* value;
        std::chrono::milliseconds expected;
    } cases[] = {{nullptr, 60s}, {"250", 250ms}, {"0", 60s}, {"-5", 60s}, {"soon", 60s}, {"12x", 60s}};
    for (const auto& c : cases) {
        variable.set(c.value);
        // A null pointer must not be streamed as text, so the unset case prints a word instead.
        EXPECT_EQ(httpTransferTimeout().count(), c.expected.count()) << (c.value ? c.value : "unset");
    }
}

} // namespace
} // namespace quorvex
