#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QObject;

// Pictures that come from other people, decoded on a worker (the main thread never waits for
// one) and no larger than they are shown, through RemoteImageLoader::decodeScaled: the reader
// scales while it decodes, within an allocation limit, at most kLargestDecodedSide a side.
namespace ScaledPicture {

// bound: the pixels shown, empty when not known. done runs on the main thread, and not at all
// once context is gone.
using Done = std::function<void(const QImage &image)>;
void decodeAsync(const QByteArray &bytes, const QSize &bound, const QObject *context, Done done);
void decodeFileAsync(const QString &path, const QSize &bound, const QObject *context, Done done);

// For tests: called on the decoding thread with the size decoded.
void setDecodeObserver(std::function<void(const QSize &decoded)> observer);

} // namespace ScaledPicture
