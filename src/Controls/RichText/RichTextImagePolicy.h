#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

// Which pictures of user-written rich text may be fetched: only over https and only from the
// hosts of the server environment (API, upload, file server, web). Everything else keeps its
// placeholder, so a description can neither reach other servers nor drop to plain http.
class RichTextImagePolicy
{
public:
    // A download is cut off past this size and a picture past these dimensions is not decoded.
    static constexpr qint64 kMaxImageBytes = 5 * 1024 * 1024;
    static constexpr int kMaxImageSide = 4096;

    static QSet<QString> allowedHosts();
    static bool isAllowedImageUrl(const QUrl &url);
};
