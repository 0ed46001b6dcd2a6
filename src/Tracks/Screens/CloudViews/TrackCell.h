/*
 * Declares a table cell that keeps the track it shows together with the views that show it.
 * Content enters through setTrackData, while heightFromTrack tells the list which of the two fixed
 * heights the same track needs. The two must agree on when a slogan counts.
 */
#pragma once

#include "Controls/Cells/AKTableViewCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>

class KRImageView;
class QLabel;
class QPushButton;

// One cloud track of another user in a list: thumbnail, name with the official badge, one
// line of type, distance and duration, the creator, the praise count and, where the list
// allows it, the slogan under a separator.
class TrackCell : public AKTableViewCell
{
    Q_OBJECT
public:
    // Just covers the separator's line at y 85.
    static constexpr double kShortHeight = 86;
    // Leaves room for the description, which runs from y 90 to 112, and 6 below it.
    static constexpr double kTallHeight = 118;
    // Left edge shared by the texts, the separator and the description, clear of the thumbnail.
    static constexpr double kTextLeft = 88;

    // The identifier has to match the one a list uses to look for reusable cells.
    explicit TrackCell(const QString &reuseIdentifier = QStringLiteral("TrackCell"), QWidget *parent = nullptr);

    static TrackCell *createCellFromNib();
    static double heightFromTrack(const KorvaTrackInfoPtr &track, bool allowDescription);

    KorvaTrackInfoPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackInfoPtr &track);

    KRImageView *thumbnailImageView() const { return m_thumbnailImageView; }
    QLabel *guanfangLab() const { return m_guanfangLab; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *trackTypeLabel() const { return m_trackTypeLabel; }
    QPushButton *distanceLabel() const { return m_distanceLabel; }
    QPushButton *timeLabel() const { return m_timeLabel; }
    QPushButton *userLabel() const { return m_userLabel; }
    QPushButton *likeButton() const { return m_likeButton; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    QWidget *spliter() const { return m_spliter; }
    QWidget *infoLine() const { return m_infoLine; }

    void layoutSubviews() override;

private:
    KorvaTrackInfoPtr m_trackData;
    // Plain pointers without a delete: the views are children of the content view or of the info
    // line, and Qt destroys them with their parent.
    KRImageView *m_thumbnailImageView = nullptr;
    QLabel *m_guanfangLab = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_infoLine = nullptr;
    QPushButton *m_trackTypeLabel = nullptr;
    QPushButton *m_distanceLabel = nullptr;
    QPushButton *m_timeLabel = nullptr;
    QPushButton *m_userLabel = nullptr;
    QPushButton *m_likeButton = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QWidget *m_spliter = nullptr;
};
