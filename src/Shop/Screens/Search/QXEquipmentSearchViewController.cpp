/*
 * Shows a table of hot search words and earlier searches under a search bar, and opens a web
 * results page for the word picked. Both lists are read lazily from the cache, and a successful
 * server reply with words replaces the hot ones. Typed words, hot-word buttons and history rows
 * all end in gotoSearchResultWebViewControllerWithSearchKey, which records the word before pushing
 * the page. The table's sections are worked out from the two lists on every call, so a change to
 * either list has to be followed by a reload. The hot-word buttons live in one container that
 * moves between the screen's view and whichever cell shows it.
 */
#include "Shop/Screens/Search/QXEquipmentSearchViewController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Services/Network/EquipmentHttpHelper.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Screens/Search/QXEquipmentSearchBar.h"
#include "Core/Files/ArchiverHelper.h"
#include "Shop/Screens/ShopStyle.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

using Section = QXEquipmentSearchLogic::Section;

namespace {

constexpr double kSearchHotKeyFontSize = KitStyle::fontSize(FontRole::Body);
constexpr double kSearchClearShift = 20;
constexpr int kSearchClearImageSide = 16;

// A header label, as wide as the view: the text after two spaces, as the screen always had it.
QLabel *searchHeaderLabel(const QString &text, int width)
{
    auto *label = new QLabel(text);
    label->resize(width, int(QXEquipmentSearchViewController::kHeaderHeight));
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(KitStyle::fontSize(FontRole::Heading));
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; }")
                             .arg(Palette::css(PaletteRole::TextDarkGrey), Palette::css(PaletteRole::Surface)));
    return label;
}

} // namespace

QXEquipmentSearchViewController::QXEquipmentSearchViewController(QObject *parent) : KorvaViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

QXEquipmentSearchViewController::~QXEquipmentSearchViewController()
{
    // The request is cancelled and the table's raw pointers back to this object are cleared first,
    // so neither can call into a half-destroyed screen.
    if (m_hotKeysRequest)
        m_hotKeysRequest->cancel();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    // The bar lives in the navigation bar, which outlives the screen.
    if (m_searchBar) {
        // The title view is cleared only if it is still this bar; another one set in the meantime
        // stays. This comes before the delete so the navigation item is not left pointing at a
        // dead widget.
        if (navigationItem()->titleView() == m_searchBar)
            navigationItem()->setTitleView(nullptr);
        delete m_searchBar.data();
    }
}

// ---- the lists

QStringList QXEquipmentSearchViewController::hotSearchkeys()
{
    // An unset optional means the cache has not been read yet, while an empty list means it was
    // read and held no words. An empty result is therefore not looked up again.
    if (!m_hotSearchkeys)
        m_hotSearchkeys = QXEquipmentSearchLogic::hotWordsFrom(
            ArchiverHelper::loadCachedDataWithKey(QXEquipmentSearchLogic::kHotSearchKeysCacheKey));
    return *m_hotSearchkeys;
}

void QXEquipmentSearchViewController::setHotSearchkeys(const QStringList &hotSearchkeys)
{
    // A server reply equal to the cached words stops here, which spares rebuilding the buttons and
    // writing the cache. An unset list does not count as equal, even to an empty one.
    if (m_hotSearchkeys && *m_hotSearchkeys == hotSearchkeys)
        return;
    // The member has to be assigned before the buttons are rebuilt, because setHotKeysCellSubView
    // reads the words back through hotSearchkeys().
    m_hotSearchkeys = hotSearchkeys;
    setHotKeysCellSubView();
    ArchiverHelper::saveCacheData(QVariant(hotSearchkeys), QXEquipmentSearchLogic::kHotSearchKeysCacheKey);
}

QStringList QXEquipmentSearchViewController::searchHistoryItems()
{
    if (!m_searchHistoryItems)
        m_searchHistoryItems = QXEquipmentSearchLogic::historyFromCache(
            ArchiverHelper::loadCachedDataWithKey(QXEquipmentSearchLogic::kSearchHistoryCacheKey));
    return *m_searchHistoryItems;
}

// Stores and caches the list but does not touch the table. Callers reload it themselves, since
// going from empty to filled or back changes the number of sections.
void QXEquipmentSearchViewController::setSearchHistoryItems(const QStringList &searchHistoryItems)
{
    m_searchHistoryItems = searchHistoryItems;
    ArchiverHelper::saveCacheData(QVariant(searchHistoryItems), QXEquipmentSearchLogic::kSearchHistoryCacheKey);
}

void QXEquipmentSearchViewController::addNewSearchHistoryString(const QString &word)
{
    if (word.isEmpty())
        return;
    // historyByAdding gets the current list through the getter, not the member, so the cached
    // history is loaded before the new word joins it. Otherwise a first search could overwrite the
    // saved words with just one.
    setSearchHistoryItems(QXEquipmentSearchLogic::historyByAdding(searchHistoryItems(), word));
    if (m_tableView)
        m_tableView->reloadData();
}

void QXEquipmentSearchViewController::tapClearSearchHistoryButton()
{
    setSearchHistoryItems({});
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- loading

void QXEquipmentSearchViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // The table comes first because the steps below rely on it: setHotKeysCellSubView reloads it
    // if present, and the last line uses it without a check.
    setupTableView();
    setupSearchBar();
    // The cached words show at once; the server's replace them when they come.
    if (!hotSearchkeys().isEmpty())
        setHotKeysCellSubView();
    getHotSearchKeys();
    m_tableView->reloadData();
}

void QXEquipmentSearchViewController::setupTableView()
{
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("QXEquipmentSearchTable"));
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Surface));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->show();
}

void QXEquipmentSearchViewController::setupSearchBar()
{
    // Created without a parent, then handed to the navigation item as title view. The destructor
    // deletes it explicitly, so ownership stays with this screen whatever the navigation bar does.
    m_searchBar = new QXEquipmentSearchBar;
    m_searchBar->resize(view()->width(), QXEquipmentSearchBar::kHeight);
    connect(m_searchBar, &QXEquipmentSearchBar::textDidBeginEditing, this,
            &QXEquipmentSearchViewController::searchBarTextDidBeginEditing);
    connect(m_searchBar, &QXEquipmentSearchBar::searchButtonClicked, this,
            &QXEquipmentSearchViewController::searchBarSearchButtonClicked);
    connect(m_searchBar, &QXEquipmentSearchBar::cancelButtonClicked, this,
            &QXEquipmentSearchViewController::searchBarCancelButtonClicked);
    navigationItem()->setTitleView(m_searchBar);
}

void QXEquipmentSearchViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // Geometry is set only when it differs, so a layout pass that changes nothing does not cause
    // another resize.
    if (m_tableView && m_tableView->geometry() != NavigationBarConfit::contentRect(this))
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    // The bar stretches with the screen; the navigation bar fits it between its items.
    if (m_searchBar && m_searchBar->width() != view()->width())
        m_searchBar->resize(view()->width(), QXEquipmentSearchBar::kHeight);
}

void QXEquipmentSearchViewController::getHotSearchKeys()
{
    // A repeated call drops the earlier request, so an older reply does not arrive after a newer
    // one and overwrite its words.
    if (m_hotKeysRequest)
        m_hotKeysRequest->cancel();
    // The reply may come after the screen is gone. The guarded pointer travels through both
    // lambdas and is tested only inside the block run on the main thread, where the screen is
    // used.
    QPointer<QXEquipmentSearchViewController> self(this);
    m_hotKeysRequest = EquipmentHttpHelper::equipment_requestHotKeywords(
        [self](qint64 code, const QString &, const QVariant &hotSearchs) {
            const QStringList words = QXEquipmentSearchLogic::hotWordsFrom(hotSearchs);
            // A failure or an empty list keeps the cached words.
            if (code != 0 || words.isEmpty())
                return;
            Helper::mainThreadExcute([self, words] {
                if (!self)
                    return;
                self->setHotSearchkeys(words);
                if (self->m_tableView)
                    self->m_tableView->reloadData();
            });
        });
}

// ---- the hot words

double QXEquipmentSearchViewController::screenWidth()
{
    return shop_module_cells::screenWidth();
}

// Builds the container in two passes: every word is measured first, then the layout turns the
// widths into frames. The lists words, widths and layout.frames share one index, so entry i of
// each describes the same button. The caller stores the result in m_hotKeysView.
QWidget *QXEquipmentSearchViewController::makeHotKeysView()
{
    const QStringList words = hotSearchkeys();
    const double width = screenWidth();
    const QFont font = TextSizing::systemFontOfSize(kSearchHotKeyFontSize);
    QList<double> widths;
    for (const QString &word : words)
        widths.append(QXEquipmentSearchLogic::hotKeyButtonWidth(TextSizing::widthWithFont(word, font), width));
    const QXEquipmentSearchLogic::HotKeysLayout layout = QXEquipmentSearchLogic::layoutHotKeys(widths, width);

    auto *container = new QWidget(view());
    container->setObjectName(QStringLiteral("QXEquipmentHotKeys"));
    // Kept hidden while it is a child of the screen's view, where it would otherwise lie over the
    // table. cellForRowAtIndexPath shows it once it sits in a cell.
    container->hide();
    // The height is rounded up so the last row of buttons is not clipped: a layout height of 72.4
    // gives 73. heightForRowAtIndexPath later returns this same height for the row.
    container->resize(int(width), int(std::ceil(layout.height)));
    const QColor wordColour = ShopStyle::searchHotWord();
    for (qsizetype i = 0; i < words.size(); ++i) {
        auto *button = new KRButton(container);
        // A title too long for its button is cut at its end; the tap still searches the word.
        const double room = std::max(0.0, widths.at(i) - QXEquipmentSearchLogic::kHotKeyMargin);
        button->setTitle(QFontMetricsF(font).elidedText(words.at(i), Qt::ElideRight, room), KRButton::Normal);
        button->setTitleFont(font);
        button->setTitleColor(wordColour, KRButton::Normal);
        // The words come from the server, so markup characters in them are shown literally and not
        // interpreted as rich text.
        button->titleLabel()->setTextFormat(Qt::PlainText);
        platform::setBackgroundColor(button, Palette::color(PaletteRole::TertiaryText));
        button->setFrame(layout.frames.at(i));
        ViewDrawing::roundCornerRadius(button, kHotKeyCornerRadius, 1, wordColour);
        QPointer<QXEquipmentSearchViewController> self(this);
        // The full word is copied for the click handler, since the button's own title may have
        // been shortened with an ellipsis.
        const QString word = words.at(i);
        connect(button, &KRButton::clicked, this, [self, word] {
            if (self)
                self->gotoSearchResultWebViewControllerWithSearchKey(word);
        });
    }
    return container;
}

// Replaces the container whatever state it is in. The old one is hidden at once because
// deleteLater only removes it when control returns to the event loop, and until then it would
// still be drawn.
void QXEquipmentSearchViewController::setHotKeysCellSubView()
{
    if (m_hotKeysView) {
        m_hotKeysView->hide();
        m_hotKeysView->deleteLater();
    }
    // Clearing the pointer by hand matters because a QPointer stays set until the object is really
    // destroyed; ensureHotKeysView would otherwise hand out a view that is about to be deleted.
    m_hotKeysView = nullptr;
    // Building needs view() as parent, so before the view is loaded nothing is made here;
    // viewDidLoad calls again when there are cached words.
    if (!hotSearchkeys().isEmpty() && isViewLoaded())
        m_hotKeysView = makeHotKeysView();
    if (m_tableView)
        m_tableView->reloadData();
}

QWidget *QXEquipmentSearchViewController::ensureHotKeysView()
{
    // A cell the table let go of takes the view with it; it is made again.
    if (!m_hotKeysView && isViewLoaded() && !hotSearchkeys().isEmpty())
        m_hotKeysView = makeHotKeysView();
    return m_hotKeysView;
}

QList<KRButton *> QXEquipmentSearchViewController::hotKeyButtons() const
{
    // Only direct children are listed, which are exactly the buttons makeHotKeysView put in the
    // container, not widgets nested inside them.
    return m_hotKeysView ? m_hotKeysView->findChildren<KRButton *>(Qt::FindDirectChildrenOnly) : QList<KRButton *>{};
}

// ---- searching

QString QXEquipmentSearchViewController::equipmentSearchResultURLWithKey(const QString &key)
{
    return QXEquipmentSearchLogic::searchResultURL(ServerEnvironment::webBaseUrl(), key);
}

// The common end of every search. The word is put in the bar and the history before the page is
// pushed, so both are up to date when the user comes back. Without a navigation controller the
// word is still recorded, but no page opens. An empty key changes nothing.
void QXEquipmentSearchViewController::gotoSearchResultWebViewControllerWithSearchKey(const QString &key)
{
    if (key.isEmpty())
        return;
    if (m_searchBar)
        m_searchBar->setText(key);
    addNewSearchHistoryString(key);
    endEditing();
    if (navigationController())
        pushViewController(QWebViewController::initWithUrl(equipmentSearchResultURLWithKey(key), true));
}

void QXEquipmentSearchViewController::endEditing()
{
    if (m_searchBar)
        m_searchBar->endEditing();
    // The recogniser's own action can lead here through tableTapped, so it must not be deleted on
    // the spot while it is still running. Resetting the pointer at once lets the next editing
    // session attach a new one.
    if (m_tableTap)
        m_tableTap->deleteLater();
    m_tableTap = nullptr;
}

void QXEquipmentSearchViewController::searchBarTextDidBeginEditing()
{
    // Once per editing: while the keyboard is up a tap on the list only puts it away (and
    // still selects the row it hit).
    if (m_tableTap || !m_tableView)
        return;
    // The table is the parent, so the recogniser goes away with it even if editing never ends
    // normally.
    m_tableTap = new platform::TapGestureRecognizer(m_tableView);
    QPointer<QXEquipmentSearchViewController> self(this);
    m_tableTap->setAction([self](platform::GestureRecognizer &recognizer) {
        // Other states of the gesture are ignored, so one tap leads to one call of tableTapped.
        if (self && self->m_tableView && recognizer.state() == platform::GestureRecognizer::State::Recognized)
            self->tableTapped(recognizer.locationInView(self->m_tableView));
    });
}

void QXEquipmentSearchViewController::tableTapped(const QPointF &locationInTable)
{
    // Editing ends first, so the keyboard goes away even when the tap lands on a header, a footer
    // or empty space and no row is found.
    endEditing();
    if (!m_tableView)
        return;
    // The tap is given relative to the visible table, while rows are looked up in content
    // coordinates. In a list scrolled down by 100, a tap at y = 30 belongs to content y = 130.
    const std::optional<platform::IndexPath> row =
        m_tableView->indexPathForRowAtPoint(m_tableView->contentPointFromView(locationInTable));
    if (!row)
        return;
    m_tableView->selectRowAtIndexPath(*row, false, platform::TableView::ScrollPosition::None);
    // The selection handler is called directly here so that the tap has the same effect as an
    // ordinary row selection, including opening the results page for a history word.
    didSelectRowAtIndexPath(m_tableView, *row);
}

void QXEquipmentSearchViewController::searchBarCancelButtonClicked()
{
    if (m_searchBar)
        m_searchBar->setText(QString());
    endEditing();
}

void QXEquipmentSearchViewController::searchBarSearchButtonClicked()
{
    // Ending editing before the text is read means an empty search still puts the keyboard away.
    // With text, the search ends editing a second time, which finds no recogniser left and does no
    // harm.
    endEditing();
    const QString text = m_searchBar ? m_searchBar->text() : QString();
    if (!text.isEmpty())
        gotoSearchResultWebViewControllerWithSearchKey(text);
}

// ---- the table

QList<Section> QXEquipmentSearchViewController::sections()
{
    return QXEquipmentSearchLogic::sections(!hotSearchkeys().isEmpty(), !searchHistoryItems().isEmpty());
}

// Maps a table index to the kind of section shown there. The index alone says nothing fixed,
// because a section depends on which lists have words. An index outside the current sections gives
// nullopt, which callers compare or test before use.
std::optional<Section> QXEquipmentSearchViewController::sectionAt(int section)
{
    const QList<Section> all = sections();
    if (section < 0 || section >= all.size())
        return std::nullopt;
    return all.at(section);
}

int QXEquipmentSearchViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(sections().size());
}

int QXEquipmentSearchViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    const std::optional<Section> kind = sectionAt(section);
    if (!kind)
        return 0;
    // All hot words share a single row, whose cell holds the button container; the history has one
    // row per word.
    return *kind == Section::HotKeys ? 1 : int(searchHistoryItems().size());
}

platform::TableViewCell *QXEquipmentSearchViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
    const std::optional<Section> kind = sectionAt(indexPath.section);
    // A reused cell may still hold the hot words: they go back until their row asks again.
    if (m_hotKeysView && m_hotKeysView->parentWidget() == cell->contentView()) {
        m_hotKeysView->hide();
        m_hotKeysView->setParent(view());
    }
    if (kind == Section::HotKeys) {
        cell->textLabel()->setText(QString());
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        // Moving the container with setParent also hides it, so it is shown again afterwards. If
        // no container can be made, the cell simply stays blank.
        if (ensureHotKeysView()) {
            m_hotKeysView->setParent(cell->contentView());
            m_hotKeysView->move(0, 0);
            m_hotKeysView->show();
        }
        return cell;
    }
    const QStringList history = searchHistoryItems();
    // A row past the end of the history gets an empty text instead of an out-of-range read. The
    // selection style is set again below because a reused cell may come from the hot-word row,
    // which turns it off.
    cell->textLabel()->setText(indexPath.row < history.size() ? history.at(indexPath.row) : QString());
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::Default);
    return cell;
}

double QXEquipmentSearchViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // The height is that of the built container, so asking for it may create the buttons before
    // any cell has been requested.
    if (sectionAt(indexPath.section) == Section::HotKeys && ensureHotKeysView())
        return m_hotKeysView->height();
    return kRowHeight;
}

double QXEquipmentSearchViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return kHeaderHeight;
}

// The heights here have to match the widgets made in viewForFooterInSection: 80 for a history with
// words, which leaves room for the clear button, and 10 otherwise.
double QXEquipmentSearchViewController::heightForFooterInSection(platform::TableView *, int section)
{
    if (sectionAt(section) == Section::History && !searchHistoryItems().isEmpty())
        return kHistoryFooterHeight;
    return kHotKeysFooterHeight;
}

QWidget *QXEquipmentSearchViewController::viewForHeaderInSection(platform::TableView *, int section)
{
    const std::optional<Section> kind = sectionAt(section);
    if (!kind)
        return nullptr;
    const QString title = *kind == Section::HotKeys ? KRLocalizedString(QStringLiteral("热搜"))
                                                    : KRLocalizedString(QStringLiteral("历史搜索"));
    return searchHeaderLabel(QStringLiteral("  ") + title, view()->width());
}

QWidget *QXEquipmentSearchViewController::viewForFooterInSection(platform::TableView *, int section)
{
    const std::optional<Section> kind = sectionAt(section);
    if (!kind)
        return nullptr;
    auto *footer = new QWidget;
    if (*kind == Section::HotKeys) {
        footer->resize(view()->width(), int(kHotKeysFooterHeight));
        platform::setBackgroundColor(footer, ShopStyle::searchHotStrip());
        return footer;
    }
    if (searchHistoryItems().isEmpty()) {
        footer->resize(view()->width(), int(kHotKeysFooterHeight));
        return footer;
    }
    footer->resize(view()->width(), int(kHistoryFooterHeight));
    platform::setBackgroundColor(footer, Palette::color(PaletteRole::Surface));
    auto *clear = new KRButton(footer);
    clear->setObjectName(QStringLiteral("QXEquipmentClearHistory"));
    clear->setTitle(KRLocalizedString(QStringLiteral("清空历史搜索")), KRButton::Normal);
    clear->setImage(Icons::image(IconId::CellDelete, kSearchClearImageSide), KRButton::Normal);
    clear->setTitleFont(KitStyle::font(FontRole::Body));
    clear->setTitleColor(Palette::color(PaletteRole::TertiaryText), KRButton::Normal);
    // The two horizontal insets cancel out (-20 and 20), so the content shifts without losing
    // width. Title and image get the same values and so keep their distance from each other.
    clear->setTitleEdgeInsets({0, -kSearchClearShift, 0, kSearchClearShift});
    clear->setImageEdgeInsets({0, -kSearchClearShift, 0, kSearchClearShift});
    const QPointF centre(view()->width() / 2.0, kHistoryFooterHeight / 2);
    // The frame is found by stepping back half the button's size from the footer's centre. With a
    // view 375 wide the centre is (187.5, 40), and the 200 by 30 button starts at (87.5, 25).
    clear->setFrame(QRectF(centre - QPointF(kClearButtonSize.width() / 2, kClearButtonSize.height() / 2), kClearButtonSize));
    ViewDrawing::roundCornerRadius(clear, 1, 1, Palette::color(PaletteRole::TertiaryText));
    QPointer<QXEquipmentSearchViewController> self(this);
    connect(clear, &KRButton::clicked, this, [self] {
        if (self)
            self->tapClearSearchHistoryButton();
    });
    return footer;
}

void QXEquipmentSearchViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    // Deselecting comes first, so it applies to every row and is done before a search pushes a
    // page and reloads the table.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The hot-word row's buttons take their own taps.
    if (sectionAt(indexPath.section) != Section::History)
        return;
    const QStringList history = searchHistoryItems();
    // The row is checked against the list as it is now, so an index from before the history
    // changed is ignored.
    if (indexPath.row >= 0 && indexPath.row < history.size())
        gotoSearchResultWebViewControllerWithSearchKey(history.at(indexPath.row));
}
