#pragma once

#include "Core/Network/RemoteImage/RemoteImageLoader.h"

#include <QImage>

class QAbstractButton;

// Pictures of the file server by file id and spec for a button's normal state. The success
// callback puts the picture on the button; the placeholder is set while it loads.
class ButtonRemoteImage
{
public:
    static void setImageWithFileId(QAbstractButton &button, qint64 fileId, const QImage &placeholderImage, int spec,
                                   RemoteImageSuccess success, RemoteImageFailure failure);

    static RemoteImageLoader &loader();
    static void clearMemoryCache();

private:
    static void fetch(QAbstractButton &button, qint64 fileId, int spec, RemoteImageSuccess success,
                      RemoteImageFailure failure);
};
