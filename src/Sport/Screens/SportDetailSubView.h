#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QWidget>

class QLabel;

namespace platform {
class ImageView;
}

// A translucent summary card of one sport record: type and icon, calories, steps for sports
// that count them, distance, moving time and average speed.
class SportDetailSubView : public QWidget
{
    Q_OBJECT
public:
    explicit SportDetailSubView(const QRect &frame, QWidget *parent = nullptr);

    void refreshDataWith(const KorvaTrackInfo &record);
    static QString distanceText(float metres);  // value and unit
    static QString speedText(float metresPerSecond);
    static QString movingTimeText(const KorvaTrackInfo &record); // "HH:MM:SS"

    QLabel *typeLab() const { return m_typeLab; }
    QLabel *usedKcalLab() const { return m_usedKcalLab; }
    QLabel *stepCountLab() const { return m_stepCountLab; }
    QLabel *mileageLab() const { return m_mileageLab; }
    QLabel *usedTimeLab() const { return m_usedTimeLab; }
    QLabel *averageSpeed() const { return m_averageSpeed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    platform::ImageView *m_iconImgView;
    QLabel *m_typeLab, *m_usedKcalLab, *m_stepCountLab, *m_mileageLab, *m_usedTimeLab, *m_averageSpeed;
};

// A grid of the sport types of a named list, three to a row, that tells its delegate which
// entry was tapped.
class SportTypeView;
class SportTypeViewDelegate
{
public:
    virtual ~SportTypeViewDelegate() = default;
    virtual void clickSportTypeView(SportTypeView *view, qint64 index) = 0;
};

class SportTypeView : public QWidget
{
    Q_OBJECT
public:
    SportTypeView(const QRect &frame, const QString &listName, qint64 numOneLine, QWidget *parent = nullptr);
    SportTypeViewDelegate *delegate = nullptr; // not owned
    const QVariantList &resources() const { return m_resources; }
    QSizeF itemSize() const;
    int rows() const;
    QWidget *itemAt(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 m_numOneLine;
    QVariantList m_resources;
    QList<QWidget *> m_items;
};

// The display model of one row of a sport record list.
struct SportListCellModel
{
    qint64 sportType = -1;
    QString timeStr;
    double mileage = 0;
    double usedTime = 0;
    qint64 kcal = 0;
    QString startPlace;
    QString endPlace;
};
