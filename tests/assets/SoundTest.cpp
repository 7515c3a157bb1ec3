// The sounds: plain RIFF PCM files, short, audible, without clipping or clicks.
#include "AssetFiles.h"
#include "ResourceNames.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace assets_test;

namespace {

std::uint32_t U32(const QByteArray& b, int at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const QByteArray& b, int at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

} // namespace

TEST(Sounds, AreShortMonoPcmWithoutClicks) {
    QByteArray previous;
    for (int id : {1017, 1018, 1417}) {
        SCOPED_TRACE(id);
        QFile f(ProgramDir() + "/" +
                QString::fromStdString(
                    nimbolt::assets::ResourceFile(nimbolt::assets::ResourceKind::Wave, id)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        ASSERT_GE(b.size(), 44);
        EXPECT_EQ(b.left(4), "RIFF");
        EXPECT_EQ(U32(b, 4), std::uint32_t(b.size() - 8));
        EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1); // PCM
        EXPECT_EQ(U16(b, 22), 1); // mono
        EXPECT_EQ(U32(b, 24), 22050u);
        EXPECT_EQ(U32(b, 28), 44100u);
        EXPECT_EQ(U16(b, 32), 2);
        EXPECT_EQ(U16(b, 34), 16);
        EXPECT_EQ(b.mid(36, 4), "data");
        const std::uint32_t bytes = U32(b, 40);
        ASSERT_EQ(bytes, std::uint32_t(b.size() - 44));
        const int samples = int(bytes / 2);
        EXPECT_GT(samples, 22050 / 5);
        EXPECT_LT(samples, 22050); // under a second
        int peak = 0;
        for (int i = 0; i < samples; ++i)
            peak = std::max(peak, std::abs(int(std::int16_t(U16(b, 44 + 2 * i)))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(int(std::int16_t(U16(b, 44)))), 1000);
        EXPECT_LT(std::abs(int(std::int16_t(U16(b, 44 + 2 * (samples - 1))))), 1000);
        EXPECT_NE(b, previous); // each event has its own sound
        previous = b;
    }
}
