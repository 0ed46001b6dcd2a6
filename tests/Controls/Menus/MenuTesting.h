#pragma once

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QVariantAnimation>

// A root screen with something on it to dim, for the pop-ups to cover.
class MenuTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        auto *root = new platform::ViewController;
        window->setRootViewController(root);
        rootView = root->view();
        platform::setBackgroundColor(rootView, QColor(70, 130, 180));
        auto *label = new QLabel(QStringLiteral("我的轨迹"), rootView);
        label->setGeometry(20, 30, 200, 30);
        label->show();
        QApplication::processEvents();
    }

    // A tap, far enough in time from the last that it is never a double tap.
    void tapAt(const QPointF &point)
    {
        platform::Clock::advance(1);
        ui_testing::tap(window.get(), point);
    }

    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The movement a pop-up is running, if any.
    static QVariantAnimation *running(QObject *popup)
    {
        for (auto *animation : popup->findChildren<QVariantAnimation *>(Qt::FindDirectChildrenOnly))
            if (animation->state() == QAbstractAnimation::Running)
                return animation;
        return nullptr;
    }

    QWidget *rootView = nullptr;
};

// Animations on; the test sets their time instead of waiting.
template <class Base>
class WithAnimations : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        platform::Animation::setEnabled(true);
    }
};
