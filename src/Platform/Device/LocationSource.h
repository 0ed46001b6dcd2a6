#pragma once

#include "Platform/Device/Location.h"

#include <QObject>

namespace platform {

// Where a LocationManager's fixes come from: a positioning device, a replayed file or a test
// feed. A source reports through its signals on the main thread.
class LocationSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

    // Asked for a fresh fix while updates already run; a source that plays fixes on its own
    // schedule ignores it.
    virtual void requestUpdate() {}

    // A source with a compass of its own reports headings; the manager derives them from the
    // course of the fixes otherwise.
    virtual bool providesHeading() const { return false; }
    virtual void startUpdatingHeading() {}
    virtual void stopUpdatingHeading() {}

    // Desired accuracy in metres (negative: the best there is); a hint only.
    virtual void setDesiredAccuracy(double metres) { Q_UNUSED(metres) }

signals:
    void locationsUpdated(const platform::LocationList &locations);
    void headingUpdated(const platform::Heading &heading);
    void failed(const platform::LocationError &error);
};

// A source fed by hand: tests and demos push fixes, headings and errors into it.
class FeedLocationSource : public LocationSource
{
    Q_OBJECT
public:
    explicit FeedLocationSource(bool withCompass = false, QObject *parent = nullptr)
        : LocationSource(parent)
        , m_withCompass(withCompass)
    {
    }

    void startUpdatingLocation() override { m_updating = true; }
    void stopUpdatingLocation() override { m_updating = false; }
    bool providesHeading() const override { return m_withCompass; }
    void startUpdatingHeading() override { m_updatingHeading = true; }
    void stopUpdatingHeading() override { m_updatingHeading = false; }
    void setDesiredAccuracy(double metres) override { m_desiredAccuracy = metres; }

    bool isUpdating() const { return m_updating; }
    bool isUpdatingHeading() const { return m_updatingHeading; }
    double desiredAccuracy() const { return m_desiredAccuracy; }

    // Delivered only while updating, as a device would.
    void feed(const LocationList &locations)
    {
        if (m_updating)
            emit locationsUpdated(locations);
    }
    void feed(const Location &location) { feed(LocationList{location}); }
    void feedHeading(const Heading &heading)
    {
        if (m_updatingHeading)
            emit headingUpdated(heading);
    }
    void feedError(const LocationError &error) { emit failed(error); }

private:
    bool m_withCompass;
    bool m_updating = false;
    bool m_updatingHeading = false;
    double m_desiredAccuracy = -1;
};

} // namespace platform
