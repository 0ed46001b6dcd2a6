#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Map/AnnotationView.h"

#include <optional>

namespace platform {

// The user's own place on a map: the last fix and heading the map was given.
class UserLocation : public Annotation
{
    Q_OBJECT
public:
    explicit UserLocation(QObject *parent = nullptr);

    LocationCoordinate2D coordinate() const override;
    QString title() const override { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    std::optional<Location> location() const { return m_location; }
    std::optional<Heading> heading() const { return m_heading; }
    bool isUpdating() const { return m_updating; }

    void setLocation(const Location &location);
    void setHeading(const Heading &heading);
    void setUpdating(bool updating) { m_updating = updating; }

private:
    std::optional<Location> m_location;
    std::optional<Heading> m_heading;
    QString m_title;
    bool m_updating = false;
};

// A blue dot with the fix's accuracy as a translucent circle around it and, when a heading is
// known, a beam pointing that way on the turned map.
class UserLocationView : public AnnotationView
{
    Q_OBJECT
public:
    static constexpr double kDotDiameter = 18;
    // Larger circles are cut at this radius: a bad fix must not paint the whole map blue.
    static constexpr double kMaxAccuracyRadius = 400;

    explicit UserLocationView(const AnnotationPtr &annotation, const QString &reuseIdentifier = {},
                              QWidget *parent = nullptr);

    // Points the accuracy circle covers, and the beam's angle on screen (degrees clockwise
    // from up; none hides it). The map sets both.
    double accuracyRadius() const { return m_accuracyRadius; }
    void setAccuracyRadius(double points);
    std::optional<double> headingOnScreen() const { return m_headingOnScreen; }
    void setHeadingOnScreen(std::optional<double> degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_accuracyRadius = 0;
    std::optional<double> m_headingOnScreen;
};

} // namespace platform
