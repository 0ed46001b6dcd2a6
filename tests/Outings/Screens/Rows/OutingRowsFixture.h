#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"

#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

// Animations off, the clock frozen, a phone-sized key window, and a loopback server standing
// in for the file server (uploads at "/f/upfile", downloads under "/f/dn1").
class OutingRowsTest : public PendariTest
{
protected:
    static inline const QString kUploadPath = QStringLiteral("/f/upfile");

    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
        ServerEnvironment::registerDefaultNetworkSetting();
        server = std::make_unique<testing_support::LoopbackHttpServer>();
        ASSERT_TRUE(server->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(server->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
        defaults.setObject(server->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        server.reset();
        PendariTest::TearDown();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }

    // A picture with a darker band, so that crops and scales show in the PNGs.
    static QImage picture(int width, int height, const QColor &color)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        QPainter p(&image);
        p.fillRect(QRect(0, height * 2 / 3, width, height / 3), color.darker(150));
        return image;
    }

    std::unique_ptr<testing_support::LoopbackHttpServer> server;
    std::unique_ptr<platform::Window> window;
};
