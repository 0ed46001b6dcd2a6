/*
 * Declares the row used by the album pop-up. It keeps a shared pointer to the album it shows, so a
 * tap handler or test can read back the same object that filled the labels.
 */
#pragma once

#include "Controls/Cells/AKTableViewCell.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

class KRImageView;
class QLabel;
namespace platform {
class ImageView;
}

// One album in the collect pop-up: cover, name and track count.
class AddTrackCell : public AKTableViewCell
{
    Q_OBJECT
public:
    explicit AddTrackCell(const QString &reuseIdentifier = QStringLiteral("Cell"), QWidget *parent = nullptr);

    TrackAlbumDataPtr trackAlbumData() const { return m_trackAlbumData; }
    // Stores the pointer before anything else; a null album ends the call there, with the views
    // not touched.
    void setTrackAlbumData(const TrackAlbumDataPtr &album);
    QLabel *nameLab() const { return m_nameLab; }
    QLabel *countLab() const { return m_countLab; }
    KRImageView *iconImgView() const { return m_iconImgView; }

    void layoutSubviews() override;

private:
    TrackAlbumDataPtr m_trackAlbumData;
    KRImageView *m_iconImgView = nullptr;
    platform::ImageView *m_trackIconImgView = nullptr;
    QLabel *m_nameLab = nullptr;
    QLabel *m_countLab = nullptr;
};
