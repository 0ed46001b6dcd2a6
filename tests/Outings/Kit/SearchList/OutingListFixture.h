#pragma once

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include <QList>
#include <utility>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace testing_support {
struct HttpRequestRecord;
}

// The logged-in user 42, the loopback server as the API and the geocoder, outing list pages
// as set, recorded outing and home routes, and a phone window.
class OutingListTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    static inline const QString kListPath = QStringLiteral("/outing/reqOutingBriefInfoList");
    static inline const QString kScrollPath = QStringLiteral("/outing/reqOutingScrollList");
    static inline const QString kHotPath = QStringLiteral("/outing/reqRecommandOuting");
    static inline const QString kGeocoderPath = QStringLiteral("/geocoder/v2/");

    void SetUp() override;
    void TearDown() override;

    // An outing summary as the server sends it; of the partner community (source 1) when its
    // id is in partnerOutings.
    static QVariantMap outing(qint64 id, const QString &name);
    // A reply of count outings with ids from firstId on.
    static QVariantMap page(qint64 firstId, int count);
    // The list requests' queries, oldest first.
    QList<QMap<QString, QString>> listQueries() const;
    // The position the geocoder is asked about, (0, 0) for none.
    void setUserPosition(double latitude, double longitude);

    // Page index → (first id, count); pages not set answer none.
    QMap<int, QPair<qint64, int>> pages;
    // Pages answered with a server failure (HTTP 500) this many times.
    QMap<int, int> failingPages;
    bool holdList = false;
    bool geocoderFails = false;
    QList<std::pair<qint64, int>> outingsOpened; // id, source
    static inline QSet<qint64> partnerOutings;
    QList<qint64> homes;
};
