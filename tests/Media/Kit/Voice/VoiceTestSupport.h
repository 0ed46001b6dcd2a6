#pragma once

#include "Base/Navigation/WindowNavigation.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Navigation/AppNavigation.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Device/MediaCapture.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

// A voice test: a window, the shared folders, the microphone fed from a tone file (allowed
// unless a test refuses it), the clock frozen and played sounds kept instead of heard.
class VoiceTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LocalFileManager::initFileDirectories();
        window = std::make_unique<platform::Window>();
        window->setRootViewController(new platform::ViewController);
        window->resize(375, 667);
        window->makeKeyAndVisible();
        navigation = std::make_unique<testing_support::WindowNavigation>(window.get());
        AppNavigation::install(navigation.get());
        platform::Permissions::setProbe([this](platform::PermissionKind kind) {
            return kind != platform::PermissionKind::Microphone || microphoneAllowed;
        });
        feedTone(440, 5000);
        played = std::make_shared<platform::RecordingAudioOutput::Log>();
        platform::AudioPlayer::setOutputFactory([log = played] { return std::make_unique<platform::RecordingAudioOutput>(log); });
    }
    void TearDown() override
    {
        settle();
        platform::AudioPlayer::setOutputFactory(nullptr);
        platform::AudioRecorder::setFeedFile({});
        platform::Permissions::setProbe({});
        AppNavigation::uninstall(navigation.get());
        navigation.reset();
        window.reset();
        UiTest::TearDown();
    }

    QString path(const QString &name) const { return QDir(home()).filePath(name); }

    void feedTone(double hertz, int milliseconds)
    {
        feed = testing_support::toneSamples(hertz, milliseconds);
        QFile file(path(QStringLiteral("microphone.raw")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(feed);
        file.close();
        platform::AudioRecorder::setFeedFile(file.fileName());
    }

    // Lets the worker threads and the queued main-thread work run out.
    static void settle()
    {
        for (int i = 0; i < 6; ++i) {
            platform::Dispatch::waitForGlobalQueues();
            QCoreApplication::processEvents();
        }
    }

    // Moves the frozen clock on in steps, as a running event loop would see it.
    // Counted in whole milliseconds, so that steps add up to exactly the time asked.
    static void pass(double seconds, double step = 0.05)
    {
        const qint64 totalMs = qRound64(seconds * 1000);
        const qint64 stepMs = qMax<qint64>(1, qRound64(step * 1000));
        for (qint64 done = 0; done < totalMs; done += stepMs) {
            platform::Clock::advance(double(qMin(stepMs, totalMs - done)) / 1000);
            QCoreApplication::processEvents();
        }
        settle();
    }

    static QStringList filesIn(const QString &folder, const QString &pattern = QStringLiteral("*"))
    {
        return QDir(folder).entryList({pattern}, QDir::Files);
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<testing_support::WindowNavigation> navigation;
    std::shared_ptr<platform::RecordingAudioOutput::Log> played;
    QByteArray feed;
    bool microphoneAllowed = true;
};
