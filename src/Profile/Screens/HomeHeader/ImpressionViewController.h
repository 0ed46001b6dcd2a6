/*
 * Declares a page that takes its impressions once, at construction, and shows them as tags in a
 * scroll view.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/ScrollView.h"
#include "Profile/Screens/HomeHeader/GuideTagListView.h"
#include "Outings/Services/Records/KRAppraiseInfo.h"

#include <QList>
#include <QPointer>

// "Ta的印象": every impression tag of a leader, the ones the home header's three rows cut off
// included.
class ImpressionViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit ImpressionViewController(const QList<KRImpressionPtr> &impressions, QObject *parent = nullptr);

    QList<KRImpressionPtr> impressions() const { return m_impressions; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    GuideTagListView *tagList() const { return m_tagList; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QList<KRImpressionPtr> m_impressions;
    // QPointer turns null when Qt deletes the widget, so the layout code can test these two before
    // using them. They don't own the views.
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<GuideTagListView> m_tagList;
};
