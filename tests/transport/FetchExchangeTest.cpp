// One exchange of FetchThreadProc against the reference service: where it goes, what it keeps,
// and what it reports.
#include "data/FetchThread.h"
#include "data/Transport.h"
#include "platform/Paths.h"
#include "tests/transport/LocalServer.h"
#include "tests/transport/TransportFixture.h"

#include <algorithm>
#include <chrono>

namespace transport_test {
namespace {

using data::kMsgFetchDone;
using data::kMsgFetchFailed;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "abc...zabc..." of the given length, so that a cut at the wrong place shows.
std::string Pattern(size_t length) {
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// --- Where the request goes -------------------------------------------------------------------

struct UrlCase {
    const char* name;
    const char* url;    // {base} = http://127.0.0.1:PORT, {port} = the service's port
    bool done;          // completes with the page's body
    const char* logged; // the request line the service saw; "" = no traffic at all
};

class UrlTable : public ServiceTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlTable, ReachesTheServiceOnlyWithAUsableUrl) {
    const UrlCase& c = GetParam();
    addOverride({{"kind", "page"}, {"body", "page text"}});
    std::string address =
        Replace(Replace(c.url, "{base}", server.baseUrl()), "{port}", std::to_string(port));
    auto request = block(address);
    request->notifyParam = 5;

    EXPECT_EQ(fetch(request), c.done ? 0 : 1);

    ASSERT_EQ(recorder.log.size(), 1u);
    EXPECT_EQ(recorder.log[0].msg, c.done ? kMsgFetchDone : kMsgFetchFailed);
    EXPECT_EQ(recorder.log[0].wParam, 5u);
    EXPECT_EQ(request->responseText(), c.done ? "page text" : "");
    std::vector<std::string> expectedLog;
    if (*c.logged)
        expectedLog.push_back(c.logged);
    EXPECT_EQ(serverLog(), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlTable,
    ::testing::Values(
        UrlCase{"ExplicitPort", "{base}/pages/a.htm?x=1&y=2", true, "GET /pages/a.htm?x=1&y=2"},
        UrlCase{"BackslashesBecomeSlashes", "http:\\\\127.0.0.1:{port}\\pages\\b.htm?x=1", true,
                "GET /pages/b.htm?x=1"},
        UrlCase{"SpaceInPathIsSentEncoded", "{base}/pages/a b.htm", true, "GET /pages/a%20b.htm"},
        UrlCase{"NoSlashAfterHostFailsWithoutTraffic", "{base}", false, ""},
        UrlCase{"NoDoubleSlashFailsWithoutTraffic", "http:127.0.0.1:{port}/pages/a.htm", false,
                ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(ServiceTest, UrlWithoutPortGoesToPort80) {
    addOverride({{"kind", "page"}, {"body", "page text"}});
    auto request = block("http://127.0.0.1/pages/a.htm");
    const int rc = fetch(request);
    EXPECT_TRUE(serverLog().empty());
    if (!LoopbackPortAcceptsConnections(80)) {
        EXPECT_EQ(rc, 1);
    }
}

// --- What the reply leaves in memory mode -------------------------------------------------------

struct BodyCase {
    const char* name;
    size_t bodySize;
    int32_t bufferSize;
    size_t kept;
};

class MemoryBodyTable : public ServiceTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(MemoryBodyTable, KeepsAtMostBufferSizeBytes) {
    const BodyCase& c = GetParam();
    const std::string body = Pattern(c.bodySize);
    addOverride({{"kind", "page"}, {"body", body}});
    auto request = block(url("/pages/big.htm"), c.bufferSize);

    EXPECT_EQ(fetch(request), 0);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchDone});
    EXPECT_EQ(request->responseText(), body.substr(0, c.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MemoryBodyTable,
    ::testing::Values(BodyCase{"ExactlyBufferSizeArrivesWhole", 6096, 6096, 6096},
                      BodyCase{"OneByteMoreLosesTheLastByte", 6097, 6096, 6096},
                      BodyCase{"ShortBodyArrivesWhole", 40, 6096, 40},
                      BodyCase{"LongerBodyIsCut", 7000, 100, 100}),
    [](const auto& info) { return info.param.name; });

struct StatusCase {
    const char* name;
    int status;
    const char* body;
    bool done;
};

class StatusTable : public ServiceTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTable, AnyReplyWithABodyIsDelivered) {
    const StatusCase& c = GetParam();
    addOverride({{"kind", "page"}, {"status", std::to_string(c.status)}, {"body", c.body}});
    auto request = block(url("/pages/x.htm"));

    EXPECT_EQ(fetch(request), c.done ? 0 : 1);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{c.done ? kMsgFetchDone : kMsgFetchFailed});
    EXPECT_EQ(request->responseText(), c.body);
}

INSTANTIATE_TEST_SUITE_P(Statuses, StatusTable,
                         ::testing::Values(StatusCase{"EmptyOkFails", 200, "", false},
                                           StatusCase{"NotFoundWithBody", 404, "not here", true},
                                           StatusCase{"ServerErrorWithBody", 500, "oops", true},
                                           StatusCase{"EmptyNotFoundFails", 404, "", false}),
                         [](const auto& info) { return info.param.name; });

// A chunked reply announces no size: the cut happens while the body arrives.
TEST_F(ServiceTest, ChunkedBodyIsCutAtBufferSize) {
    const std::string body = Pattern(300'000);
    LocalServer local;
    local.http().Get("/chunked", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "text/plain", [&body](size_t offset, httplib::DataSink& sink) {
                const size_t n = std::min<size_t>(1000, body.size() - offset);
                sink.write(body.data() + offset, n);
                if (offset + n == body.size())
                    sink.done();
                return true;
            });
    });
    ASSERT_GT(local.start(), 0);
    auto request = block(local.baseUrl() + "/chunked", 2500);

    EXPECT_EQ(fetch(request), 0);
    EXPECT_EQ(request->responseText(), body.substr(0, 2500));
}

TEST_F(ServiceTest, BodyBrokenOffKeepsWhatArrived) {
    addOverride({{"kind", "page"}, {"body", "0123456789"}, {"truncate", "4"}});
    auto request = block(url("/pages/x.htm"));

    EXPECT_EQ(fetch(request), 0);
    EXPECT_EQ(request->responseText(), "0123");
}

TEST_F(ServiceTest, StalledReplyIsAbortedAndFails) {
    data::SetStallTimeoutSeconds(1);
    addOverride({{"kind", "page"}, {"hang", "1"}});
    auto request = block(url("/pages/x.htm"));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(request), 1);
    data::SetStallTimeoutSeconds(120);

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchFailed});
}

// --- Completion ---------------------------------------------------------------------------------

TEST_F(ServiceTest, PostsTheOwnersMessageIdsAndNothingForZero) {
    addOverride({{"kind", "page"}, {"body", "ok"}});
    struct {
        const char* url;
        uint32_t msgDone, msgFailed;
        int rc;
        std::vector<uint32_t> posted;
    } cases[] = {
        {"/pages/ok.htm", 40001, 40002, 0, {40001}},
        {"", 40001, 40002, 1, {40002}}, // no "/" after the host
        {"/pages/ok.htm", 0, 40002, 0, {}},
        {"", 40001, 0, 1, {}},
    };
    for (const auto& c : cases) {
        recorder.log.clear();
        auto request = block(url(c.url));
        request->msgDone = c.msgDone;
        request->msgFailed = c.msgFailed;
        EXPECT_EQ(fetch(request), c.rc) << c.url << " " << c.msgDone << " " << c.msgFailed;
        EXPECT_EQ(recorder.ids(), c.posted) << c.url << " " << c.msgDone << " " << c.msgFailed;
    }
}

TEST_F(ServiceTest, OwnerGoneDuringTheExchangeGetsNothing) {
    addOverride({{"kind", "page"}, {"body", "late"}, {"delay_ms", "300"}});
    auto request = block(url("/pages/slow.htm"));
    platform::Worker worker = data::StartFetch(request, env.loop);

    // The owner goes away while the worker waits for the reply: its window is removed and it
    // drops its block, which the worker still holds.
    recorder.id.reset();
    std::weak_ptr<data::CFetchRequest> watch = request;
    request.reset();

    ASSERT_TRUE(RunUntilFinished(env, worker));
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(serverLog().size(), 1u);
}

TEST_F(ServiceTest, StartFetchClearsTheOldResponseAndReportsFromTheWorker) {
    addOverride({{"kind", "page"}, {"status", "200"}, {"body", ""}});
    auto request = block(url("/pages/empty.htm"));
    request->response = "left from the last reply";

    platform::Worker worker = data::StartFetch(request, env.loop);
    ASSERT_TRUE(RunUntilFinished(env, worker));

    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchFailed});
    EXPECT_EQ(request->responseText(), "");
}

// --- File mode ----------------------------------------------------------------------------------

class FileModeTest : public ServiceTest {
protected:
    std::shared_ptr<data::CFetchRequest> fileBlock(const std::string& address,
                                                   const std::string& path) {
        auto request = block(address, -1);
        request->setFilePath(path);
        return request;
    }
    testing_support::TempDir dir;
};

TEST_F(FileModeTest, WritesTheWholeBodyOverAnOlderFile) {
    const std::string body = Pattern(7000); // larger than the memory-mode default
    addOverride({{"kind", "file"}, {"body", body}});
    const std::string path = dir.file("Nimbolt.bin");
    testing_support::WriteFile(path, Pattern(9000) + "old");

    EXPECT_EQ(fetch(fileBlock(url("/Files/Nimbolt.bin"), path)), 0);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchDone});
    EXPECT_EQ(testing_support::ReadFile(path), body);
}

TEST_F(FileModeTest, EmptyBodyLeavesAnEmptyFile) {
    addOverride({{"kind", "file"}, {"body", ""}});
    const std::string path = dir.file("empty.bin");
    testing_support::WriteFile(path, "old");

    EXPECT_EQ(fetch(fileBlock(url("/Files/empty.bin"), path)), 0);
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_EQ(testing_support::ReadFile(path), "");
}

TEST_F(FileModeTest, FailureBeforeTheReplyLeavesTheFileAlone) {
    const std::string path = dir.file("keep.bin");
    testing_support::WriteFile(path, "kept");
    const std::string closed = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());

    EXPECT_EQ(fetch(fileBlock(closed + "/Files/keep.bin", path)), 1);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchFailed});
    EXPECT_EQ(testing_support::ReadFile(path), "kept");
}

TEST_F(FileModeTest, FileThatCannotBeWrittenFails) {
    addOverride({{"kind", "file"}, {"body", "data"}});
    EXPECT_EQ(fetch(fileBlock(url("/Files/x.bin"), dir.file("missing/folder/x.bin"))), 1);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchFailed});
}

TEST_F(FileModeTest, FileModeWithoutAPathFailsWithoutTraffic) {
    EXPECT_EQ(fetch(fileBlock(url("/Files/x.bin"), "")), 1);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchFailed});
    EXPECT_TRUE(serverLog().empty());
}

} // namespace
} // namespace transport_test
