#pragma once

#include "Platform/UI/CollectionView.h"
#include "Tracks/Services/Model/TrackPointData.h"

class QLabel;
class TrackMarkDetailCell;
namespace platform {
class ImageView;
}

class TrackMarkDetailCellDelegate
{
public:
    virtual ~TrackMarkDetailCellDelegate() = default;
    virtual void trackMarkDetailCellDidClickLink(TrackMarkDetailCell *cell, const QString &link) {}
};

// One page of the mark pager of a track detail: the mark's thumbnail (its photo, or an icon
// for a voice, video or text mark), its name with web links made tappable, and its time.
// A missing photo thumbnail is fetched from the file server once and kept.
class TrackMarkDetailCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr qint32 kThumbnailSpec = 91;
    static inline const QString kReuseIdentifier = QStringLiteral("TrackMarkDetailCell");

    explicit TrackMarkDetailCell(QWidget *parent = nullptr);

    void refreshMarkSubViewWithPointData(const TrackPointDataPtr &point);
    TrackPointDataPtr pointData() const { return m_pointData; }
    TrackMarkDetailCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(TrackMarkDetailCellDelegate *delegate) { m_delegate = delegate; }

    QLabel *nameLab() const { return m_nameLab; }
    QLabel *timeLab() const { return m_timeLab; }
    platform::ImageView *imgView() const { return m_imgView; }
    // The name of the picture the thumbnail shows ("" for a photo).
    QString thumbnailName() const { return m_thumbnailName; }

    // The name as rich text: web addresses become links, everything else stays plain text.
    static QString htmlForName(const QString &name);
    void linkActivated(const QString &link);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QLabel *m_nameLab = nullptr;
    platform::ImageView *m_imgView = nullptr;
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_timeLab = nullptr;
    TrackMarkDetailCellDelegate *m_delegate = nullptr;
    TrackPointDataPtr m_pointData;
    QString m_thumbnailName;
};
