// The autodial guard: detection, suspend and restore against the settings store, and the
// guard around exchanges and the reachability test.
#include "data/Autodial.h"
#include "data/FetchThread.h"
#include "data/Reachability.h"
#include "platform/Registry.h"
#include "tests/support/StoreFixture.h"
#include "tests/transport/LocalServer.h"
#include "tests/transport/TransportFixture.h"

#include <mutex>
#include <optional>

namespace transport_test {
namespace {

using platform::Hive;
using platform::RegValue;

const std::string kOne("\x01\0\0\0", 4);
const std::string kZero(4, '\0');

class AutodialTest : public testing_support::StoreFixture {
protected:
    void TearDown() override {
        data::SetAutodialActive(false);
        data::SetAutodialAllowed(false);
        data::DetachAutodialStore();
    }

    void setRaw(const char* name, const std::string& bytes) {
        ASSERT_TRUE(registry.setValue(Hive::CurrentUser, data::kInternetSettingsKey, name,
                                      RegValue::binary(bytes)));
    }
    std::optional<std::string> raw(const char* name) {
        auto value = registry.query(Hive::CurrentUser, data::kInternetSettingsKey, name);
        return value ? std::optional<std::string>(value->data) : std::nullopt;
    }
};

struct DetectCase {
    const char* name;
    std::optional<std::string> enableAutodial; // nullopt: value missing
    std::optional<std::string> noNetAutodial;
    int active;
};

class DetectTable : public AutodialTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(DetectTable, ActiveWhenAnyOfTheEightBytesIsOne) {
    const DetectCase& c = GetParam();
    if (c.enableAutodial)
        setRaw("EnableAutodial", *c.enableAutodial);
    if (c.noNetAutodial)
        setRaw("NoNetAutodial", *c.noNetAutodial);
    EXPECT_EQ(data::DetectAutodial(registry), c.active);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DetectTable,
    ::testing::Values(DetectCase{"BothMissing", std::nullopt, std::nullopt, 0},
                      DetectCase{"EnableSet", kOne, std::nullopt, 1},
                      DetectCase{"LastByteOfNoNetSet", kZero, std::string("\0\0\0\x01", 4), 1},
                      DetectCase{"OtherValuesDoNotCount", std::string("\x02\0\xff\0", 4),
                                 std::string("\0\0\0\x10", 4), 0},
                      DetectCase{"ShortValueCountsItsBytes", std::string("\x01", 1), std::nullopt,
                                 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(AutodialTest, SuspendZeroesBothAndRestorePutsTheDetectedValuesBack) {
    const std::string noNet("\0\x01\x02\x03", 4);
    setRaw("EnableAutodial", kOne);
    setRaw("NoNetAutodial", noNet);
    ASSERT_EQ(data::DetectAutodial(registry), 1);

    data::SuspendAutodial();
    EXPECT_EQ(raw("EnableAutodial"), kZero);
    EXPECT_EQ(raw("NoNetAutodial"), kZero);

    data::RestoreAutodial();
    EXPECT_EQ(raw("EnableAutodial"), kOne);
    EXPECT_EQ(raw("NoNetAutodial"), noNet);
}

TEST_F(AutodialTest, NothingIsWrittenWithoutTheKey) {
    ASSERT_EQ(data::DetectAutodial(registry), 0);
    data::SuspendAutodial();
    data::RestoreAutodial();
    EXPECT_FALSE(registry.keyExists(Hive::CurrentUser, data::kInternetSettingsKey));
}

// A local server looks at the settings while it serves the request.
class GuardedExchangeTest : public AutodialTest {
protected:
    void SetUp() override {
        auto look = [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenDuringRequest = raw("EnableAutodial");
            res.set_content("seen", "text/plain");
        };
        local.http().Get(".*", look);
        ASSERT_GT(local.start(), 0);
        setRaw("EnableAutodial", kOne);
        setRaw("NoNetAutodial", kZero);
        data::SetAutodialActive(data::DetectAutodial(registry) != 0);
        ASSERT_TRUE(data::AutodialActive());
    }
    std::optional<std::string> seen() {
        std::lock_guard lock(mutex);
        return seenDuringRequest;
    }

    LocalServer local;
    std::mutex mutex;
    std::optional<std::string> seenDuringRequest;
};

TEST_F(GuardedExchangeTest, ExchangeSuspendsAutodialWhileItRuns) {
    auto request = std::make_shared<data::CFetchRequest>();
    request->setUrl(local.baseUrl() + "/page");
    // Also when the user allows dialling: the exchanges always suspend it.
    data::SetAutodialAllowed(true);

    EXPECT_EQ(data::FetchThreadProc(request, env.loop), 0);
    EXPECT_EQ(seen(), kZero);
    EXPECT_EQ(raw("EnableAutodial"), kOne);
}

TEST_F(GuardedExchangeTest, ReachabilityTestSuspendsAutodialUnlessAllowed) {
    EXPECT_TRUE(data::CheckInternetReachable(local.baseUrl()));
    EXPECT_EQ(seen(), kZero);
    EXPECT_EQ(raw("EnableAutodial"), kOne);

    data::SetAutodialAllowed(true);
    EXPECT_TRUE(data::CheckInternetReachable(local.baseUrl()));
    EXPECT_EQ(seen(), kOne);
}

} // namespace
} // namespace transport_test
