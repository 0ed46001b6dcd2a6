#pragma once

#include "Base/Text/AttributedText.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>


// The dark panel along the bottom of a full-screen share picture: the sport's icon, the
// track's name, the owner, the time span, and three swipeable pages of three figures with a
// page control. Built once; it places itself on the bottom edge of a screen `screenSize` big.
class TrakcShareSubView : public QWidget, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit TrakcShareSubView(const KorvaTrackInfoPtr &trackInfo, const QSize &screenSize, QWidget *parent = nullptr);
    ~TrakcShareSubView() override;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    platform::PageControl *pageControl() const { return m_pageControl; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *ownerLabel() const { return m_ownerLabel; }
    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    // Null when the track has no start or end time.
    QLabel *timeSpanLabel() const { return m_timeSpanLabel; }
    // Value labels are tagged 1 to 9, title labels 11 to 19; null for another tag.
    QLabel *labelWithTag(int tag) const;

    void hiddenPageControl(bool hidden);
    // Scrolls, animated, to the page chosen on the control.
    void pageControlClick(int page);
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;

private:
    void initSubViews();
    void showOwner(const KorvaIMUserInfoPtr &owner);

    KorvaTrackInfoPtr m_trackInfo;
    QSize m_screenSize;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::PageControl> m_pageControl;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_ownerLabel;
    QPointer<QLabel> m_timeSpanLabel;
    QPointer<KorvaIMProfileButton> m_avatar;
    QList<QPointer<QLabel>> m_valueLabels, m_titleLabels;
};

// One page of figures for a paging view: a row of equal columns, each a large value over a
// small title, in the order given.
class InfoColumnView : public QWidget
{
    Q_OBJECT
public:
    using Items = QList<QPair<QString, AttributedText>>;

    explicit InfoColumnView(QWidget *parent = nullptr);

    const Items &items() const { return m_items; }
    // Rebuilds every column.
    void setItems(const Items &items);
    // The column views, left to right.
    QList<QWidget *> columns() const;

private:
    Items m_items;
};
