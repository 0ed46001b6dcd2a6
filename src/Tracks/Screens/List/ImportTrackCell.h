#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

class QLabel;
namespace platform {
class ImageView;
}

// A track loaded on the map: its name in its line colour (grey while hidden), and the
// kilometre-post icon when its posts are shown.
class ImportTrackCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit ImportTrackCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const KorvaTrackInfoPtr &track);
    bool showMileStone() const;
    QLabel *nameLabel() const { return m_nameLabel; }
    platform::ImageView *mileStoneView() const { return m_mileStone; }

    void layoutSubviews() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KorvaTrackInfoPtr m_trackInfo;
    QLabel *m_nameLabel = nullptr;
    platform::ImageView *m_mileStone = nullptr;
};
