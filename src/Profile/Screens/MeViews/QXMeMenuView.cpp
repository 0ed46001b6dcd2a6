/*
 * Fills the grid from a fixed table of titles, icons and counter formats, and keeps one item for
 * each entry, shown or not. Counters and marks are written to that item first; reload() then hands
 * the items of the visible entries to the grid. News of the community arrives as a note, moves to
 * the main thread and re-reads the stored flag for the posts mark. A tap goes from grid position
 * to entry through the visible list, then to the delegate.
 */
#include "Profile/Screens/MeViews/QXMeMenuView.h"

#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Logic/Me/MeHeaderLogic.h"

#include <QPointer>

namespace {

struct MeMenuEntryText
{
    const char *title;
    const char *icon;
    // One or two counters; the format of the counter line.
    const char *format;
    int counters;
};

// Indexed by QXMeMenuView::Entry, so the rows must keep the order of that enum.
const MeMenuEntryText kMeMenuEntries[QXMeMenuView::EntryCount] = {
    {"轨迹", "my_Track_icon", "%1条本地,%2条云端", 2},
    {"兴趣点", "interestpoint-menu", "%1本地,%2云端", 2},
    {"帖子", "icon_article", "%1发布,%2参与", 2},
    {"我的勋章", "archivement_icon_medal", "%1点亮,%2待点亮", 2},
    {"活动约伴", "active-menu", "%1参加,%2发布", 2},
    {"动态", "me-dynamic", "%1动态", 1},
};

} // namespace

QXMeMenuView::QXMeMenuView(QWidget *parent)
    : QWidget(parent)
{
    m_grid = new QXGridMenuView(this);
    m_grid->setLineShow(true);
    m_grid->setColumnCount(3);
    m_grid->setDelegate(this);
    for (int i = 0; i < EntryCount; ++i) {
        m_items[i].title = KRLocalizedString(QString::fromUtf8(kMeMenuEntries[i].title));
        m_items[i].icon = QString::fromLatin1(kMeMenuEntries[i].icon);
        m_visible.append(Entry(i));
    }
    // The flag may have been stored before this view existed, so the mark starts from it instead
    // of waiting for a note.
    m_items[Posts].showRedPoint = MeHeaderLogic::postsHaveNews(platform::UserDefaults::standardUserDefaults());

    // The community's push handler stores its flag first, then posts this on its own thread.
    const QPointer<QXMeMenuView> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(this, kTribeDidUpdateNote, nullptr,
                                                              [self](const platform::Notification &) {
                                                                  // The view may be gone by the time the main thread
                                                                  // runs this, so the pointer is tested there and not
                                                                  // when the note arrives.
                                                                  platform::Dispatch::runOnMain([self] {
                                                                      if (self)
                                                                          self->refreshPostsNews();
                                                                  });
                                                              });
    reload();
}

QXMeMenuView::~QXMeMenuView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QXMeMenuView::setVisibleEntries(const QList<Entry> &entries)
{
    // Entries left out keep receiving counters and marks in their items, so they are current when
    // shown again.
    m_visible = entries;
    reload();
}

void QXMeMenuView::setCounter(Entry entry, int slot, quint64 count)
{
    m_counts[entry][slot] = count;
    m_countSet[entry] = true;
    // Each arg() fills the lowest marker left: tracks with 3 and 5 become "3条本地,%2条云端", then
    // "3条本地,5条云端". A second slot not yet set reads 0.
    QString line = QString::fromUtf8(kMeMenuEntries[entry].format).arg(m_counts[entry][0]);
    if (kMeMenuEntries[entry].counters == 2)
        line = line.arg(m_counts[entry][1]);
    m_items[entry].detailText = line;
    reload();
}

void QXMeMenuView::setRedPoint(Entry entry, bool shown)
{
    m_items[entry].showRedPoint = shown;
    reload();
}

void QXMeMenuView::refreshPostsNews()
{
    setRedPoint(Posts, MeHeaderLogic::postsHaveNews(platform::UserDefaults::standardUserDefaults()));
    MeHeaderLogic::syncMeBadgeWithFlags(platform::UserDefaults::standardUserDefaults());
    // Called last, so the tab reads its count after the sync.
    if (m_meBadgeChanged)
        m_meBadgeChanged();
}

void QXMeMenuView::selectEntry(Entry entry)
{
    // The mark goes with the tap, even when the page then asks for a login.
    if (entry == Posts) {
        // The stored flag has to be cleared first, because refreshPostsNews() reads it again to
        // decide the mark.
        MeHeaderLogic::clearPostsNews(platform::UserDefaults::standardUserDefaults());
        refreshPostsNews();
    }
    if (m_delegate)
        m_delegate->menuViewDidSelectedAtIndex(this, entry, m_items[entry].title);
}

void QXMeMenuView::didSelectedMenuAtIndex(QXGridMenuView *, qint64 index)
{
    // The index counts shown entries only: with just Posts and Medals visible, 1 means Medals.
    if (index >= 0 && index < m_visible.size())
        selectEntry(m_visible[int(index)]);
}

void QXMeMenuView::reload()
{
    QList<QXGridMenuItem> items;
    for (Entry entry : std::as_const(m_visible))
        items.append(m_items[entry]);
    m_grid->setMenuItems(items);
    m_grid->reloadData();
}

void QXMeMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
}
