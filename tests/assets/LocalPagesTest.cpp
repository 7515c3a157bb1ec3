// The local pages the panes show while a page loads or after it failed: installed beside the
// program and self-contained, so they show without any network.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LocalPages, EveryPageIsInstalledAndNeedsNothingFromOutside) {
    for (const char* page : {"center_loading", "center_failed", "alert_failed", "bot_default",
                             "bot_loading", "bot_failed2", "WxWindow_loading", "WxWindow_Failed"}) {
        SCOPED_TRACE(page);
        const std::string html =
            Read(std::string(NIMBOLT_PROGRAM_DIR) + "/Local/" + page + ".html");
        ASSERT_FALSE(html.empty());
        EXPECT_NE(html.find("<title>"), std::string::npos);
        EXPECT_NE(html.find("charset=\"utf-8\""), std::string::npos);
        // No scripts, pictures, fonts or style sheets fetched from anywhere.
        for (const char* outside : {"http:", "https:", "//", "src=", "url(", "@import", "<link"})
            EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
}

} // namespace
