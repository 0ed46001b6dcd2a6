#include "Controls/Forms/ImageSettingCell.h"

#include "Controls/Views/ImageViewRemoteImage.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>

ImageSettingCell::ImageSettingCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    m_pictureView = new platform::ImageView(contentView());
    m_pictureView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
}

void ImageSettingCell::setSettingObject(const NSSettingObjectPtr &settingObject)
{
    m_settingObject = settingObject;
    textLabel()->setText(settingObject ? settingObject->title() : QString());
    if (settingObject) {
        const QVariant &content = settingObject->content;
        if (content.typeId() == QMetaType::QString)
            ImageViewRemoteImage::setImageWithFileID(*m_pictureView, content.toString().toLongLong(), QImage(), 32, {}, {});
        else if (content.typeId() == QMetaType::QImage) {
            // A picture at hand: a server picture still loading for a reused cell must not cover it.
            ImageViewRemoteImage::loader().cancelCurrent(m_pictureView);
            m_pictureView->setImage(content.value<QImage>());
        }
    }
    layoutSubviews();
}

void ImageSettingCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_pictureView)
        return;
    const int side = qMax(0, height() - 20);
    // In the cell's terms: 30 points from its right edge, room for a disclosure indicator.
    const QPoint origin = contentView()->mapFrom(this, QPoint(width() - (side + 30), 10));
    m_pictureView->setGeometry(QRect(origin, QSize(side, side)));
}
