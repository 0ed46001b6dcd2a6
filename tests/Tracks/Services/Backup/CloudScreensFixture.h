/*
 * Puts a cloud screen into a real window, feeds it replies built here, and reads or answers the
 * alerts it raises. A test calls show first, because the alert helpers start from the window's
 * root controller and follow the presented controllers down to the last one. Replies come as list
 * maps or as zipped KML bytes, while storeLocalCopy puts a track with the same id scheme into the
 * local store. The animation switch and the current QXAlertView are global, so TearDown puts both
 * back for the next test.
 */
#pragma once

#include "Tracks/Services/Store/CloudTestFixture.h"
#include "Tracks/Services/Model/TrackFixtures.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "support/TestUtilities.h"
#include "support/TestZip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

// The loopback server and a logged-in user (id 42) with a window for the cloud screens,
// animations off, and the routes into the other subsystems' screens.
class CloudScreensTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        ScreenRoutes::install();
        platform::Animation::setEnabled(false);
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    void TearDown() override
    {
        // This alert is reached through a static call and not through the window, so it needs its
        // own dismissal. Each pass asks again, which also clears an alert that takes the place of
        // the last one.
        while (QXAlertView *alert = QXAlertView::currentAlert())
            alert->dismiss();
        // The window goes first and pending events run after it, while the base fixture is still
        // up.
        m_window.reset();
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        CloudTest::TearDown();
    }

    // Calling this again replaces the root controller. Events are processed once before returning,
    // so the screen has had its first show and layout events when the test looks at it.
    platform::NavigationController *show(platform::ViewController *root)
    {
        auto *navigation = new platform::NavigationController(root);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // One element of a cloud list reply.
    static QVariantMap trackJson(qint64 id, const QString &name, qint64 creator = kUserId)
    {
        // With the default creator the track belongs to the logged-in user; pass another id for
        // someone else's track.
        return {{"trackid", id}, {"name", name}, {"userid", creator}, {"type", 1}};
    }
    // Ids run upwards from first: listReply(10, 3) holds tracks 10, 11 and 12, named "cloud 10" to
    // "cloud 12". A count of 0 gives an empty list.
    static QVariantMap listReply(qint64 first, int count)
    {
        QVariantList list;
        for (int i = 0; i < count; ++i)
            list.append(trackJson(first + i, QStringLiteral("cloud %1").arg(first + i)));
        return {{"errCode", 0}, {"TrackSimpleInfo", list}};
    }

    // The zipped KML of a small track, as "downtrack2" sends it.
    QByteArray zippedTrack(const QString &name, int marks = 0)
    {
        // The track passes through two files in the home folder, first KML and then zip, and both
        // are removed so that a second call starts afresh. The checks are EXPECT because gtest's
        // ASSERT cannot be used in a function that returns a value.
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(name);
        TrackPointDataList placeMarks;
        for (int i = 0; i < marks; ++i) {
            auto mark = std::make_shared<TrackPointData>();
            mark->setName(QStringLiteral("mark %1").arg(i));
            mark->setPointType(TrackPointData::kMarkPointType);
            // Marks step north by 0.001 degrees, about 111 m, so no two share a place: mark 2 lies
            // at 30.002, 120.
            mark->setCoordinate(30 + 0.001 * i, 120);
            placeMarks.append(mark);
        }
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 10, fixtures::kT0), fixtures::point(30, 12, fixtures::kT0 + 5)})},
            placeMarks, info);
        const QString kml = QDir(home()).filePath(QStringLiteral("cloud-screens.kml"));
        EXPECT_TRUE(RouteCreateKml::createKMLFromData(data, kml, true, true));
        QFile file(kml);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        QFile::remove(kml);
        const QString zipPath = QDir(home()).filePath(QStringLiteral("cloud-screens.zip"));
        testing_support::writeRawZip(zipPath, {{"kml", text}});
        QFile zip(zipPath);
        EXPECT_TRUE(zip.open(QIODevice::ReadOnly));
        const QByteArray bytes = zip.readAll();
        zip.close();
        QFile::remove(zipPath);
        return bytes;
    }

    // A stored local copy of the cloud track with that id.
    static void storeLocalCopy(qint64 trackId)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The name "local
        // 5" differs from the "cloud 5" of trackJson, so a test can tell which copy a screen
        // shows.
        auto manager = TrackDataManager::manager();
        ASSERT_TRUE(manager);
        auto summary = KorvaTrackInfo::create();
        summary->setTrackName(QStringLiteral("local %1").arg(trackId));
        summary->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        summary->setTrackId(trackId);
        summary->setTrackBackUpMarkStatus(2);
        ASSERT_TRUE(manager->saveTrackData(KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 1, fixtures::kT0), fixtures::point(20, 2, fixtures::kT0 + 10)})},
            TrackPointDataList{}, summary)));
    }

    // The question shown through the platform alert, answered by its button title.
    bool answerAlert(const QString &title)
    {
        // False means that the topmost controller is no alert, or that none of its buttons has
        // this title. With equal titles the first one is clicked.
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        auto *alert = qobject_cast<platform::AlertController *>(top);
        if (!alert)
            return false;
        const QList<platform::AlertAction> actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == title) {
                // The view is asked for before the buttons are used, and its result is dropped. A
                // button is found by the index of its action, so both lists must keep the same
                // order. The alert is not touched after the click, which may close it.
                alert->view();
                alert->actionButtons().at(i)->click();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    // An empty result can mean either no alert on top or an alert without a title.
    QString shownAlertTitle()
    {
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        auto *alert = qobject_cast<platform::AlertController *>(top);
        return alert ? alert->title() : QString();
    }
    QString shownAlertMessage()
    {
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        auto *alert = qobject_cast<platform::AlertController *>(top);
        return alert ? alert->message() : QString();
    }

    // The wait follows platform::Clock, and the time-out bounds it if that clock does not advance:
    // settle(0.5) looks for 500 ms to pass and gives up after 2500. Running out of time is not
    // reported.
    void settle(double seconds = 1)
    {
        QApplication::processEvents();
        const QDateTime until = platform::Clock::now().addMSecs(qint64(seconds * 1000));
        waitUntil([&] { return platform::Clock::now() >= until; }, int(seconds * 1000) + 2000);
        QApplication::processEvents();
    }

    std::unique_ptr<platform::Window> m_window;
};
