#pragma once

#include "Map/Screens/UserLocation/QXCompassDisc.h"

#include <QString>
#include <QTransform>
#include <QWidget>

class QLabel;

// The compass mode's overlay: the ring centred over the map, two hairlines through the
// centre and the heading in degrees above the ring. Touches pass through to the map.
class QXCompassView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kDiscInset = 100;      // the ring's side is the view's shorter side minus this
    static constexpr double kLabelRaise = 76;      // the label's top above the ring's top
    static constexpr double kHairlineWidth = 0.8;

    explicit QXCompassView(QWidget *parent = nullptr);
    explicit QXCompassView(const QRectF &frame, QWidget *parent = nullptr);
    ~QXCompassView() override;

    void initViews();
    // Text from the user location's magnetic heading.
    void setAngelString();
    // Whole degrees in 0 to 359 as "%ld°".
    static QString angleStringForHeading(double degrees);
    QString angleString() const { return m_angleString; }
    void setAngleString(const QString &text);
    QTransform discTransform() const { return m_discTransform; }
    void setDiscTransform(const QTransform &transform);

    QXCompassDisc *compassDiscView() const { return m_disc; }
    QLabel *angleLabel() const { return m_label; }
    // The two hairlines in the view's coordinates.
    QLineF verticalHairline() const;
    QLineF horizontalHairline() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QXCompassDisc *m_disc = nullptr;
    QLabel *m_label = nullptr;
    QString m_angleString;
    QTransform m_discTransform;
};
