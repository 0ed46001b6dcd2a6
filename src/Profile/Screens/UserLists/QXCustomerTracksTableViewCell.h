#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <memory>

class KorvaTrackInfo;
class KRImageView;
class QLabel;
namespace platform {
class ImageView;
}

// The row of another user's track list: a white card with the thumbnail, the name, the track
// type with its icon, the length and the duration.
class QXCustomerTracksTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("customerTrackCell");
    static constexpr double kRowHeight = 87;
    static constexpr int kThumbnailSpec = 21;

    explicit QXCustomerTracksTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    std::shared_ptr<KorvaTrackInfo> track() const { return m_track; }
    // Stores the track and fills the row.
    void setTrack(const std::shared_ptr<KorvaTrackInfo> &track);

    KRImageView *iconImageView() const { return m_iconImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    platform::ImageView *categoryIcon() const { return m_categoryIcon; }
    QLabel *categoryLabel() const { return m_categoryLabel; }
    QLabel *distenceLabel() const { return m_distenceLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<KorvaTrackInfo> m_track;
    QWidget *m_cardView = nullptr;
    KRImageView *m_iconImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::ImageView *m_categoryIcon = nullptr;
    QLabel *m_categoryLabel = nullptr;
    QLabel *m_distenceLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};
