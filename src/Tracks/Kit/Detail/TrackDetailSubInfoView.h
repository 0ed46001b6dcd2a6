#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QWidget>

class QLabel;
namespace platform {
class ImageView;
}

// The white summary panel of a track or sport record: the distance large on the left and four
// figures with icons and captions in a two-by-two grid on the right.
class TrackDetailSubInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit TrackDetailSubInfoView(const QRect &frame, QWidget *parent = nullptr);

    // trackMode: moving time, speed, highest altitude, climb; otherwise the sport figures.
    void refreshTrackData(const KorvaTrackInfoPtr &info, bool trackMode);
    static QString mileageWith(qint64 metres);

    QLabel *firLab() const { return m_firLab; }
    QLabel *firUnitLab() const { return m_firUnitLab; }
    // Cells 0 to 3: second, third, fourth and fifth figure.
    QLabel *valueLabel(int cell) const { return m_cells[cell].value; }
    QLabel *captionLabel(int cell) const { return m_cells[cell].caption; }
    QString iconName(int cell) const { return m_cells[cell].iconName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Cell
    {
        QLabel *value = nullptr;
        QLabel *caption = nullptr;
        platform::ImageView *icon = nullptr;
        QString iconName;
    };
    void setCell(int cell, const QString &html, const QString &icon, const QString &caption);

    QLabel *m_firLab = nullptr;
    QLabel *m_firUnitLab = nullptr;
    Cell m_cells[4];
};

// The compact bar of three figures (distance, moving time, average speed) on a dark band.
class TrackDetailSubView : public QWidget
{
    Q_OBJECT
public:
    explicit TrackDetailSubView(const QRect &frame, QWidget *parent = nullptr);
    void refreshSubViewsWith(const KorvaTrackInfoPtr &info);

    QLabel *mileageLab() const { return m_mileageLab; }
    QLabel *usedTimeLab() const { return m_usedTimeLab; }
    QLabel *averageSpeed() const { return m_averageSpeed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_mileageLab, *m_usedTimeLab, *m_averageSpeed;
};
