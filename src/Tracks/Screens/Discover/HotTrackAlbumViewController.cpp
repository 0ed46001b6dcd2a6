/*
 * Loads the hot albums page by page into the base class's table, with DragTableControls supplying
 * pull-to-refresh and load-more. First load, pull, footer and retry button all lead to
 * startSearchAtPageIndex, and the answer comes back as either a finished list or an error. The
 * table footer is shared: it holds the load-more control, a blank view, or the nothing-found tip
 * with a retry button. The order in which these are set therefore matters.
 */
#include "Tracks/Screens/Discover/HotTrackAlbumViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/KRError.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Screens/Discover/BasicTracksViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/BarItems.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

HotTrackAlbumViewController::HotTrackAlbumViewController(QObject *parent)
    : BasicTrackAlbumsViewController(parent)
{
}

HotTrackAlbumViewController::~HotTrackAlbumViewController() = default;

void HotTrackAlbumViewController::viewDidLoad()
{
    BasicTrackAlbumsViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("热门专辑")));
    albumArray().reserve(pageSize());
    // Needs the table made by the base class, and must exist before the first search, because both
    // answer methods use m_drag without a check.
    m_drag = std::make_unique<DragTableControls>(tableView(), QStringLiteral("HotTrackAlbumViewController"), this);
    ViewControllerProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    startSearchAtPageIndex(1);
}

void HotTrackAlbumViewController::viewDidLayoutSubviews()
{
    BasicTrackAlbumsViewController::viewDidLayoutSubviews();
    // The list, and with it the refresh view, starts below the navigation bar.
    if (tableView())
        tableView()->setGeometry(view()->rect().adjusted(0, BasicTracksViewController::topBarInset(this), 0, 0));
}

void HotTrackAlbumViewController::startSearchAtPageIndex(qint64 page)
{
    // Made at the first search and kept for the later ones.
    if (!m_albumAssistObject)
        m_albumAssistObject = std::make_unique<AlbumAssistObject>(this);
    // The answer does not carry its page number to the list handler, which reads this value to
    // choose between replacing and appending.
    setRequestPage(page);
    m_albumAssistObject->getHotTrackAlbumList(pageinfoWithPageIndex(qint16(page), qint16(pageSize())));
}

void HotTrackAlbumViewController::getHotTrackAlbumListFinished(AlbumAssistObject &, const TrackAlbumList &albums)
{
    ViewControllerProgress::stopLoading(this);
    // Both controls are stopped, since the answer does not tell which of them asked.
    m_drag->stopRefreshing();
    m_drag->stopLoadingMore();
    // The old albums go only once the new page 1 is here, so they stay visible during a refresh
    // and survive a failed one.
    if (requestPage() == 1)
        albumArray().clear();
    albumArray().append(albums);
    // A short page is the last one: at ten a page, 7 albums end the list. Exactly 10 keep
    // load-more available, and an empty next page then ends it.
    setReachEnd(albums.size() < pageSize());
    tableView()->reloadData();
    if (albumArray().isEmpty())
        haveNoSearchData();
    else
        tableView()->setTableFooterView(new QWidget);
    // Must come after the footer is set above: it puts the load-more control in place of the blank
    // view, which would otherwise replace the control. At the end of the list it leaves the tip or
    // blank view alone.
    m_drag->setLoadMoreShown(!reachEnd());
}

void HotTrackAlbumViewController::responseWithErrorType(AlbumAssistObject &, qint32 errorType, const QString &errMsg, quint64,
                                                        const QString &)
{
    ViewControllerProgress::stopLoadingAnimated(this, false);
    m_drag->stopRefreshing();
    m_drag->stopLoadingMore();
    // The rows stay as they were; the user hears why nothing new came.
    if (errorType == KRError::kNetworkErrorCode)
        ViewControllerProgress::showMessageWithStatus(this, KRLocalizedString(QStringLiteral("网络不太给力哦")), MessageStatus::Failed);
    else if (!errMsg.isEmpty())
        ViewControllerProgress::showMessageWithStatus(this, errMsg, MessageStatus::Error);
    showLoadFailureIfEmpty();
}

QPushButton *HotTrackAlbumViewController::retryButton() const
{
    // The button is looked up by its object name instead of being kept in a field, so no pointer
    // is left behind when the footer is replaced.
    QWidget *footer = tableView() ? tableView()->tableFooterView() : nullptr;
    return footer ? footer->findChild<QPushButton *>(QStringLiteral("loadFailedRetry")) : nullptr;
}

void HotTrackAlbumViewController::showLoadFailureIfEmpty()
{
    if (!albumArray().isEmpty())
        return;
    // Comes first because it provides the footer that becomes the button's parent and the label
    // whose text is changed below.
    haveNoSearchData();
    QWidget *footer = tableView()->tableFooterView();
    if (QLabel *label = nothingFoundLabel())
        label->setText(KRLocalizedString(BasicTracksViewController::kLoadFailedText));
    auto *retry = new QPushButton(KRLocalizedString(QStringLiteral("重新加载")), footer);
    retry->setObjectName(QStringLiteral("loadFailedRetry"));
    // The first arg call fills %1 with the font size; the second puts the colour in both places
    // marked %2.
    retry->setStyleSheet(QStringLiteral("QPushButton { color: %2; font-size: %1; background: transparent;"
                                        " border: 1px solid %2; border-radius: 14px; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand)));
    // Centred across and set below the middle to clear the text: in a footer of 320 by 200 the
    // button lands at x = 112, y = 125.
    retry->setGeometry((footer->width() - 96) / 2, (footer->height() - 30) / 2 + 40, 96, 28);
    retry->show(); // the footer may already be on screen
    QPointer<HotTrackAlbumViewController> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        ViewControllerProgress::startLoadingWithText(self.data(), KRLocalizedString(QStringLiteral("正在搜索...")));
        self->startSearchAtPageIndex(1);
    });
    // The footer now holds the retry button, so this only drops the load-more control and does not
    // replace the footer.
    m_drag->setLoadMoreShown(false);
}

void HotTrackAlbumViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    // m_drag exists only from viewDidLoad on; scroll calls before that are ignored.
    if (m_drag)
        m_drag->scrollViewWillBeginDragging(scrollView);
}

void HotTrackAlbumViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_drag)
        m_drag->scrollViewDidScroll(scrollView);
}

void HotTrackAlbumViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    if (m_drag)
        m_drag->scrollViewDidEndDragging(scrollView);
}
