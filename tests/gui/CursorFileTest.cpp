// Cursor files are read from the program's folder as untrusted input: good
// files decode with their hot spot, every malformed one is refused.
#include "CursorFile.h"
#include "OffscreenApplication.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace qv::gui {
namespace {

// Cursor directory fields are little-endian, so values are converted before their bytes are
// appended, whatever the host order.
void Put16(QByteArray& out, quint16 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}
void Put32(QByteArray& out, quint32 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// One entry of the directory with its image bytes. A side of 256 is written as 0, because the
// entry's size fields are single bytes.
struct Image {
    int side;
    QPoint hotspot;
    QByteArray payload;
};

// A cursor directory of the given type with its images laid out one after
// another behind the entries.
QByteArray Directory(quint16 type, const std::vector<Image>& images) {
    // The header holds a reserved 0, the type and the count. Image data starts after the 6-byte
    // header and the 16-byte entries: one image puts it at 22.
    QByteArray out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (const Image& image : images) {
        out.append(char(image.side == 256 ? 0 : image.side));
        out.append(char(image.side == 256 ? 0 : image.side));
        // The colour count and the reserved byte, both 0.
        out.append(2, char(0));
        // In a cursor entry, these two 16-bit fields hold the hot spot. The size follows at entry
        // byte 8 and the offset at byte 12, so the first entry's size sits at file byte 14 and its
        // offset at 18.
        Put16(out, quint16(image.hotspot.x()));
        Put16(out, quint16(image.hotspot.y()));
        Put32(out, quint32(image.payload.size()));
        Put32(out, offset);
        offset += quint32(image.payload.size());
    }
    for (const Image& image : images) {
        out.append(image.payload);
    }
    return out;
}

// A square PNG, red with its top-left pixel transparent.
QByteArray Png(int side) {
    // The red fill gives the expected centre colour, and the cleared pixel gives the expected
    // top-left.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A square 32-bit DIB, bottom-up: the top row blue, the rest green. With
// alpha 0 everywhere the AND mask decides: the top-left pixel is masked out.
QByteArray Dib(int side, quint8 alpha, int claimedWidth = 0) {
    QByteArray out;
    // A 40-byte info header. The height is doubled because the colour rows and the AND mask rows
    // are stacked. The 24 zero bytes fill the header after the bit count.
    Put32(out, 40);
    Put32(out, quint32(claimedWidth ? claimedWidth : side));
    Put32(out, quint32(side * 2));
    Put16(out, 1);
    Put16(out, 32);
    out.append(24, char(0));
    // Rows are written from the bottom up, so row 0, the top, comes last. Pixels are in B, G, R, A
    // order, so the top row is blue.
    for (int row = side - 1; row >= 0; --row) {
        for (int x = 0; x < side; ++x) {
            const bool top = row == 0;
            out.append(char(top ? 255 : 0)).append(char(top ? 0 : 255)).append(char(0)).append(char(alpha));
        }
    }
    // Mask rows hold one bit per pixel, padded to 32 bits: a side of 16 needs a stride of 4 bytes.
    const int stride = ((side + 31) / 32) * 4;
    for (int row = side - 1; row >= 0; --row) {
        QByteArray mask(stride, char(0));
        if (row == 0) {
            // The high bit of the top row's first byte covers the top-left pixel.
            mask[0] = char(0x80);
        }
        out.append(mask);
    }
    return out;
}

struct Decoded {
    int side;
    QPoint hotspot;
    QRgb topLeft;
    QRgb centre;
};

struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    std::optional<Decoded> decoded; // nothing: the file is refused
};

class CursorFileCase : public ::testing::TestWithParam<Case> {};

// A refused case only checks that nothing came back. A decoded one also checks the size, the hot
// spot and two pixels.
TEST_P(CursorFileCase, DecodesOrRefuses) {
    const Case& c = GetParam();
    const std::optional<CursorImage> cursor = DecodeCursorFile(c.bytes());
    ASSERT_EQ(cursor.has_value(), c.decoded.has_value());
    if (!c.decoded) {
        return;
    }
    const Decoded& d = *c.decoded;
    EXPECT_EQ(cursor->image.size(), QSize(d.side, d.side));
    EXPECT_EQ(cursor->hotspot, d.hotspot);
    EXPECT_EQ(cursor->image.pixel(0, 0), d.topLeft);
    // The centre lies below the top row, so it is green for DIBs and red for PNGs.
    EXPECT_EQ(cursor->image.pixel(d.side / 2, d.side / 2), d.centre);
}

const QRgb kClear = qRgba(0, 0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

const Case kCases[] = {
    {"PngWithHotspot", [] { return Directory(2, {{32, {5, 7}, Png(32)}}); }, Decoded{32, {5, 7}, kClear, kRed}},
    {"DibWithAlpha", [] { return Directory(2, {{16, {3, 4}, Dib(16, 255)}}); }, Decoded{16, {3, 4}, kBlue, kGreen}},
    {"DibWithMaskOnly", [] { return Directory(2, {{16, {0, 0}, Dib(16, 0)}}); }, Decoded{16, {0, 0}, kClear, kGreen}},
    {"LargestImageChosen",
     [] { return Directory(2, {{16, {1, 1}, Png(16)}, {48, {20, 21}, Png(48)}, {32, {2, 2}, Png(32)}}); }, Decoded{48, {20, 21}, kClear, kRed}},
    {"Empty", [] { return QByteArray(); }, std::nullopt},
    {"TruncatedHeader", [] { return Directory(2, {{32, {5, 7}, Png(32)}}).left(4); }, std::nullopt},
    {"TruncatedEntries", [] { return Directory(2, {{32, {5, 7}, Png(32)}}).left(14); }, std::nullopt},
    {"TruncatedImage", [] { return Directory(2, {{32, {5, 7}, Png(32)}}).chopped(10); }, std::nullopt},
    {"ZeroImages", [] { return Directory(2, {}); }, std::nullopt},
    {"IconTypeInsteadOfCursor", [] { return Directory(1, {{32, {5, 7}, Png(32)}}); }, std::nullopt},
    {"CountBeyondTheFile",
     [] {
         QByteArray bytes = Directory(2, {{32, {5, 7}, Png(32)}});
         // Byte 4 is the count's low byte. 200 entries would need 6 + 200 × 16 = 3206 bytes of
         // directory alone, more than the file holds.
         bytes[4] = char(200);
         return bytes;
     },
     std::nullopt},
    {"OffsetPastTheEnd",
     [] {
         QByteArray bytes = Directory(2, {{32, {5, 7}, Png(32)}});
         const quint32 past = qToLittleEndian(quint32(bytes.size() + 1));
         // The first entry's offset, at byte 18, is set one byte past the end of the file.
         bytes.replace(18, 4, reinterpret_cast<const char*>(&past), 4);
         return bytes;
     },
     std::nullopt},
    {"HugeClaimedSize",
     [] {
         QByteArray bytes = Directory(2, {{32, {5, 7}, Png(32)}});
         const quint32 huge = qToLittleEndian(quint32(0xFFFFFFF0u));
         // The first entry's size field, at byte 14, is set to a value far beyond the file.
         bytes.replace(14, 4, reinterpret_cast<const char*>(&huge), 4);
         return bytes;
     },
     std::nullopt},
    {"HugeDibWidth", [] { return Directory(2, {{16, {0, 0}, Dib(16, 255, 0x7FFFFFFF)}}); }, std::nullopt},
    {"PngLargerThanAnyCursor", [] { return Directory(2, {{256, {0, 0}, Png(300)}}); }, std::nullopt},
    {"CorruptPng",
     [] {
         QByteArray png = Png(32);
         // The first 40 bytes of the PNG are kept and every byte after them is overwritten.
         png.replace(40, png.size() - 40, QByteArray(png.size() - 40, char(0x55)));
         return Directory(2, {{32, {5, 7}, png}});
     },
     std::nullopt},
    {"HotspotOutsideTheImage", [] { return Directory(2, {{32, {32, 7}, Png(32)}}); }, std::nullopt},
    {"FileFarTooLarge",
     [] { return Directory(2, {{32, {5, 7}, Png(32)}}).append(QByteArray(5 * 1024 * 1024, char(0))); }, std::nullopt},
};

// Each case is named by its name field, so a failure names the malformed file.
INSTANTIATE_TEST_SUITE_P(Files, CursorFileCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The offscreen application is set up before any cursor is loaded from a path.
TEST(CursorFile, MissingFileGivesNothing) {
    test::OffscreenApplication();
    EXPECT_FALSE(LoadCursorFile(QStringLiteral("/nonexistent/images/hand.cur")).has_value());
}

// The build renders the program's two cursors beside it; both must load with
// the hot spots their drawings name.
TEST(CursorFile, GeneratedCursorsLoad) {
    test::OffscreenApplication();
    // The expected hot spots, in pixels from the top-left, of the two cursors placed under images
    // beside the binaries.
    const struct {
        const char* file;
        QPoint hotspot;
    } cursors[] = {{"hand.cur", {11, 2}}, {"attack.cur", {1, 1}}};
    for (const auto& expected : cursors) {
        const QString path = QStringLiteral(QUORVANE_BIN_DIR "/images/") + QLatin1String(expected.file);
        // Tags each failure with the file it came from, since both files are checked in one test.
        SCOPED_TRACE(path.toStdString());
        const std::optional<QCursor> cursor = LoadCursorFile(path);
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(cursor->hotSpot(), expected.hotspot);
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    }
}

} // namespace
} // namespace qv::gui
