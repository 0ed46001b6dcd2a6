#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Outings/Screens/MyOutings/ApplyForJoinActivityListViewController.h"

#include <QPointer>

#include <functional>

#include "Outings/Screens/Members/PublishedActivityList.h"

// My outings ("活动约伴"): the outings I applied for or joined, those I published and my
// events, with the add button that publishes a new outing behind the verified-phone check.
class MyActivityListViewController : public KorvaSwitchingViewController
{
    Q_OBJECT
public:
    static constexpr qint64 kAppliedPage = 0, kPublishedPage = 1, kEventsPage = 2;

    explicit MyActivityListViewController(QObject *parent = nullptr);
    ~MyActivityListViewController() override;

    QList<platform::ViewController *> switchViewControllers() override;
    bool useChildNavigationItem() const override { return false; }
    // A page shown for the first time insets itself as if pushed alone; these put it back.
    void segmentedControlChangedValue(SegmentedTabControl *control) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void viewWillAppear(bool animated) override;
    // Skips the publish form (and the share screen above it) on the way back.
    bool navigationControllerShouldPopBack() override;

    void creatActivity();

    ApplyForJoinActivityListViewController *applyVC() const { return m_applyVC; }
    PublishedActivityListViewController *publishVC() const { return m_publishVC; }
    platform::ViewController *signedActivityVC() const { return m_signedActivityVC; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void keepPageInsets();

    QPointer<ApplyForJoinActivityListViewController> m_applyVC;
    QPointer<PublishedActivityListViewController> m_publishVC;
    QPointer<platform::ViewController> m_signedActivityVC;
};

// Another user's outings ("Ta的活动"): those the user joined and those the user published,
// each page made by `pageMaker` with the user and page type 2 (joined) or 3 (published).
class QXCustomerActivityViewController : public KorvaSwitchingViewController
{
    Q_OBJECT
public:
    static constexpr int kJoinedPageType = 2, kPublishedPageType = 3;
    // The pages' extra top inset under the tab row.
    static constexpr float kPageTopOffset = 10;
    using PageMaker = std::function<platform::ViewController *(qint64 customerId, int pageType)>;

    QXCustomerActivityViewController(qint64 customerId, PageMaker pageMaker, QObject *parent = nullptr);

    qint64 customerId() const { return m_customerId; }
    QList<platform::ViewController *> switchViewControllers() override;
    bool useChildNavigationItem() const override { return false; }
    // A page shown for the first time insets itself as if pushed alone; these put it back.
    void segmentedControlChangedValue(SegmentedTabControl *control) override;
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;
    void viewWillAppear(bool animated) override;

    platform::ViewController *joinedVC() const { return m_joinedVC; }
    platform::ViewController *applyVC() const { return m_applyVC; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    platform::ViewController *makePage(int pageType, const QString &title);
    void keepPageInsets();

    qint64 m_customerId = 0;
    PageMaker m_pageMaker;
    QPointer<platform::ViewController> m_joinedVC;
    QPointer<platform::ViewController> m_applyVC;
};
