#include "Points/Screens/Marks/MarkPointThumbnailCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/Icons/Icons.h"

#include <QFile>
#include <QLabel>

#include <cmath>

int MarkPointThumbnailCell::thumbnailCount(double screenWidth)
{
    return std::max(0, int(std::floor((screenWidth - 10) / 75)));
}

double MarkPointThumbnailCell::thumbnailGap(double screenWidth)
{
    const int n = thumbnailCount(screenWidth);
    return (screenWidth - 60.0 * n) / (n + 1);
}

MarkPointThumbnailCell::MarkPointThumbnailCell(Style style, const QString &reuseIdentifier, QWidget *parent,
                                               double screenWidth)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    const double W = screenWidth > 0 ? screenWidth : platform::kDefaultWindowSize.width();
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setFont(KitStyle::font(FontRole::Body));
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TertiaryText)));
    m_hintLabel = new QLabel(KRLocalizedString(QStringLiteral("可点击查看更多")), contentView());
    m_hintLabel->setFont(KitStyle::font(FontRole::Body));
    m_hintLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hintLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::Brand)));
    m_arrow = new platform::ImageView(Icons::image(IconId::Forward, 24),
                                      contentView());
    m_arrow->setContentMode(platform::ImageView::ContentMode::Center);
    const int n = thumbnailCount(W);
    const double g = thumbnailGap(W);
    for (int i = 0; i < n; ++i) {
        auto *thumb = new platform::ImageView(contentView());
        thumb->setObjectName(QString::number(kThumbnailTagBase + i));
        thumb->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
        thumb->setGeometry(QRectF(g + (g + 60) * i, 28, 65, 65).toRect());
        m_thumbnails << thumb;
    }
    resize(int(W), 100);
}

void MarkPointThumbnailCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    m_titleLabel->setGeometry(10, 2, 100, 21);
    m_hintLabel->setGeometry(width() - 127, 3, 100, 21);
    m_arrow->setGeometry(width() - 27, 3, 22, 22);
}

void MarkPointThumbnailCell::setupCellWithMarkPoints(const TrackPointDataList &marks)
{
    m_titleLabel->setText(KRLocalizedString(QStringLiteral("标注点：%lu个")).replace(QStringLiteral("%lu"), QString::number(marks.size())));
    for (int i = 0; i < m_thumbnails.size(); ++i) {
        QImage image;
        if (i < marks.size() && marks.at(i)) {
            const std::optional<QVariantMap> archive = marks.at(i)->fileInfo();
            const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
            if (!file) {
                image = Icons::image(IconId::MarkTextFile, 24);
            } else if (file->fileType() == 0) {
                QFile bytes(file->localExistFilePath());
                if (!file->localExistFilePath().isEmpty() && bytes.open(QIODevice::ReadOnly))
                    image.loadFromData(bytes.readAll());
                if (image.isNull())
                    image = Icons::image(IconId::MarkPhotoFile, 24);
            } else if (file->fileType() == 1) {
                image = Icons::image(IconId::MarkVoiceFile, 24);
            } else if (file->fileType() == 2) {
                image = Icons::image(IconId::MarkVideoFile, 24);
            }
        }
        m_thumbnails.at(i)->setImage(image);
    }
}
