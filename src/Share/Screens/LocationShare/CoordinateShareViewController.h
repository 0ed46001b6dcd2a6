#pragma once

#include "Platform/Device/Location.h"
#include "Share/Screens/LocationShare/LocationShareHeaderView.h"
#include "Share/Screens/Screen/ShareViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace platform {
class TapGestureRecognizer;
}

// What the location share decides, without widgets: the map picture's request, the shared
// link and each platform's texts.
class CoordinateShareLogic
{
public:
    // The static-map picture of the point: BD-09, longitude first. Invalid when the service is
    // not configured (no https base URL, no key or no application id).
    static QUrl mapImageUrl(const platform::LocationCoordinate2D &wgs84);
    // The point's page on the web site, WGS-84, "lng" then "lat".
    static QString sharedLink(const platform::LocationCoordinate2D &wgs84);
    // The content of the row `key`; a row without texts of its own gets the picture and link.
    static ShareDataPtr shareDataForKey(quint64 key, const QString &name, const QString &link, const QImage &picture);
    // The coordinate in the user's coordinate format.
    static QString formattedCoordinate(const platform::LocationCoordinate2D &wgs84);
};

// Shares one point of the map: the share screen with the point's map picture, coordinate and
// name on top, and texts chosen per platform.
class CoordinateShareViewController : public ShareViewController, public ShareViewControllerDataSource
{
    Q_OBJECT
public:
    CoordinateShareViewController(const platform::LocationCoordinate2D &coordinate, const QString &name,
                                  QObject *parent = nullptr);

    platform::LocationCoordinate2D coordinate() const { return m_coordinate; }
    QString name() const { return m_name; }
    // The map picture once it has loaded.
    QImage coordinateImage() const { return m_coordinateImage; }
    LocationShareHeaderView *headerView() const { return m_header; }

    ShareDataPtr shareDataOfViewController(ShareViewController *controller, quint64 key) override;
    // Opens the picture in the image editor, titled with the name (or the coordinate).
    void mapImageViewTapGestureHandler();
    bool mapImageTakesTaps() const;

protected:
    void viewDidLoad() override;

private:
    void loadMapImage();

    platform::LocationCoordinate2D m_coordinate;
    QString m_name;
    QImage m_coordinateImage;
    QPointer<LocationShareHeaderView> m_header;
    platform::TapGestureRecognizer *m_tap = nullptr;
};
