#pragma once

#include "Controls/Menus/QXGridMenuView.h"

#include <QList>
#include <QWidget>

#include <functional>

class QXMeMenuView;

class QXMeMenuViewDelegate
{
public:
    virtual ~QXMeMenuViewDelegate() = default;
    // entry is a QXMeMenuView::Entry; title the entry's shown title.
    virtual void menuViewDidSelectedAtIndex(QXMeMenuView *menuView, int entry, const QString &title) {}
};

// The me tab's grid of six entries, each with its counter line: tracks, interest points,
// community posts (marked while the community has news), medals, outings and feed posts.
// The host names the entries it has screens for; the others are left out of the grid.
class QXMeMenuView : public QWidget, private QXGridMenuViewDelegate
{
    Q_OBJECT
public:
    enum Entry : int { Tracks = 0, InterestPoints, Posts, Medals, Outings, Dynamics, EntryCount };

    explicit QXMeMenuView(QWidget *parent = nullptr);
    ~QXMeMenuView() override;

    QXMeMenuViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXMeMenuViewDelegate *delegate) { m_delegate = delegate; }
    // After the posts mark changed the me tab's count: the tab refreshes its dot.
    void setMeBadgeChanged(std::function<void()> changed) { m_meBadgeChanged = std::move(changed); }

    // Each row of entries; the me page's six entries make a 180-point grid.
    static constexpr int kEntryHeight = 90;
    // The height that gives every row of the shown entries its full height.
    int preferredHeight() const { return int((m_visible.size() + 2) / 3) * kEntryHeight; }
    // In grid order; every entry by default.
    void setVisibleEntries(const QList<Entry> &entries);
    QList<Entry> visibleEntries() const { return m_visible; }
    // The entry as it is shown, for every entry whether shown or not.
    QXGridMenuItem menuItem(Entry entry) const { return m_items[entry]; }
    QXGridMenuView *gridMenuView() const { return m_grid; }

    void setLocalTrackCount(quint64 count) { setCounter(Tracks, 0, count); }
    void setCloudTrackCount(quint64 count) { setCounter(Tracks, 1, count); }
    void setLocalPoiCount(quint64 count) { setCounter(InterestPoints, 0, count); }
    void setCloudPoiCount(quint64 count) { setCounter(InterestPoints, 1, count); }
    void setCommunityCount(quint64 count) { setCounter(Posts, 0, count); }
    void setCommunityCommentCount(quint64 count) { setCounter(Posts, 1, count); }
    void setArchiveLightedCount(quint64 count) { setCounter(Medals, 0, count); }
    void setArchiveNeedLightCount(quint64 count) { setCounter(Medals, 1, count); }
    void setPartakeOutingCount(quint64 count) { setCounter(Outings, 0, count); }
    void setReleaseOutingCount(quint64 count) { setCounter(Outings, 1, count); }
    void setDynamicCount(quint64 count) { setCounter(Dynamics, 0, count); }

    void addBadgeWithIndex(Entry entry) { setRedPoint(entry, true); }
    void removeBadgeWithIndex(Entry entry) { setRedPoint(entry, false); }
    // A tap on the entry, as the grid reports it.
    void selectEntry(Entry entry);
    // The community's news flag changed: the posts mark and the me tab's count follow it.
    void refreshPostsNews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void didSelectedMenuAtIndex(QXGridMenuView *gridMenuView, qint64 index) override;
    void setCounter(Entry entry, int slot, quint64 count);
    void setRedPoint(Entry entry, bool shown);
    void reload();

    QXGridMenuView *m_grid = nullptr;
    QXGridMenuItem m_items[EntryCount];
    quint64 m_counts[EntryCount][2] = {};
    bool m_countSet[EntryCount] = {};
    QList<Entry> m_visible;
    QXMeMenuViewDelegate *m_delegate = nullptr;
    std::function<void()> m_meBadgeChanged;
};
