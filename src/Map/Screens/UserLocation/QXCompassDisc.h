#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QWidget>

// The big compass ring: 24 ticks every 15 degrees, a marker and a letter at each quarter.
// Tick 0 is at the left, 6 at the top, 12 at the right, 18 at the bottom. The map turns it
// with the heading (QXCompassView::setDiscTransform).
//
// The letters sit outside the ring, so the widget reaches kOverhang past the ring on every
// side; the ring's own square is ringRect(), and its size is what the disc is laid out by.
class QXCompassDisc : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor kTickColor = Palette::color(PaletteRole::CompassTick);
    static constexpr double kTickLength = 8;
    static constexpr double kOverhang = 40;

    // A tick: a line relative to the disc centre, and its width.
    struct Kedu
    {
        QLineF line;
        double width = 1;
    };
    // A quarter's marker image or letter: where it sits (relative to the ring centre),
    // its turn in radians and what it shows.
    struct QuarterMark
    {
        QRectF frame;
        double rotation = 0;
        QString text;       // the letter; empty for the marker image
        QColor color;
    };

    explicit QXCompassDisc(QWidget *parent = nullptr);
    // frame: the ring's square in the parent.
    explicit QXCompassDisc(const QRectF &frame, QWidget *parent = nullptr);
    ~QXCompassDisc() override;

    // The ring's square in the parent's coordinates, and in the disc's own.
    void setRingFrame(const QRectF &frame);
    QRectF ringFrame() const;
    QRectF ringRect() const;
    // Turns the ring about its centre (the heading).
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform &transform);

    void commonInit();
    // Lays out ring, ticks, markers and letters; only for a disc with a size.
    void setupKedu();
    // The tick at index, a new one past the existing ones.
    Kedu &keduAtIndex(int index);
    // Quarter 0 to 3 at the tick's outer end (relative to the disc centre).
    QuarterMark compassOrientationViewAtIndex(int quarter, const QPointF &pos) const;
    QuarterMark markLableAtIndex(int quarter, const QColor &textColor) const;

    float startAngle() const { return m_startAngle; }
    void setStartAngle(float angle) { m_startAngle = angle; }
    float endAngle() const { return m_endAngle; }
    void setEndAngle(float angle) { m_endAngle = angle; }
    int keduCount() const { return m_keduCount; }
    void setKeduCount(int count) { m_keduCount = count; }
    // Radians between ticks.
    double angleBetweenKedu() const;
    double radiu() const { return m_radiu; }
    void setRadiu(double radius) { m_radiu = radius; }
    bool isReady() const { return m_isReady; }
    void setIsReady(bool ready) { m_isReady = ready; }
    bool isPortrail() const { return m_isPortrail; }
    void setIsPortrail(bool portrait) { m_isPortrail = portrait; }

    const QList<Kedu> &kedus() const { return m_kedus; }
    const QList<QuarterMark> &markers() const { return m_markers; }
    const QList<QuarterMark> &labels() const { return m_labels; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    float m_startAngle = 4.712389f;
    float m_endAngle = 10.995574f;
    int m_keduCount = 24;
    double m_radiu = 0;
    bool m_isReady = false;
    bool m_isPortrail = false;
    QTransform m_transform;
    QList<Kedu> m_kedus;
    QList<QuarterMark> m_markers;
    QList<QuarterMark> m_labels;
};
