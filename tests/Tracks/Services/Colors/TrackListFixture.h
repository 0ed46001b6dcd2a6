#pragma once

#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Types/TypeModelsManager.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>

#include <functional>
#include <memory>

// A store of tracks in folders and a window to show the list screens in, with animations off,
// the clock frozen and the routes into the other subsystems' screens installed.
class TrackListTest : public TrackStoreTest
{
protected:
    void SetUp() override
    {
        TrackStoreTest::SetUp();
        ScreenRoutes::install();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        // Lists name the places of the tracks they show: never through the real geocoder.
        WebServiceSettings::setWebGeocoderBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    void TearDown() override
    {
        m_window.reset();
        QApplication::processEvents();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        TrackStoreTest::TearDown();
    }

    // Many track records in one transaction, without point files: enough for lists, searches,
    // selections and moves. folderOf(i) gives the folder of track i (null: the top folder).
    QList<KorvaTrackInfoPtr> bulkTracks(int count, const std::function<KRDirectoryPtr(int)> &folderOf,
                                        const std::function<void(int, KorvaTrackInfo &)> &fill = {})
    {
        QList<KorvaTrackInfoPtr> infos;
        QList<platform::ManagedObjectPtr> rows;
        {
            auto lock = m_manager->lockStore();
            for (int i = 0; i < count; ++i) {
                KorvaTrackInfoPtr info = KorvaTrackInfo::create();
                info->setTrackName(QStringLiteral("track %1").arg(i, 4, 10, QLatin1Char('0')));
                info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
                info->setTrackType(qint8(1 + i % 8));
                info->setTotalMileage(1000 + i);
                if (fill)
                    fill(i, *info);
                platform::ManagedObjectPtr row = m_manager->DBDataForTrack(info, true);
                DBTrackInfo(row).setTrackInfo(*info);
                const KRDirectoryPtr folder = folderOf ? folderOf(i) : nullptr;
                row->setValue(QStringLiteral("parentDirectoryUrl"),
                              folder ? folder->representUrl() : m_manager->trackTopDirectory()->representUrl());
                infos.append(info);
                rows.append(row);
            }
            EXPECT_TRUE(m_manager->save());
        }
        for (int i = 0; i < infos.size(); ++i) {
            infos[i]->setStoreID(rows.at(i)->objectID().uriRepresentation());
            DataBaseManager::cacheObject(infos.at(i), rows.at(i));
        }
        return infos;
    }

    KRDirectoryPtr folder(const QString &name, const KRDirectoryPtr &parent = {})
    {
        return m_manager->createDirectoryWithName(name, parent ? parent : m_manager->trackTopDirectory(), false);
    }

    // Shows root in a navigation controller of the window.
    platform::NavigationController *show(platform::ViewController *root)
    {
        auto *navigation = new platform::NavigationController(root);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // The alert shown over the window now, if any.
    platform::AlertController *shownAlert() const
    {
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    // Taps the alert's button of that title.
    bool answerAlert(const QString &title)
    {
        platform::AlertController *alert = shownAlert();
        if (!alert)
            return false;
        const QList<platform::AlertAction> actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == title) {
                alert->view();
                alert->actionButtons().at(i)->click();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    void settle(double seconds = 1)
    {
        platform::Clock::advance(seconds);
        QApplication::processEvents();
    }

    std::unique_ptr<platform::Window> m_window;
};
