#pragma once

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <memory>

// The part of its picture a thumbnail view shows, as a rectangle of the unit square (a
// QRectF property on the view; the whole picture when unset). A cell that shows only the top
// of a tall picture sets a height below 1.
inline constexpr char kThumbContentsRectProperty[] = "pendari-contents-rect";

// One picture of the photo browser: the full picture by file id (above 0) or by address, and
// the thumbnail on the caller's screen that stands in for it while it loads.
class PhotoGroupItem
{
public:
    QWidget *thumbView() const { return m_thumbView; }
    // A KRImageView still showing its own placeholder is no thumbnail of this picture.
    void setThumbView(QWidget *view);

    QSizeF largeImageSize() const { return m_largeImageSize; }
    void setLargeImageSize(const QSizeF &size) { m_largeImageSize = size; }
    QUrl largeImageURL() const { return m_largeImageURL; }
    void setLargeImageURL(const QUrl &url) { m_largeImageURL = url; }
    qint64 largeImageId() const { return m_largeImageId; }
    void setLargeImageId(qint64 fileId) { m_largeImageId = fileId; }

    // The thumbnail view's picture, when it is an image view.
    QImage thumbImage() const;
    // The thumbnail shows only the top part of a tall picture.
    bool thumbClippedToTop() const { return m_thumbView && showsTopPartOnly(m_thumbView); }

    static bool showsTopPartOnly(const QWidget *view);

private:
    QPointer<QWidget> m_thumbView;
    QSizeF m_largeImageSize;
    QUrl m_largeImageURL;
    qint64 m_largeImageId = 0;
};

using PhotoGroupItemPtr = std::shared_ptr<PhotoGroupItem>;
