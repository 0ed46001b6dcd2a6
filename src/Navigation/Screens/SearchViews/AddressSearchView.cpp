/*
 * Looks up places for a text and lists them as table rows, handing a tapped row to the delegate. A
 * new text and a pull to refresh both end in search(), which sends the stored m_key under a number
 * from m_searchSerial. A successful answer replaces m_items, then reloads the table and settles
 * the empty message, so the three stay in step. cancelSearch() advances the same counter and so
 * disowns a request still under way.
 */
#include "Navigation/Screens/SearchViews/AddressSearchView.h"

#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Navigation/Screens/SearchViews/PlaceInfoCell.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QPointer>

AddressSearchView::AddressSearchView(const QRect &frame, platform::TableView::Style style, QWidget *parent)
    : BaseSearchView(frame, style, parent)
{
    setupRefrshControl();
    tableView()->setRowHeight(kRowHeight);
    updateEmptyState();
}

AddressSearchView::~AddressSearchView() = default;

SearchAssistObject &AddressSearchView::assistObject()
{
    // Built on first use, which may also be a cancelSearch() before any search has run.
    if (!m_assistObject)
        m_assistObject = std::make_unique<SearchAssistObject>();
    return *m_assistObject;
}

void AddressSearchView::startToSearchKey(const QString &text)
{
    m_key = text;
    ViewProgress::startLoadingWithText(this, KRLocalizedString(QStringLiteral("正在搜索...")));
    search();
}

void AddressSearchView::updateData()
{
    search();
}

void AddressSearchView::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    updateData();
}

void AddressSearchView::search()
{
    // The callback keeps its own copy of the number: if search 1 answers after search 2 has begun,
    // 1 no longer equals 2 and the answer is dropped.
    const quint64 serial = ++m_searchSerial;
    QPointer<AddressSearchView> self(this);
    assistObject().searchPlaceByKey(m_key, QString(),
                                    [self, serial](qint32 code, const QString &message,
                                                   const std::optional<QList<PlaceInfo>> &places) {
                                        // The view may be gone by the time the answer comes, so
                                        // self is tested first. A stale answer leaves before
                                        // touching the loading indicators, which by then belong to
                                        // the newer search.
                                        if (!self || serial != self->m_searchSerial)
                                            return;
                                        // Both indicators end before the code is checked, so a
                                        // failure stops them too.
                                        self->refreshControl()->refreshControlDidFinishedLoading(self->tableView());
                                        ViewProgress::stopLoadingAnimated(self, false);
                                        if (code != 0) {
                                            ViewProgress::showMessage(self, message);
                                            return;
                                        }
                                        // A success that carries no list counts as zero results
                                        // and clears the rows.
                                        self->m_items = places.value_or(QList<PlaceInfo>());
                                        self->tableView()->reloadData();
                                        self->updateEmptyState();
                                    });
}

void AddressSearchView::cancelSearch()
{
    // Advanced before cancelHttps(), so a callback that the cancelling itself sets off is already
    // stale. Such a callback returns early, which is why the indicators are stopped here.
    ++m_searchSerial;
    m_items.clear();
    m_key.clear();
    assistObject().cancelHttps();
    ViewProgress::stopLoadingAnimated(this, false);
    refreshControl()->refreshControlDidFinishedLoading(tableView());
    tableView()->reloadData();
    updateEmptyState();
}

void AddressSearchView::updateEmptyState()
{
    if (!m_items.isEmpty() || m_key.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(
        tableView(), Icons::image(IconId::Sad, 80, PaletteRole::Divider, 1),
        KRLocalizedString(QStringLiteral("未搜索到任何结果")));
    if (empty) {
        QFont font = empty->titleLabel()->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Text));
        empty->titleLabel()->setFont(font);
        // Mouse events pass through the message to the table, so it doesn't block the pull to
        // refresh.
        empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

int AddressSearchView::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *AddressSearchView::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<PlaceInfoCell *>(tableView->dequeueReusableCellWithIdentifier(PlaceInfoCell::kReuseIdentifier));
    if (!cell)
        cell = new PlaceInfoCell;
    cell->setPlaceInfo(m_items.value(indexPath.row));
    return cell;
}

void AddressSearchView::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Unlike value(), at() needs a valid index, so the row is checked against the current list
    // first.
    if (indexPath.row < m_items.size() && m_delegate)
        m_delegate->withSelectedPlace(this, m_items.at(indexPath.row));
}
