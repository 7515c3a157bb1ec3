/*
 * Checks the desktop's picture decoding against files written into a temporary directory that each
 * test's fixture makes afresh. Qt writes PNG, BMP and JPEG itself, while gifOf writes the GIF
 * case. Each test decodes through the desktop from DesktopFixture, except the decode-ahead test,
 * which drives its own qt::QtImageDecoder through decodeAhead, finishDecodingAhead and optionally
 * dropDecodedAhead before the decodeFile call it checks.
 */
#include "DesktopFixture.h"
#include "platform/qt/QtCanvas.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

using namespace platform;

// Qt reads GIF but does not write it: a minimal encoder for pictures of at most four colours.
// Every pixel code follows a clear code, so the code width stays at three bits.
QByteArray gifOf(const QImage& image) {
    QList<QRgb> palette;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!palette.contains(image.pixel(x, y)))
                palette.append(image.pixel(x, y));
    // Pads the table to the four entries that the 0x81 header byte announces, so the colour table
    // always has exactly twelve bytes.
    palette.resize(4, qRgb(0, 0, 0));
    QByteArray out("GIF89a");
    // GIF stores sizes and positions little-endian: 120 becomes the bytes 0x78, 0x00.
    auto le16 = [&](int v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    le16(image.width());
    le16(image.height());
    out.append(char(0x81)); // global colour table of 4 entries
    out.append('\0');
    out.append('\0');
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The image descriptor covers the whole screen from (0, 0), and its zero flag byte means no
    // local colour table and no interlacing.
    out.append(',');
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    out.append('\0');
    // With a minimum code size of 2, code 4 is the clear code, code 5 ends the data, and codes
    // start three bits wide.
    out.append(char(2)); // minimum code size
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    // Packs each code least significant bit first, as GIF requires. For example, code(4) then
    // code(1) gives acc 12 in 6 bits; a further code(4) makes acc 268 in 9 bits, so byte 12 goes
    // out and 1 remains in 1 bit.
    auto code = [&](int c) {
        acc |= uint32_t(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            code(4);
            code(int(palette.indexOf(image.pixel(x, y))));
        }
    code(5);
    // Flushes the last partial byte, whose unused high bits are zero.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // LZW data is split into sub-blocks of at most 255 bytes, each preceded by its length.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    // The zero-length block ends the image data, and ';' ends the file.
    out.append('\0');
    out.append(';');
    return out;
}

class ImageDecodeTest : public gui_test::DesktopFixture {
protected:
    QTemporaryDir dir;
};

TEST_F(ImageDecodeTest, ReadsEveryPictureFormatTheSkinsUse) {
    // A 120 × 80 picture: left half red, right half blue.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(220, 20, 20));
    for (int y = 0; y < 80; ++y)
        for (int x = 60; x < 120; ++x)
            picture.setPixel(x, y, qRgb(20, 20, 220));
    struct Case {
        const char* format;
        int tolerance; // lossy formats may move a channel a little
    };
    // Lossless formats must give the exact channels, while JPEG may shift a channel by up to 12.
    for (const Case& k : {Case{"png", 0}, Case{"bmp", 0}, Case{"gif", 0}, Case{"jpg", 12}}) {
        const QString path = dir.filePath(QString("skin.") + k.format);
        if (QByteArray(k.format) == "gif") {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gifOf(picture));
        } else {
            ASSERT_TRUE(picture.save(path, k.format)) << k.format;
        }
        auto canvas = desktop->images().decodeFile(path.toStdString());
        ASSERT_TRUE(canvas) << k.format;
        EXPECT_EQ(canvas->width(), 120);
        EXPECT_EQ(canvas->height(), 80);
        // Samples sit 50 columns from the colour edge at x = 60, away from where JPEG compression
        // can blend the two halves.
        const Color left = canvas->pixel(10, 40), right = canvas->pixel(110, 40);
        EXPECT_NEAR(redOf(left), 220, k.tolerance) << k.format;
        EXPECT_NEAR(blueOf(left), 20, k.tolerance) << k.format;
        EXPECT_NEAR(redOf(right), 20, k.tolerance) << k.format;
        EXPECT_NEAR(blueOf(right), 220, k.tolerance) << k.format;
    }
}

TEST_F(ImageDecodeTest, MissingOrBrokenFilesGiveNothing) {
    EXPECT_FALSE(desktop->images().decodeFile(dir.filePath("absent.jpg").toStdString()));
    const QString broken = dir.filePath("broken.jpg");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();
    EXPECT_FALSE(desktop->images().decodeFile(broken.toStdString()));
}

TEST_F(ImageDecodeTest, SeeThroughPartsOfAPictureBecomeBlack) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(1, 1, qRgba(0, 255, 0, 255));
    const QString path = dir.filePath("logo.png");
    ASSERT_TRUE(picture.save(path));
    auto canvas = desktop->images().decodeFile(path.toStdString());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->pixel(1, 1), rgb(0, 255, 0));
    // A pixel that was fully transparent comes back black rather than keeping any colour of its
    // own.
    EXPECT_EQ(canvas->pixel(2, 2), rgb(0, 0, 0));
}

// Whatever was decoded ahead, decodeFile gives the file as it is when asked: the same picture,
// one saved over it meanwhile (written beside and renamed, as downloads are), or nothing.
TEST_F(ImageDecodeTest, APictureDecodedAheadIsTheFileAsItIsWhenAsked) {
    qt::QtImageDecoder decoder;
    auto solid = [](QColor colour) {
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    };
    enum class Meanwhile { Nothing, SavedOver, Removed, Dropped };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        std::optional<Color> expected;
    };
    for (const Case& k : {Case{"unchanged", Meanwhile::Nothing, rgb(200, 0, 0)},
                          Case{"saved over", Meanwhile::SavedOver, rgb(0, 0, 200)},
                          Case{"removed", Meanwhile::Removed, std::nullopt},
                          Case{"dropped", Meanwhile::Dropped, rgb(200, 0, 0)}}) {
        // Each case writes its own file, so a file renamed or removed in one case cannot affect
        // the next.
        const QString path = dir.filePath(QString("back-%1.png").arg(int(k.meanwhile)));
        ASSERT_TRUE(solid(QColor(200, 0, 0)).save(path));
        decoder.decodeAhead(path.toStdString());
        // Waiting here ensures that the change made next happens after decoding, so the test
        // checks that the kept picture is not handed out once the file differs.
        decoder.finishDecodingAhead(); // what follows happens to a picture already decoded
        if (k.meanwhile == Meanwhile::SavedOver) {
            const QString beside = path + ".part";
            ASSERT_TRUE(solid(QColor(0, 0, 200)).save(beside, "png"));
            // Renaming replaces the path in one step, so the decoder never sees a half-written
            // file, only the old one or the new one.
            ASSERT_TRUE(std::rename(qPrintable(beside), qPrintable(path)) == 0);
        } else if (k.meanwhile == Meanwhile::Removed) {
            ASSERT_TRUE(QFile::remove(path));
        } else if (k.meanwhile == Meanwhile::Dropped) {
            // Once the kept picture is dropped, decodeFile must read the unchanged file from disk
            // and still give red.
            decoder.dropDecodedAhead();
        }
        auto canvas = decoder.decodeFile(path.toStdString());
        if (!k.expected) {
            EXPECT_FALSE(canvas) << k.name;
            continue;
        }
        ASSERT_TRUE(canvas) << k.name;
        EXPECT_EQ(canvas->pixel(3, 2), *k.expected) << k.name;
    }
}

} // namespace
