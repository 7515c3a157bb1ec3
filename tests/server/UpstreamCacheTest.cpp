// The cache of the upstream's replies stays within its limits however many places are asked
// for, and reads each body once.
#include "server/source/UpstreamCache.h"
#include "tests/support/FakeNwsUpstream.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace vederiv::test {
namespace {

using testing_support::FakeNwsUpstream;

constexpr std::int64_t kNow = 1780315200;

struct BodySize final : ReadReply {
    explicit BodySize(std::size_t n) : bytes(n) {}
    std::size_t bytes;
};

std::uintmax_t folderBytes(const std::string& folder) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        total += entry.file_size();
    return total;
}

class UpstreamCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A reply of a quarter megabyte for every place, as a hostile upstream might send.
        upstream.serve("/big/*",
                       {200, R"({"pad": ")" + std::string(256 * 1024, 'x') + "\"}", {}, false});
    }

    UpstreamCache cacheWith(CacheLimits limits) {
        return UpstreamCache(upstream.baseUrl(), "cache-test", folder.path(), 2, curlGet, limits);
    }

    FakeNwsUpstream upstream{[] { return kNow; }};
    testing_support::TempDir folder;
    std::atomic<int> reads{0};
    const ReplyReader reader = [this](std::string_view body) -> std::shared_ptr<const ReadReply> {
        ++reads;
        return std::make_shared<BodySize>(body.size());
    };
};

TEST_F(UpstreamCacheTest, ManyPlacesStayWithinTheLimitsLeastRecentlyUsedOut) {
    constexpr std::uintmax_t kDisk = 2 * 1024 * 1024;
    {
        UpstreamCache cache = cacheWith({8, kDisk});
        for (int place = 1; place <= 60; ++place) {
            ASSERT_TRUE(cache.get("/big/" + std::to_string(place), kNow, 3600, reader));
            // The first place is shown all the time: it stays.
            auto first = cache.get("/big/1", kNow, 3600, reader);
            ASSERT_TRUE(first);
            EXPECT_EQ(dynamic_cast<const BodySize&>(*first->read).bytes, 256u * 1024 + 11);
            EXPECT_LE(cache.repliesInMemory(), 8u);
            EXPECT_LE(folderBytes(folder.path()), kDisk);
        }
        EXPECT_EQ(reads, 60) << "each body read once, however often it is asked for";
        EXPECT_EQ(upstream.requestsTo("/big/"), 60u);
        EXPECT_FALSE(cache.kept("/big/2", reader)) << "least recently used: gone";
        EXPECT_TRUE(cache.kept("/big/60", reader));
    }

    // A later run with a smaller folder trims what it finds, and reads a kept body once.
    UpstreamCache next = cacheWith({8, kDisk / 4});
    std::string found;
    for (int place = 60; place >= 1 && found.empty(); --place)
        if (next.kept("/big/" + std::to_string(place), reader))
            found = "/big/" + std::to_string(place);
    ASSERT_FALSE(found.empty());
    EXPECT_LE(folderBytes(folder.path()), kDisk / 4);
    reads = 0;
    for (int again = 0; again < 3; ++again)
        EXPECT_TRUE(next.kept(found, reader));
    EXPECT_EQ(reads, 0);
}

} // namespace
} // namespace vederiv::test
