// The downloader against a real reference service, on virtual time.
#include "update/DownLoadInfo.h"
#include "server/update/UpdateFeed.h"
#include "tests/update/UpdateFixture.h"

#include <sys/stat.h>

namespace {

using update::CDownLoadInfo;

class DownLoadInfoTest : public ::testing::Test, public update_testing::UpdateFixture {
protected:
    std::unique_ptr<CDownLoadInfo> start() {
        auto downloader =
            std::make_unique<CDownLoadInfo>(env.loop, owner.id, profile, folder.path(), "1234567");
        EXPECT_EQ(downloader->CreateDataWindow(), 1);
        downloader->SetListAddress(listUrl());
        downloader->SetExpectedVersion(vederiv::kOfferedVersion);
        downloader->ArmListTimer();
        downloader->ArmDownloadTimer();
        return downloader;
    }
    size_t fileRequests() { return server.requestsTo("/Files/"); }
    size_t listRequests() { return server.requestsTo("/Updates/"); }
    std::string package() const { return vederiv::UpdateFileContents(vederiv::kPackageName); }
};

TEST_F(DownLoadInfoTest, FetchesOneFilePerTickThenReportsOnceAndAStartLaterFetchesNothing) {
    auto downloader = start();
    ASSERT_TRUE(env.fastForwardBy(59999));
    EXPECT_EQ(listRequests(), 0u); // the list waits for the first tick
    ASSERT_TRUE(env.fastForwardBy(1));
    EXPECT_EQ(server.requests().back(), "GET /Updates/list.aspx?Magic=47&RegNum=1234567");
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(fileRequests(), 1u);
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(fileRequests(), 2u);
    ASSERT_TRUE(env.fastForwardBy(2 * 60000)); // a tick finds nothing left, the next reports
    EXPECT_EQ(owner.count(update::kMsgAllFilesReady, 1), 1u);
    EXPECT_EQ(testing_support::ReadFile(folder.file(vederiv::kPackageName)), package());
    EXPECT_EQ(profile.GetProfileInt("Download", "AllDownloaded", 0), 1);
    EXPECT_EQ(profile.GetProfileInt("DownLoad", "TotalFileNum", 0), 2);
    EXPECT_EQ(profile.GetProfileStringDecoded("Download", "FileToRun", ""),
              vederiv::kInstallerName);
    EXPECT_EQ(profile.GetProfileInt("Download", "File1Done", 0), 1);
    EXPECT_TRUE(downloader->VerifiedProgram().has_value());
    ASSERT_TRUE(env.fastForwardBy(5 * 60000));
    EXPECT_EQ(owner.count(update::kMsgAllFilesReady), 1u);
    EXPECT_EQ(fileRequests(), 2u);

    // A later run with the same list: nothing is fetched, all-ready follows the list at once.
    downloader.reset();
    auto later = start();
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(owner.count(update::kMsgAllFilesReady), 2u);
    EXPECT_EQ(fileRequests(), 2u);
    EXPECT_EQ(listRequests(), 2u);
}

TEST_F(DownLoadInfoTest, AWrongChecksumDeletesTheFileAndFetchesItAgain) {
    // Right size, wrong content, once.
    ASSERT_TRUE(server.override({{"kind", "file"},
                                 {"body", "x"},
                                 {"repeat", std::to_string(package().size())},
                                 {"times", "1"}}));
    auto downloader = start();
    ASSERT_TRUE(env.fastForwardBy(2 * 60000));
    EXPECT_EQ(fileRequests(), 1u);
    struct stat st {};
    EXPECT_NE(::stat(folder.file(vederiv::kPackageName).c_str(), &st), 0); // deleted
    EXPECT_EQ(profile.GetProfileInt("DownLoad", "FileDoneFailed", -1), 0);
    EXPECT_EQ(downloader->verificationFailures, 1);
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(fileRequests(), 2u);
    EXPECT_EQ(server.requests().back(), "GET /Files/" + std::string(vederiv::kPackageName));
    EXPECT_EQ(testing_support::ReadFile(folder.file(vederiv::kPackageName)), package());
    ASSERT_TRUE(env.fastForwardBy(3 * 60000));
    EXPECT_EQ(owner.count(update::kMsgAllFilesReady), 1u);
}

TEST_F(DownLoadInfoTest, FiveFailedListExchangesGiveUpWithoutFetchingAFile) {
    ASSERT_TRUE(server.override({{"kind", "updates"}, {"truncate", "5"}}));
    auto downloader = start();
    ASSERT_TRUE(env.fastForwardBy(10 * 60000));
    EXPECT_EQ(listRequests(), 5u);
    EXPECT_EQ(owner.count(update::kMsgGiveUp, 0), 1u);
    EXPECT_EQ(fileRequests(), 0u);
    EXPECT_FALSE(env.loop.hasTimer(downloader->hwnd(), update::kTimerList));

    // Bad replies count the same.
    server.reset();
    ASSERT_TRUE(server.override({{"kind", "updates"}, {"body", "4|setup|0|0|x|"}}));
    auto second = start();
    ASSERT_TRUE(env.fastForwardBy(10 * 60000));
    EXPECT_EQ(listRequests(), 5u);
    EXPECT_EQ(owner.count(update::kMsgGiveUp, 0), 2u);
}

TEST_F(DownLoadInfoTest, FailedDownloadsGiveUpAfterTheFifth) {
    // The files live where nothing answers.
    const std::string list = vederiv::SignUpdateList(update_testing::ListText(
        "http://127.0.0.1:1", vederiv::kOfferedVersion, server.now + 3600));
    ASSERT_TRUE(server.override({{"kind", "updates"}, {"body", list}}));
    auto downloader = start();
    ASSERT_TRUE(env.fastForwardBy(20 * 60000));
    EXPECT_EQ(downloader->downloadFailures, 5);
    EXPECT_EQ(owner.count(update::kMsgGiveUp, 0), 1u);
    EXPECT_EQ(owner.count(update::kMsgAllFilesReady), 0u);
    EXPECT_FALSE(env.loop.hasTimer(downloader->hwnd(), update::kTimerDownload));
}

} // namespace
