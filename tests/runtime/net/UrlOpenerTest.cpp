/*
 * Hands good and bad addresses to a recording opener, then checks its answers, the addresses it
 * kept and the lines it logged.
 */
#include "runtime/Log.h"
#include "runtime/net/RecordingUrlOpener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(UrlOpenerTest, OpensOnlyWebPagesAndLogsRefusals) {
    std::vector<std::string> lines;
    rt::Log::ScopedSink sink([&](rt::LogLevel, std::string_view line) { lines.emplace_back(line); });
    rt::RecordingUrlOpener opener;

    EXPECT_TRUE(opener.open("https://example.com/page?key=s3cret"));
    EXPECT_TRUE(opener.open("http://example.com"));
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end", "market://x", ""})
        EXPECT_FALSE(opener.open(bad)) << bad;

    EXPECT_EQ(opener.opened(),
              (std::vector<std::string>{"https://example.com/page?key=s3cret", "http://example.com"}));
    // Two accepted and five refused addresses make seven lines. A wrong count stops the test
    // before lines[2] is read.
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& line : lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << "only the host is logged";
    // Index 2 is the first refusal, after the two accepted pages.
    EXPECT_NE(lines[2].find("refused"), std::string::npos);
}

} // namespace
