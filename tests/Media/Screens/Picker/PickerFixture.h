/*
 * Builds a folder of photos and short videos with fixed modification dates and shows the picker
 * over a plain root screen in a small window. A test fills the library first, then makes a picker,
 * hands it to present() and waits for the grid, whose entries arrive later. The lookups after that
 * start from m_picker or from the window's chain of presented screens, and give null or an empty
 * value when the screen asked for is not there.
 */
#pragma once

#include "Media/Screens/Picker/PVAlbumPickerController.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/Picker/PVPhotoPickerController.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Device/TestVideo.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/UiTestSupport.h"
#include "Platform/UI/Window.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <memory>

// A small folder library (photos and videos with known dates) and a window whose root screen
// presents the picker.
class PickerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_root = platform::PhotoLibrary::libraryFolder();
        QDir().mkpath(m_root);
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_home = new platform::ViewController;
        m_window->setRootViewController(m_home);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The loader and the probe are set through static calls, so a replacement made by one test
        // would otherwise still be there in the next.
        platform::PhotoLibrary::setImageLoader({});
        platform::Permissions::setProbe({});
        m_window.reset();
        QApplication::processEvents();
        UiTest::TearDown();
    }

    // A photo taken `day` days into May 2024, a picture of a hill in its own colour.
    QString addPhoto(const QString &relative, int day, QSize size = {400, 300}, QColor sky = QColor(120, 170, 220))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(sky);
        QPainter painter(&image);
        painter.setBrush(QColor(70, 130, 60));
        painter.setPen(Qt::NoPen);
        // The ellipse is one and a half times as wide as the picture and starts at half its
        // height, so only its upper part shows: at 400 by 300 the rectangle is (-100, 150, 600,
        // 300), with the hilltop at x 200, y 150.
        painter.drawEllipse(QRect(-size.width() / 4, size.height() / 2, size.width() * 3 / 2, size.height()));
        painter.end();
        const QString path = QDir(m_root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, "JPEG"));
        // Comes after the save, because writing the file sets its modification time to now.
        stamp(path, day);
        return path;
    }
    QString addVideo(const QString &relative, int day, int seconds = 1)
    {
        const QString path = QDir(m_root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        EXPECT_TRUE(test_video::write(path, 64, 48, 10 * seconds, 10, test_video::Audio::None, &error)) << error.toStdString();
        stamp(path, day);
        return path;
    }
    static void stamp(const QString &path, int day)
    {
        QFile file(path);
        // ReadWrite keeps the content, where WriteOnly would empty the file, and setFileTime needs
        // the file open. The day must lie in 1 to 31 to make a valid date in May. A failed open
        // ends stamp() but not its caller.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime(QDate(2024, 5, day), QTime(9, 0), Qt::UTC), QFileDevice::FileModificationTime);
    }
    // The camera roll of the tests: three photos and a video, and an album of two photos.
    void fillLibrary()
    {
        // Each file gets its own day, so sorting by date has no ties: newest first, the four
        // outside Trip are summit, descent, ridge, lake.
        addPhoto("lake.jpg", 1, {400, 300}, QColor(90, 150, 210));
        addPhoto("ridge.jpg", 2, {1000, 750}, QColor(230, 180, 120));
        addVideo("descent.mp4", 3, 2);
        addPhoto("summit.jpg", 4, {300, 400}, QColor(200, 120, 150));
        addPhoto("Trip/camp.jpg", 5, {400, 300}, QColor(60, 90, 160));
        addPhoto("Trip/forest.jpg", 6, {400, 300}, QColor(40, 110, 70));
    }

    // The picker as the program's screens open it: push, newest first, original photos chosen.
    PVImagePickerController *makePicker(int max = 6, int first = PVImagePickerController::CameraRollGrid, int maxVideo = 60,
                                        int minVideo = 3)
    {
        // The constructor takes the first screen last, while makePicker takes it second; these are
        // plain ints, so a swap would still compile.
        auto *picker = new PVImagePickerController(max, 4, nullptr, true, maxVideo, minVideo, first);
        picker->setAllowPickingVideo(true);
        picker->setAllowPickingImage(true);
        picker->setAllowPickingOriginalPhoto(true);
        picker->setSortAscendingByModificationDate(false);
        return picker;
    }
    void present(PVImagePickerController *picker)
    {
        m_picker = picker;
        m_home->presentViewController(picker, false);
        QApplication::processEvents();
    }
    // The grid on top once its entries have arrived.
    PVPhotoPickerController *waitForGrid()
    {
        PVPhotoPickerController *grid = nullptr;
        testing_support::waitUntil([&] {
            // Looked up again on each poll, since the top screen can change and the picker can go
            // away while waiting. After a timeout the last value is returned, so the result may be
            // null or a grid that is still loading.
            grid = m_picker ? qobject_cast<PVPhotoPickerController *>(m_picker->topViewController()) : nullptr;
            return grid && grid->entriesLoaded();
        });
        return grid;
    }
    PVAlbumPickerController *albumList() const
    {
        return m_picker ? qobject_cast<PVAlbumPickerController *>(m_picker->viewControllers().value(0)) : nullptr;
    }
    static PVAlbumPickerController *albumListOf(PVImagePickerController &picker)
    {
        return qobject_cast<PVAlbumPickerController *>(picker.viewControllers().value(0));
    }
    platform::AlertController *shownAlert() const
    {
        platform::ViewController *top = m_window->rootViewController();
        // Follows the presentations to the last one, so an alert beneath another screen is not
        // found.
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    QString alertTitle() const { return shownAlert() ? shownAlert()->title() : QString(); }
    void dismissAlert()
    {
        if (platform::AlertController *alert = shownAlert())
            alert->dismissViewController(false);
        QApplication::processEvents();
    }
    QStringList gridNames(PVPhotoPickerController *grid) const
    {
        QStringList names;
        // Folders are dropped: Trip/camp.jpg is listed as camp.jpg.
        for (const PVAssetModel &model : grid->models())
            names << QFileInfo(model.asset.path).fileName();
        return names;
    }
    // Gives -1 when the grid has no such file.
    int indexOf(PVPhotoPickerController *grid, const QString &name) const { return int(gridNames(grid).indexOf(name)); }

    QString m_root;
    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_home = nullptr;
    // Turns null by itself when the picker is destroyed, which waitForGrid() and albumList() check
    // for.
    QPointer<PVImagePickerController> m_picker;
};
