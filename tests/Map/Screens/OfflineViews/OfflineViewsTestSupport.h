#pragma once

#include "Map/Kit/Screens/MapScreenTestSupport.h"
#include "Map/Screens/OfflineViews/MapDownloadViewController.h"
#include "Platform/UI/AlertController.h"

#include <QString>

namespace offline_views_testing {

using Coordinate = platform::LocationCoordinate2D;

// A map screen fixture whose tile source is also known to the source manager, so the tile
// queue can download it, with a window of its own for the offline screens.
class OfflineViewsTest : public map_screen_testing::MapScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen as the root of a navigation stack in a new window.
    template <typename Screen>
    Screen *openInWindow(Screen *screen)
    {
        showInWindow(screen);
        return screen;
    }
    void showInWindow(platform::ViewController *screen);
    QWidget *window() const;

    // The action sheet or alert presented over the screen or its stack now, else null.
    static platform::AlertController *presentedAlert(platform::ViewController *screen);
    // Taps the entry of the sheet presented over the screen; false when there is none.
    static bool chooseInSheet(platform::ViewController *screen, const QString &entry);
    // The styled question shown now: its message, and a tap on "确定" or "取消".
    static QString questionText();
    static bool answerQuestion(bool confirm);

    // Three corners around the fixture's origin, about two kilometres across.
    static QList<Coordinate> triangle();
    QStringList tileFilesOf(const QString &uuid) const;
};

} // namespace offline_views_testing
