#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A loopback file server with the server environment pointed at it (downloads by file id at
// "/f/dn1"), the file folders made, Wi-Fi reported, and the fixtures terrain tests need.
class TerrainTest : public PendariTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    testing_support::LoopbackHttpServer &server() { return m_server; }
    void serveFile(qint64 fileId, const QByteArray &data) { m_files.insert(fileId, data); }
    int requestsFor(qint64 fileId) const { return m_requestsFor.value(fileId); }
    // Called for every download first; a response it gives replaces the file.
    std::function<std::optional<testing_support::HttpResponse>(qint64 fileId, int attempt)> m_intercept;

public:
    // A GeoTIFF of one band of heights (metres) over the box, written with GDAL.
    static QByteArray makeGeoTiff(const QString &folder, int width, int height, double west, double north,
                                  double degreesPerPixel, const std::function<double(int x, int y)> &heightAt);
    // A cone rising to peak metres in the middle of the box.
    static QByteArray coneTiff(const QString &folder, double west, double north, double side, double peak);
    struct RoadLine
    {
        QList<std::pair<double, double>> lonLat;
        qint64 pid = 0;
        qint64 originalId = 0;
        double length = 0;
        bool multi = false; // stored as a two-part line, split in the middle
    };
    // trackpos.shp with its companions in the folder.
    static void makeRoadShapefile(const QString &folder, const QList<RoadLine> &lines);
    // A zip written entry by entry as given (names unchecked), each encrypted with the password.
    static void writeRawZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &entries,
                            const QByteArray &password);
    static QByteArray fileBytes(const QString &path);

private:
    testing_support::LoopbackHttpServer m_server;
    QHash<qint64, QByteArray> m_files;
    QHash<qint64, int> m_requestsFor;
};
