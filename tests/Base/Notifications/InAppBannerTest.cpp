/*
 * Posts made through InAppBanner are followed to an installed callback that records text, colour
 * and tap handler. The callback runs directly on the posting thread, so each post can be checked
 * as soon as it returns.
 */
#include "Base/Notifications/InAppBanner.h"

#include "support/PendariTest.h"

#include <QThread>

class InAppBannerTest : public PendariTest
{
};

TEST_F(InAppBannerTest, APostReachesTheInstalledBannerWithItsColourAndTap)
{
    // With no banner installed the post is dropped and not kept for later, which the count of two
    // after the next posts confirms.
    InAppBanner::post(QStringLiteral("before start-up"), [] { ADD_FAILURE() << "nothing to tap"; }); // shown nowhere

    struct Shown
    {
        QString text;
        QColor color;
        std::function<void()> onTap;
    };
    QList<Shown> shown;
    InAppBanner::install([&](const QString &text, const QColor &color, std::function<void()> onTap) {
        shown.append({text, color, std::move(onTap)});
    });
    int taps = 0;
    InAppBanner::post(QStringLiteral("维克萨途岚宝：新的活动"), [&] { ++taps; });
    InAppBanner::post(QStringLiteral("red"), Qt::red, {});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, QStringLiteral("维克萨途岚宝：新的活动"));
    EXPECT_EQ(shown[0].color, QColor(Qt::white)) << "white unless told";
    ASSERT_TRUE(shown[0].onTap);
    shown[0].onTap();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(shown[1].color, QColor(Qt::red));
    // An empty tap handler arrives empty, so whoever draws the banner has to test it before
    // calling it.
    EXPECT_FALSE(shown[1].onTap);

    // A service's thread posts too; moving to the main thread is the drawing's business.
    QThread *thread = QThread::create([] { InAppBanner::post(QStringLiteral("from a worker"), {}); });
    thread->start();
    // Waiting for the thread to end makes its append visible here and keeps two threads from
    // touching the list at once.
    thread->wait();
    delete thread;
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2].text, QStringLiteral("from a worker"));
}
