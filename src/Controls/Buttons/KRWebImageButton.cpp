/*
 * Shows a server picture on the button: the placeholder goes in first, and the reply callback
 * later puts the picture in its place and switches the image view from centred to the final
 * content mode.
 */
#include "Controls/Buttons/KRWebImageButton.h"

#include "Controls/Icons/Icons.h"
#include "Core/Network/RemoteImage/ButtonRemoteImage.h"

#include <QPointer>

KRWebImageButton::KRWebImageButton(QWidget *parent)
    : KRButton(parent)
    , m_placeholder(Icons::image(IconId::ImagePlaceholder, 60))
{
}

void KRWebImageButton::setFileId(qint64 fileId, int fileSpec, unsigned)
{
    m_fileId = fileId;
    setContentMode(ContentMode::Center);
    // The mode is copied now, so changing it during a load affects the next load only. The guarded
    // pointer turns null if the button is destroyed before the reply.
    const ContentMode finalMode = m_finalMode;
    QPointer<KRWebImageButton> self(this);
    ButtonRemoteImage::setImageWithFileId(
        *this, fileId, m_placeholder, fileSpec,
        [self, finalMode](const RemoteImageReply *, const QImage &image) {
            if (!self)
                return;
            self->setImage(image, Normal);
            self->imageView()->setContentMode(finalMode);
        },
        {});
    // The loader shows the placeholder through the icon before it returns.
    reloadContent();
}
