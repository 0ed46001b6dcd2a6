#include "support/PendariTest.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <QThread>

#include <thread>

using platform::Notification;
using platform::NotificationCenter;

class NotificationCenterTest : public PendariTest
{
protected:
    NotificationCenter &center() { return NotificationCenter::defaultCenter(); }
};

TEST_F(NotificationCenterTest, DeliversByNameAndPosterFilter)
{
    int posterA = 0, posterB = 0;
    QStringList seen;
    center().addObserver(QStringLiteral("kNote"), &posterA, [&](const Notification &n) { seen << "filtered:" + n.userInfo.value("v").toString(); });
    center().addObserver(QStringLiteral("kNote"), nullptr, [&](const Notification &n) { seen << "any:" + n.userInfo.value("v").toString(); });
    center().addObserver(QString(), nullptr, [&](const Notification &n) { seen << "all:" + n.name; });

    center().post(QStringLiteral("kNote"), &posterA, {{"v", "a"}});
    center().post(QStringLiteral("kNote"), &posterB, {{"v", "b"}});
    center().post(QStringLiteral("kOther"), &posterA);

    EXPECT_EQ(seen, (QStringList{"filtered:a", "any:a", "all:kNote", "any:b", "all:kNote", "all:kOther"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled)
{
    int calls = 0;
    platform::ObserverToken second = 0;
    center().addObserver(QStringLiteral("n"), nullptr, [&](const Notification &) { center().removeObserver(second); });
    second = center().addObserver(QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });

    center().post(QStringLiteral("n"));
    center().post(QStringLiteral("n"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center().observerCount(), 1);
}

TEST_F(NotificationCenterTest, OwnedObservationEndsWithItsOwner)
{
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center().addObserver(owner.get(), QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });
    center().post(QStringLiteral("n"));
    owner.reset();
    center().post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);

    QObject other;
    center().addObserver(&other, QStringLiteral("n"), nullptr, [&](const Notification &) { ++calls; });
    center().removeObserver(&other);
    center().post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);
}

TEST_F(NotificationCenterTest, PostFromWorkerIsDeliveredOnThatThread)
{
    std::thread::id deliveredOn;
    center().addObserver(QStringLiteral("n"), nullptr, [&](const Notification &) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        center().post(QStringLiteral("n"));
    });
    worker.join();
    EXPECT_EQ(deliveredOn, workerId);
    EXPECT_NE(deliveredOn, std::this_thread::get_id());
}
