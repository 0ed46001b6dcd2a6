#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Events/KRActivitySingPoint.h"

class QLabel;

// A row of an event's sign-in point list: the point's name and distance from the first point,
// and for a signed point the rank and time with a success mark.
class ActivitySignListCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ActivitySignListCell");
    static constexpr double kRowHeight = 60;

    explicit ActivitySignListCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                  QWidget *parent = nullptr);

    const KRActivitySingPointPtr &activitySingPoint() const { return m_activitySingPoint; }
    void setActivitySingPoint(const KRActivitySingPointPtr &point);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *distanceLabel() const { return m_distanceLabel; }
    QLabel *rankLabel() const { return m_rankLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *statusImageView() const { return m_statusImageView; }
    // The picture name of the status mark shown.
    QString statusImageName() const { return m_statusImageName; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildViews();
    void layoutViews();

    KRActivitySingPointPtr m_activitySingPoint;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_rankLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_statusImageView = nullptr;
    QString m_statusImageName;
};
