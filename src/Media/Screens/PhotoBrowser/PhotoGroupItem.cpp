/*
 * Ties a picture to the thumbnail view it flies from and back to, and refuses a view that has no
 * picture of its own yet.
 */
#include "Media/Screens/PhotoBrowser/PhotoGroupItem.h"

#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ImageView.h"

#include <QRectF>
#include <QVariant>

void PhotoGroupItem::setThumbView(QWidget *view)
{
    if (const auto *remote = qobject_cast<const KRImageView *>(view)) {
        // The same picture object: the view has not received its own picture yet.
        if (remote->image().cacheKey() == remote->placeholderImage().cacheKey())
            return;
    }
    m_thumbView = view;
}

QImage PhotoGroupItem::thumbImage() const
{
    if (const auto *image = qobject_cast<const platform::ImageView *>(m_thumbView.data()))
        return image->image();
    return {};
}

bool PhotoGroupItem::showsTopPartOnly(const QWidget *view)
{
    if (!view)
        return false;
    const QVariant contents = view->property(kThumbContentsRectProperty);
    return contents.isValid() && contents.toRectF().height() < 1;
}
