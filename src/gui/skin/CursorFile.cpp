/*
 * Decodes Windows cursor files into a cursor image and its hot spot, rejecting anything malformed.
 * DecodeCursorFile checks the icon directory, picks the entry with the largest stated area, and
 * slices out that entry's payload. The payload goes to the PNG reader when it starts with the PNG
 * signature and to a 32-bit DIB decoder otherwise. The result is accepted only if the hot spot
 * lies inside the image. LoadCursorFile reads the file under the same size cap and wraps the
 * result in a QCursor.
 */
#include "CursorFile.h"

#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv::gui {
namespace {

// ReadRegularFile is given the same cap, so an oversized file is refused before it is decoded.
constexpr qsizetype kMaxFileSize = 4 * 1024 * 1024; // far above any real cursor
// A directory byte of 0 stands for 256, so no entry can state more than this; both decoders apply
// the same limit.
constexpr int kMaxSide = 256;                      // the largest side a directory entry can state
// The directory holds a reserved word, a type and a count; each following 16-byte entry holds the
// width byte, the height byte, the hot spot at +4 and +6, the size at +8 and the offset at +12.
constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
// This is the header size a DIB payload must state in its first four bytes; any other value is
// rejected.
constexpr quint32 kDibHeaderSize = 40;

// Little-endian reads at a position already checked to lie inside the data.
quint16 U16(const QByteArray& data, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + at;
    // For example, bytes 0x34 0x12 give 0x1234.
    return static_cast<quint16>(p[0] | (p[1] << 8));
}
quint32 U32(const QByteArray& data, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

struct Entry {
    // This is an area, not a side: 32×32 gives 1024, and a stated 0×0 counts as 256×256, which
    // gives 65536.
    int side;       // stated width × height, for choosing the largest
    QPoint hotspot;
    quint32 size;
    quint32 offset;
};

std::optional<QImage> DecodePng(const QByteArray& payload) {
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Qt's own PNG reader, without first asking every image format plugin
    // whether it reads PNG: that loads them all (15 libraries) at start.
    reader.setAutoDetectImageFormat(false);
    // The header alone gives the size, so oversized images are rejected before their pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide) {
        return std::nullopt;
    }
    QImage image = reader.read();
    // An image whose decoded size differs from the size in its header is refused.
    if (image.isNull() || image.size() != size) {
        return std::nullopt;
    }
    return image;
}

// A 32-bit BI_RGB DIB: rows bottom-up in BGRA, followed by a 1-bit AND mask
// that only counts when the alpha channel is empty (old-style cursors).
std::optional<QImage> DecodeDib(const QByteArray& payload) {
    if (payload.size() < qsizetype(kDibHeaderSize) || U32(payload, 0) != kDibHeaderSize) {
        return std::nullopt;
    }
    const auto width = static_cast<qint32>(U32(payload, 4));
    // The stated height covers the colour rows and the mask together: a 32×32 cursor states 64.
    const auto doubledHeight = static_cast<qint32>(U32(payload, 8));
    const quint16 bitCount = U16(payload, 14);
    const quint32 compression = U32(payload, 16);
    // A height of zero or below is rejected, and so is an odd one, because it cannot split evenly
    // into colour and mask.
    if (bitCount != 32 || compression != 0 || width <= 0 || width > kMaxSide || doubledHeight <= 0 ||
        doubledHeight % 2 != 0 || doubledHeight / 2 > kMaxSide) {
        return std::nullopt;
    }
    const int height = doubledHeight / 2;
    // For example, 32×32 gives 4096 bytes.
    const qsizetype colourBytes = qsizetype(width) * height * 4;
    // Mask rows are padded to 32 bits: a width of 32 gives 4 bytes, and a width of 33 gives 8.
    const qsizetype maskStride = ((width + 31) / 32) * 4;
    const qsizetype pixelsAt = kDibHeaderSize;
    if (payload.size() - pixelsAt < colourBytes) {
        return std::nullopt;
    }
    // A payload too short for the mask is still accepted; with no mask, no pixel is made
    // transparent by it.
    const bool hasMask = payload.size() - pixelsAt - colourBytes >= maskStride * height;
    const auto* pixels = reinterpret_cast<const uchar*>(payload.constData()) + pixelsAt;

    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom-up, so image row 0 reads the last stored row.
        const uchar* source = pixels + qsizetype(height - 1 - row) * width * 4;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < width; ++x) {
            const uchar* p = source + qsizetype(x) * 4;
            // The stored bytes are in blue, green, red, alpha order.
            target[x] = qRgba(p[2], p[1], p[0], p[3]);
            anyAlpha = anyAlpha || p[3] != 0;
        }
    }
    // When every alpha byte is zero, the colour is made opaque and the mask alone decides which
    // pixels are transparent.
    if (!anyAlpha) {
        const uchar* mask = pixels + colourBytes;
        for (int row = 0; row < height; ++row) {
            const uchar* maskRow = mask + qsizetype(height - 1 - row) * maskStride;
            auto* target = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int x = 0; x < width; ++x) {
                // Mask bits run from the most significant bit down: x 0 is bit 7 of byte 0, and x
                // 9 is bit 6 of byte 1.
                const bool transparent = hasMask && ((maskRow[x / 8] >> (7 - x % 8)) & 1);
                target[x] = transparent ? qRgba(0, 0, 0, 0) : (target[x] | 0xFF000000u);
            }
        }
    }
    return image;
}

std::optional<std::vector<Entry>> ReadDirectory(const QByteArray& bytes) {
    // The reserved word must be 0 and the type must be 2, which is what separates a cursor from an
    // icon.
    if (bytes.size() < kDirectorySize || U16(bytes, 0) != 0 || U16(bytes, 2) != 2) {
        return std::nullopt;
    }
    const quint16 count = U16(bytes, 4);
    // For example, a count of 2 needs at least 6 + 32 = 38 bytes.
    if (count == 0 || bytes.size() < kDirectorySize + qsizetype(count) * kEntrySize) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype at = kDirectorySize + qsizetype(i) * kEntrySize;
        const int width = bytes.at(at) == 0 ? 256 : uchar(bytes.at(at));
        const int height = bytes.at(at + 1) == 0 ? 256 : uchar(bytes.at(at + 1));
        const Entry entry{width * height, QPoint(U16(bytes, at + 4), U16(bytes, at + 6)),
                          U32(bytes, at + 8), U32(bytes, at + 12)};
        // Unsigned: an offset past the end cannot wrap around the subtraction.
        if (entry.offset > quint64(bytes.size()) || entry.size == 0 ||
            entry.size > quint64(bytes.size()) - entry.offset) {
            // A single bad entry rejects the whole file, even if another entry would decode.
            return std::nullopt;
        }
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

std::optional<CursorImage> DecodeCursorFile(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileSize) {
        return std::nullopt;
    }
    const auto entries = ReadDirectory(bytes);
    if (!entries) {
        return std::nullopt;
    }
    // The directory check guarantees at least one entry; among equal areas, max_element keeps the
    // first.
    const Entry& entry = *std::max_element(entries->begin(), entries->end(),
                                           [](const Entry& a, const Entry& b) { return a.side < b.side; });
    const QByteArray payload = bytes.mid(entry.offset, entry.size);
    const std::optional<QImage> image =
        payload.startsWith("\x89PNG\r\n\x1a\n") ? DecodePng(payload) : DecodeDib(payload);
    // For example, a 32×32 image rejects a hot spot at (32, 0), because valid coordinates end at
    // 31.
    if (!image || !image->rect().contains(entry.hotspot)) {
        return std::nullopt;
    }
    return CursorImage{image->convertToFormat(QImage::Format_ARGB32_Premultiplied), entry.hotspot};
}

std::optional<QCursor> LoadCursorFile(const QString& path) {
    // The path is encoded with the local file-name encoding.
    const FileReadResult read = ReadRegularFile(QFile::encodeName(path).toStdString(),
                                                static_cast<std::size_t>(kMaxFileSize));
    if (!read.Ok()) {
        return std::nullopt;
    }
    const std::optional<CursorImage> cursor = DecodeCursorFile(QByteArray::fromStdString(read.bytes));
    if (!cursor) {
        return std::nullopt;
    }
    // The pixmap is made here, which is why a QGuiApplication must exist.
    return QCursor(QPixmap::fromImage(cursor->image), cursor->hotspot.x(), cursor->hotspot.y());
}

} // namespace qv::gui
