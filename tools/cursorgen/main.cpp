// quorvane-cursorgen SVG OUTPUT --size N [--hotspot X,Y | --png]
// Renders a cursor drawing and writes it as a Windows cursor file: one
// directory entry of type 2 carrying the hot spot, with a PNG image. With
// --png it writes the image alone (the desktop's icon sizes).
#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <QtEndian>

#include <cstdio>

namespace {

// Writes the value in little-endian byte order, the order the cursor file's header fields use,
// whatever the host's order.
void Append16(QByteArray& out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void Append32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// Lays out a 6-byte header (zero, type 2, one image) and one 16-byte directory entry, then the
// PNG. For example, side 32, hot spot (5,3) and a 1000-byte PNG give the entry bytes 32, 32, 0, 0,
// then 5 and 3 as 16-bit values, the size 1000 and the offset 22, and a file of 1022 bytes.
QByteArray CursorFile(const QByteArray& png, int side, QPoint hotspot) {
    QByteArray out;
    Append16(out, 0);
    Append16(out, 2); // cursor
    Append16(out, 1); // one image
    // A side must fit one byte here, so 256 is written as 0; every side from 1 to 255 is written
    // as it is.
    out.append(char(side == 256 ? 0 : side));
    out.append(char(side == 256 ? 0 : side));
    out.append(char(0)); // no palette
    out.append(char(0));
    // The hot spot takes the two 16-bit fields after width, height and palette; main's check keeps
    // both values from 0 to side minus one.
    Append16(out, quint16(hotspot.x()));
    Append16(out, quint16(hotspot.y()));
    Append32(out, quint32(png.size()));
    // The image data starts right after the header and the single entry.
    Append32(out, 6 + 16);
    out.append(png);
    return out;
}

// Returns 1 so that main can end with the message printed and a failure status in one statement.
int Fail(const QString& message) {
    std::fprintf(stderr, "quorvane-cursorgen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders an SVG cursor drawing into a .cur file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("svg"), QStringLiteral("the drawing"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("the cursor file to write"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("side in pixels (1 to 256)"),
                                        QStringLiteral("N"), QStringLiteral("32"));
    const QCommandLineOption hotspotOption(QStringLiteral("hotspot"), QStringLiteral("hot spot in pixels"),
                                           QStringLiteral("X,Y"), QStringLiteral("0,0"));
    const QCommandLineOption pngOption(QStringLiteral("png"), QStringLiteral("write a plain PNG image"));
    parser.addOption(sizeOption);
    parser.addOption(hotspotOption);
    parser.addOption(pngOption);
    // Handles --help itself and exits, before the arguments are checked.
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2) {
        return Fail(QStringLiteral("expected the drawing and the output file"));
    }
    bool sizeOk = false;
    const int side = parser.value(sizeOption).toInt(&sizeOk);
    const QStringList hot = parser.value(hotspotOption).split(QLatin1Char(','));
    bool xOk = false;
    bool yOk = false;
    // Without exactly two comma-separated parts, xOk and yOk stay false and the check below
    // rejects the option.
    const QPoint hotspot = hot.size() == 2 ? QPoint(hot[0].toInt(&xOk), hot[1].toInt(&yOk)) : QPoint();
    if (!sizeOk || side < 1 || side > 256) {
        return Fail(QStringLiteral("--size must be 1 to 256"));
    }
    // The square holds pixels 0 to side minus one, so for side 32 the hot spot 32,0 is refused. It
    // is checked even with --png, which does not use it.
    if (!xOk || !yOk || !QRect(0, 0, side, side).contains(hotspot)) {
        return Fail(QStringLiteral("--hotspot must be X,Y inside the image"));
    }

    QSvgRenderer renderer(arguments[0]);
    if (!renderer.isValid()) {
        return Fail(QStringLiteral("cannot read the drawing %1").arg(arguments[0]));
    }
    // Filled transparent first, so that whatever the drawing leaves uncovered stays clear.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter lives only in this block, so painting has ended before the image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing is scaled to the whole square, whatever its own size.
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return Fail(QStringLiteral("cannot encode the image"));
    }

    // With --png the PNG bytes are written alone; otherwise they are wrapped in the cursor header.
    const QByteArray file = parser.isSet(pngOption) ? png : CursorFile(png, side, hotspot);
    // QSaveFile writes a temporary file and replaces the output only on commit, so a failed run
    // leaves an existing file as it was.
    QSaveFile output(arguments[1]);
    if (!output.open(QIODevice::WriteOnly) || output.write(file) < 0 || !output.commit()) {
        return Fail(QStringLiteral("cannot write %1").arg(arguments[1]));
    }
    return 0;
}
