#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ImageView.h"

#include <QImage>
#include <QLabel>
#include <QPointer>


// One item of the sticker strip: the sticker in a square with a faint rim, or "无水印" for the
// item that stands for no sticker.
class QXOverlayCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    inline static const QString kReuseIdentifier = QStringLiteral("overlayCell");

    explicit QXOverlayCollectionViewCell(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }
    platform::ImageView *overlayImageView() const { return m_overlayImageView; }
    QImage overlayImage() const { return m_overlayImage; }
    // The image, or the label when it is null.
    void setOverlayImage(const QImage &image);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();

    QImage m_overlayImage;
    QPointer<QLabel> m_textLabel;
    QPointer<platform::ImageView> m_overlayImageView;
};
