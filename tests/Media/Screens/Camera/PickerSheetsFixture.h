#pragma once

#include "Core/Setting/SettingManager.h"
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPointer>

#include <functional>

// A window with one screen to pick from, the simulated camera, a photo library folder in the
// test's home, and the camera and photo library authorised.
class PickerSheetsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LocalFileManager::initFileDirectories();
        platform::Permissions::setProbe([this](platform::PermissionKind kind) {
            return kind != platform::PermissionKind::Camera || cameraAllowed;
        });
        platform::CameraCapture::setFactory([](bool withAudio) {
            auto camera = std::make_unique<platform::SimulatedCameraCapture>(withAudio);
            camera->setClock([] { return platform::Clock::currentTime(); });
            return camera;
        });
        screen = new platform::ViewController;
        navigation = new platform::NavigationController(screen);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        platform::CameraCapture::setFactory({});
        platform::Permissions::setProbe({});
        UiTest::TearDown();
    }

    // Runs the event loop and the global queues until `done` holds.
    static bool waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer limit;
        limit.start();
        while (!done()) {
            if (limit.elapsed() > 30000)
                return false;
            platform::Dispatch::waitForGlobalQueues(20);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    static void settle()
    {
        platform::Dispatch::waitForGlobalQueues();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screen presented over the window's top, if any.
    platform::ViewController *presented() const
    {
        platform::ViewController *top = navigation;
        while (top->presentedViewController())
            top = top->presentedViewController();
        return top == navigation ? nullptr : top;
    }
    platform::AlertController *shownSheet() const { return qobject_cast<platform::AlertController *>(presented()); }
    PVImagePickerController *shownPicker() const { return qobject_cast<PVImagePickerController *>(presented()); }
    TREvideoRecorderVC *shownCamera() const
    {
        auto *stack = qobject_cast<platform::NavigationController *>(presented());
        return stack ? qobject_cast<TREvideoRecorderVC *>(stack->topViewController()) : nullptr;
    }
    QStringList titlesOf(platform::AlertController *alert) const
    {
        QStringList titles;
        for (const platform::AlertAction &action : alert->actions())
            titles << action.title;
        return titles;
    }
    // Taps the button of that title on the alert or sheet shown now.
    bool choose(const QString &title)
    {
        platform::AlertController *alert = shownSheet();
        if (!alert)
            return false;
        alert->view();
        const QList<platform::AlertAction> actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions.at(i).title == title) {
                alert->actionButtons().at(i)->click();
                settle();
                return true;
            }
        return false;
    }

    // Ends the picker with these photos as its grid's Done does: it closes itself first unless
    // its caller keeps it up.
    void finishPick(PVImagePickerController *picker, const QList<QImage> &photos)
    {
        QPointer<PVImagePickerController> guard(picker);
        auto report = [guard, photos] {
            if (guard && guard->didFinishPickingPhotosHandle)
                guard->didFinishPickingPhotosHandle(photos, {}, guard->isSelectOriginalPhoto());
        };
        if (picker->autoDismiss())
            picker->dismissViewController(true, report);
        else
            report();
    }

    // Takes a photo on the camera shown now and answers yes or no to it.
    bool takePhoto(bool keep)
    {
        TREvideoRecorderVC *camera = shownCamera();
        if (!camera)
            return false;
        camera->startButton()->tapView();
        if (!waitFor([camera] { return !camera->selectedImage().isNull(); }))
            return false;
        if (keep)
            camera->tapYesButton();
        else
            camera->tapNoButton();
        settle();
        return true;
    }

    // A photo of that size in the library, with a gradient so that its JPEG is not trivial.
    static QImage photo(int width, int height, QColor colour = QColor(40, 120, 200))
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qRgb((colour.red() + x / 8) % 256, (colour.green() + y / 8) % 256, colour.blue());
        }
        return image;
    }
    static QString addToLibrary(const QString &name, const QImage &image)
    {
        QDir().mkpath(platform::PhotoLibrary::libraryFolder());
        const QString path = QDir(platform::PhotoLibrary::libraryFolder()).filePath(name);
        image.save(path, "JPEG", 90);
        return path;
    }
    static QStringList libraryFiles() { return QDir(platform::PhotoLibrary::libraryFolder()).entryList(QDir::Files); }
    // The JPEG this machine writes for the image at that quality (0..1).
    static QByteArray jpegOf(const QImage &image, double quality)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", qRound(quality * 100));
        return bytes;
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QSize pixelSizeOf(const QString &path) { return QImageReader(path).size(); }
    // A folder replaced by a file of the same name: nothing can be written into it, not even by
    // a privileged user.
    static void blockFolder(const QString &folder)
    {
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }

    bool cameraAllowed = true;
    platform::Window window;
    platform::ViewController *screen = nullptr;
    platform::NavigationController *navigation = nullptr;
};
