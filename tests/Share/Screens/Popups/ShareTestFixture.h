#pragma once

#include "Core/Network/NetworkTestFixture.h"

#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/MessageComposer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QLabel>

#include <memory>

// The recording share kit installed, animations off, and a phone-sized window with a
// navigation stack whose root screen the shares start from; the loopback API behind it.
class ShareTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(4, 0), Qt::UTC));
        kit = std::make_shared<platform::RecordingSocialShare>();
        platform::SocialShare::setBackend(kit);
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new KorvaViewController;
        root->setTitle(QStringLiteral("轨迹详情"));
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        NetworkTest::TearDown();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }

    // The text of the newest overlay on a view; empty without one.
    static QString overlayText(QWidget *view)
    {
        const QList<ProgressHUD *> huds = view->findChildren<ProgressHUD *>();
        if (huds.isEmpty())
            return QString();
        if (!huds.last()->labelText().isEmpty())
            return huds.last()->labelText();
        // A plain message is a label of its own.
        for (const QLabel *label : huds.last()->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                return label->text();
        return QString();
    }
    static int overlayCount(QWidget *view) { return int(view->findChildren<ProgressHUD *>().size()); }
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::shared_ptr<platform::RecordingSocialShare> kit;
    std::unique_ptr<platform::Window> window;
    platform::NavigationController *navigation = nullptr;
    KorvaViewController *root = nullptr;
};

// A message composer that answers as told and keeps what it was handed.
class RecordingComposer : public platform::MessageComposer::Backend
{
public:
    bool canSendText() override { return available; }
    void compose(const QStringList &recipients, const QString &body, platform::ViewController *,
                 platform::MessageComposer::Completion completion) override
    {
        bodies.append(body);
        (void)recipients;
        completion(result);
    }

    bool available = true;
    platform::MessageComposer::Result result = platform::MessageComposer::Result::Sent;
    QStringList bodies;
};
