#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "Share/Screens/Picture/TrakcShareSubView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>


// A full-screen map under a translucent bottom panel of three swipeable pages of a track's
// figures, with a page control.
class TrackShareViewController : public KorvaMapViewController, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr quint64 kNumberOfItems = 3;

    explicit TrackShareViewController(QObject *parent = nullptr);
    ~TrackShareViewController() override;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    void setTrackInfo(const KorvaTrackInfoPtr &info) { m_trackInfo = info; }

    // The entries of page `index`; nothing above 2.
    std::optional<InfoColumnView::Items> infoDictionaryOfIndex(quint64 index) const;
    // The paging view's data source: three items, each an InfoColumnView (`reusing` when given).
    quint64 numberOfItems() const { return kNumberOfItems; }
    InfoColumnView *viewForItem(quint64 index, InfoColumnView *reusing);
    // The paging view's delegate: the page control follows the current item.
    void currentItemIndexDidChange(quint64 index);

    platform::ScrollView *pagingView() const { return m_pagingView; }
    platform::PageControl *pageControl() const { return m_pageControl; }
    QWidget *bottomPanel() const { return m_bottomPanel; }
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutPages();

    KorvaTrackInfoPtr m_trackInfo;
    QPointer<QWidget> m_bottomPanel;
    QPointer<QWidget> m_backdrop;
    QPointer<QWidget> m_line;
    QPointer<platform::ScrollView> m_pagingView;
    QPointer<platform::PageControl> m_pageControl;
    QList<QPointer<InfoColumnView>> m_pages;
};
