// Windows cursor files (.cur): an icon directory of type 2 whose entries
// carry a hot spot, each image a PNG or a 32-bit DIB. The files come from the
// program's folder and are read as untrusted input.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace qv::gui {

struct CursorImage {
    QImage image;   // ARGB32 premultiplied
    QPoint hotspot; // inside the image
};

// Decodes the largest image of a cursor file; nullopt for anything malformed.
std::optional<CursorImage> DecodeCursorFile(const QByteArray& bytes);

// Reads and decodes a cursor file; needs a QGuiApplication (the cursor holds
// a pixmap). nullopt when the file is missing, too large or malformed.
std::optional<QCursor> LoadCursorFile(const QString& path);

} // namespace qv::gui
