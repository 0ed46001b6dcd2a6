#pragma once

#include <QColor>
#include <QString>

#include <functional>

class AppNotificationMessageView;
class QLabel;

// The one in-app banner of the process: a received notice or chat message slides down over
// the top of the key window, stays for three heartbeat ticks and slides back up. A new text
// while it shows replaces the old one and starts the count again. Main thread; callers
// elsewhere are moved there.
class AppMessageNotification
{
public:
    static constexpr int kShownTicks = 3;
    static constexpr double kSlideInSeconds = 0.3;
    static constexpr double kSlideOutSeconds = 0.2;
    static constexpr int kLabelTop = 25;
    static constexpr int kLabelMaxHeight = 40;
    static constexpr int kBottomMargin = 10;

    static void showNotificationMessage(const QString &text, const QColor &color, std::function<void()> tapHandler);
    static void showNotificationMessage(const QString &text, std::function<void()> tapHandler)
    {
        showNotificationMessage(text, Qt::white, std::move(tapHandler));
    }
    static void showNotificationMessage(const QString &text, const QColor &color)
    {
        showNotificationMessage(text, color, {});
    }

    static void dismiss();
    static void showAnimation();
    static void secondEventHandle();

    // For the screens that look at it: the banner while it exists, its label, and the ticks left.
    static AppNotificationMessageView *bannerView();
    static QLabel *textLabel();
    static int countdown();
    static bool isShown();
};
