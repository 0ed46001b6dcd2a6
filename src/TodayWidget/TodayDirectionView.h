#pragma once

#include <QWidget>

class QLabel;

// The left column of the widget's live panel: the compass rose turned against the last
// heading, the heading in whole degrees above it and the sector's name below.
class TodayDirectionView : public QWidget
{
    Q_OBJECT
public:
    explicit TodayDirectionView(QWidget *parent = nullptr);

    // A negative heading is the platform's mark for none: "--" and an unturned rose.
    void setDirectionAngle(double heading);
    double directionAngle() const { return m_directionAngle; }

    static QString cornerValueForHeading(double heading);
    static QString directionStringForHeading(double heading);

    QLabel *directionValueLabel() const { return m_directionValueLabel; }
    QLabel *directionStringLabel() const { return m_directionStringLabel; }
    // Degrees the rose is turned, clockwise positive on screen (minus the heading).
    double roseRotation() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();

    QLabel *m_directionValueLabel = nullptr;
    QLabel *m_directionStringLabel = nullptr;
    class Rose *m_directionImageView = nullptr;
    QWidget *m_container = nullptr;
    double m_directionAngle = 0;
};
