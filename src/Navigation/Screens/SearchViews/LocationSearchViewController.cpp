#include "Navigation/Screens/SearchViews/LocationSearchViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Controls/Style/KitStyle.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Core/Files/ArchiverHelper.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor kRowColor = NavigationStyle::locationSearchRow();
constexpr double kHistoryRowHeight = 45;
constexpr double kResultRowHeight = 55;
constexpr double kFooterHeight = 80;
constexpr double kNoHeight = 0.001;
constexpr int kNoKeyNoticeHeight = 60;

using platform::keytext::text;

} // namespace

LocationSearchViewController::LocationSearchViewController(QObject *parent) : KorvaViewController(parent) {}

LocationSearchViewController::~LocationSearchViewController()
{
    if (m_watchingTaps)
        qApp->removeEventFilter(this);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    // The bar lives in the navigation bar, which outlives this screen.
    if (m_searchBar) {
        if (navigationItem()->titleView() == m_searchBar)
            navigationItem()->setTitleView(nullptr);
        delete m_searchBar.data();
    }
}

SearchAssistObject &LocationSearchViewController::searchAssistObject()
{
    if (!m_searchAssistObject)
        m_searchAssistObject = std::make_unique<SearchAssistObject>();
    return *m_searchAssistObject;
}

void LocationSearchViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setupSearchBar();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    updateNoKeyNotice();
    QPointer<LocationSearchViewController> self(this);
    navigationItem()->setRightBarButtonItem(
        new platform::BarButtonItem(text("取消"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->cancelClick();
        }));
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, kSearchSowResultBackNotification, nullptr,
                       [self](const platform::Notification &) {
                           if (self)
                               self->gotoHistoryType();
                       });
    center.observe<ReachabilityChangedNote>(this, [self](const ReachabilityChangedNote &note) {
        if (!self || !self->m_searchBar)
            return;
        if (note.status == InternetReachability::NotReachable)
            return;
        self->searchKey(self->m_searchBar->text(), true, [self](const std::optional<QList<PlaceInfo>> &, bool) {
            if (self)
                self->showResults();
        });
    });
    m_listType = HistoryList;
}

void LocationSearchViewController::setupSearchBar()
{
    m_searchBar = new QLineEdit;
    m_searchBar->setObjectName(QStringLiteral("LocationSearchBar"));
    m_searchBar->setFixedSize(qMax(120, view()->width() - 130), 30);
    m_searchBar->setPlaceholderText(text("输入地址"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                              " padding: 0 6px; selection-background-color: %1; }").arg(Palette::css(PaletteRole::Link)));
    connect(m_searchBar, &QLineEdit::textEdited, this, [this](const QString &text) { searchBarTextDidChange(text); });
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] { searchBarSearchButtonClicked(); });
    m_searchBar->installEventFilter(this);
    navigationItem()->setTitleView(m_searchBar);
}

bool LocationSearchViewController::updateNoKeyNotice()
{
    const bool hasKey = SearchAssistObject::hasPlaceSearchAccessKey();
    if (hasKey && m_noKeyNotice) {
        delete m_noKeyNotice.data();
        if (m_tableView)
            m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    } else if (!hasKey && !m_noKeyNotice) {
        ServiceConfiguration::reportMissingKey(QString::fromLatin1(WebServiceSettings::kPlaceSuggestionKeyName));
        m_noKeyNotice = new QLabel(text("未设置地点搜索的密钥，无法搜索地址"), view());
        m_noKeyNotice->setObjectName(QStringLiteral("NoPlaceSearchKeyNotice"));
        m_noKeyNotice->setAlignment(Qt::AlignCenter);
        m_noKeyNotice->setWordWrap(true);
        m_noKeyNotice->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 0 12px; }")
                                         .arg(Palette::css(PaletteRole::SecondaryTextDark)));
        m_noKeyNotice->show();
        layoutNoKeyNotice();
    }
    return hasKey;
}

void LocationSearchViewController::layoutNoKeyNotice()
{
    if (!m_noKeyNotice || !m_tableView)
        return;
    const QRect content = NavigationBarConfit::contentRect(this);
    m_noKeyNotice->setGeometry(content.x(), content.y(), content.width(), kNoKeyNoticeHeight);
    m_tableView->setGeometry(content.adjusted(0, kNoKeyNoticeHeight, 0, 0));
}

void LocationSearchViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    layoutNoKeyNotice();
    // Room on the right for the cancel button.
    if (m_searchBar)
        m_searchBar->setFixedSize(qMax(120, view()->width() - 130), 30);
}

void LocationSearchViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
}

void LocationSearchViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    // The keyboard comes up at once on the empty search; the bar is in the bar only now.
    if (m_searchBar && m_listType == HistoryList && m_searchBar->text().isEmpty())
        m_searchBar->setFocus();
}

// ---- history

QString LocationSearchViewController::locationSearchArchiveKey() const
{
    return QStringLiteral("%1SearchArchiveKey").arg(m_localSaveName);
}

const QStringList &LocationSearchViewController::searchHistoryItems()
{
    if (!m_searchHistoryItems) {
        // The signed-in user's own history: keywords say where someone looked.
        QStringList stored = ArchiverHelper::loadCachedDataWithKey(locationSearchArchiveKey(), true).toStringList();
        stored.removeAll(QString());
        m_searchHistoryItems = stored.mid(0, kMaxHistoryItems);
    }
    return *m_searchHistoryItems;
}

void LocationSearchViewController::resaveSearchHistoryItems()
{
    ArchiverHelper::saveCacheData(QVariant(searchHistoryItems()), locationSearchArchiveKey(), true);
}

void LocationSearchViewController::addNewSearchHistoryString(const QString &text)
{
    if (text.isEmpty())
        return;
    searchHistoryItems();
    m_searchHistoryItems->removeAll(text);
    m_searchHistoryItems->prepend(text);
    while (m_searchHistoryItems->size() > kMaxHistoryItems)
        m_searchHistoryItems->removeLast();
    resaveSearchHistoryItems();
}

void LocationSearchViewController::tapClearSearchHistoryButton()
{
    m_searchHistoryItems = QStringList();
    resaveSearchHistoryItems();
    if (m_tableView)
        m_tableView->reloadData();
}

void LocationSearchViewController::gotoHistoryType()
{
    closeKeyboard();
    if (m_searchBar)
        m_searchBar->clear();
    m_listType = HistoryList;
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- searching

void LocationSearchViewController::searchKey(const QString &text, bool autoSearch, SearchCompletion completionBlock)
{
    const quint64 serial = ++m_searchSerial;
    if (!updateNoKeyNotice()) {
        // The notice says why; a request the service must refuse is not sent.
        m_placeInfos.reset();
        if (completionBlock)
            completionBlock(std::nullopt, false);
        return;
    }
    QPointer<LocationSearchViewController> self(this);
    searchAssistObject().searchPlaceByKey(
        text, QString(),
        [self, serial, autoSearch, completionBlock](qint32 code, const QString &message,
                                                    const std::optional<QList<PlaceInfo>> &places) {
            if (!self)
                return;
            if (serial != self->m_searchSerial) {
                // A newer search replaced this one; only its overlay is ours to end.
                if (!autoSearch)
                    ViewProgress::stopLoading(self->view());
                return;
            }
            if (code != 0) {
                self->m_placeInfos.reset();
                if (!autoSearch)
                    self->showToast(message.isEmpty() ? platform::keytext::text("未搜索到结果") : message);
                if (completionBlock)
                    completionBlock(std::nullopt, false);
                return;
            }
            QList<PlaceInfo> converted = places.value_or(QList<PlaceInfo>());
            gpsCoorFromeBaiduCoor(converted);
            self->m_placeInfos = converted;
            if (completionBlock)
                completionBlock(converted, true);
        });
}

void LocationSearchViewController::gpsCoorFromeBaiduCoor(QList<PlaceInfo> &places)
{
    for (PlaceInfo &place : places) {
        const auto gps = KRLocationConverter::gpsCoordinateFromMapCoordinate({place.latitude, place.longitude},
                                                                              KRCoordinateSystemBD09);
        place.latitude = gps.latitude;
        place.longitude = gps.longitude;
    }
}

bool LocationSearchViewController::pushSearchSowResultViewControllerWithTitle(const QString &title,
                                                                               const QList<PlaceInfo> &places)
{
    const bool allValid = std::all_of(places.cbegin(), places.cend(), [](const PlaceInfo &place) {
        return platform::LocationCoordinate2D{place.latitude, place.longitude}.isValid();
    });
    if (places.isEmpty() || !allValid) {
        showToast(text("未搜索到结果"));
        return false;
    }
    if (m_searchBlock)
        m_searchBlock(places, title);
    return true;
}

bool LocationSearchViewController::isReachable()
{
    return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
}

void LocationSearchViewController::showResults()
{
    m_listType = ResultList;
    if (m_tableView)
        m_tableView->reloadData();
}

// ---- user input

void LocationSearchViewController::cancelClick()
{
    if (m_searchBar)
        m_searchBar->clear();
    closeKeyboard();
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void LocationSearchViewController::searchBarTextDidChange(const QString &text)
{
    if (text.isEmpty()) {
        // An answer still on its way for the old text must not bring the results back.
        ++m_searchSerial;
        m_listType = HistoryList;
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    QPointer<LocationSearchViewController> self(this);
    searchKey(text, true, [self](const std::optional<QList<PlaceInfo>> &, bool) {
        if (self)
            self->showResults();
    });
}

void LocationSearchViewController::searchBarSearchButtonClicked()
{
    closeKeyboard();
    const QString text = m_searchBar ? m_searchBar->text() : QString();
    if (text.isEmpty())
        return;
    if (text.trimmed().isEmpty()) {
        showToast(platform::keytext::text("请输入正确关键字"));
        return;
    }
    addNewSearchHistoryString(text);
    if (m_placeInfos && !m_placeInfos->isEmpty()) {
        pushSearchSowResultViewControllerWithTitle(text, *m_placeInfos);
        return;
    }
    showToast(isReachable() ? platform::keytext::text("未搜索到结果") : platform::keytext::text("网络错误"));
}

void LocationSearchViewController::scrollViewWillBeginDragging(platform::ScrollView *)
{
    closeKeyboard();
}

bool LocationSearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == m_searchBar && !m_watchingTaps) {
        // While the bar is edited, the first press on the list puts the keyboard away; the
        // press itself goes on to the row under it.
        m_watchingTaps = true;
        qApp->installEventFilter(this);
    } else if (m_watchingTaps && event->type() == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_tableView && (widget == m_tableView || m_tableView->isAncestorOf(widget))) {
            m_watchingTaps = false;
            qApp->removeEventFilter(this);
            closeKeyboard();
        }
    }
    return KorvaViewController::eventFilter(watched, event);
}

void LocationSearchViewController::closeKeyboard()
{
    if (m_searchBar)
        m_searchBar->clearFocus();
}

void LocationSearchViewController::showToast(const QString &text)
{
    ViewProgress::showMessage(view(), text);
}

// ---- list

int LocationSearchViewController::numberOfRowsInSection(platform::TableView *, int)
{
    if (m_listType == ResultList)
        return m_placeInfos ? int(m_placeInfos->size()) : 0;
    return int(searchHistoryItems().size());
}

platform::TableViewCell *LocationSearchViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellIdentifier);
        const QString colour = QStringLiteral("color: %1;").arg(Palette::css(NavigationStyle::locationSearchRow()));
        cell->textLabel()->setStyleSheet(colour);
        cell->detailTextLabel()->setStyleSheet(colour);
        QFont small = cell->detailTextLabel()->font();
        small.setPixelSize(KitStyle::fontSize(FontRole::Caption));
        cell->detailTextLabel()->setFont(small);
    }
    if (m_listType == ResultList) {
        const PlaceInfo place = m_placeInfos.value_or(QList<PlaceInfo>()).value(indexPath.row);
        cell->textLabel()->setText(place.name);
        // A missing city or district leaves its part out.
        cell->detailTextLabel()->setText(place.city + place.district);
    } else {
        cell->textLabel()->setText(searchHistoryItems().value(indexPath.row));
        cell->detailTextLabel()->setText(QString());
    }
    return cell;
}

double LocationSearchViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return m_listType == ResultList ? kResultRowHeight : kHistoryRowHeight;
}

QWidget *LocationSearchViewController::viewForHeaderInSection(platform::TableView *, int)
{
    if (m_listType == ResultList || searchHistoryItems().isEmpty())
        return nullptr;
    auto *label = new QLabel(text("  历史搜索"));
    label->setObjectName(QStringLiteral("HistoryHeader"));
    label->resize(view()->width(), int(KitStyle::kRowHeight));
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(KitStyle::fontSize(FontRole::Heading));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: grey; background: white;"));
    return label;
}

double LocationSearchViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return m_listType == HistoryList && !searchHistoryItems().isEmpty() ? KitStyle::kRowHeight : kNoHeight;
}

QWidget *LocationSearchViewController::viewForFooterInSection(platform::TableView *, int)
{
    if (m_listType == ResultList)
        return nullptr;
    auto *footer = new QWidget;
    footer->resize(view()->width(), int(kFooterHeight));
    footer->setStyleSheet(QStringLiteral("background: white;"));
    footer->setAutoFillBackground(true);
    if (searchHistoryItems().isEmpty())
        return footer;
    auto *button = new QPushButton(text("清空历史搜索"), footer);
    button->setObjectName(QStringLiteral("ClearHistoryButton"));
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Delete, 16, NavigationStyle::locationSearchRow(), 1))));
    QFont font = button->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1;"
                                         " border-radius: 1px; background: white; padding-right: 40px; }").arg(Palette::css(NavigationStyle::locationSearchRow())));
    button->setGeometry((footer->width() - 200) / 2, 40 - 15, 200, 30);
    QPointer<LocationSearchViewController> self(this);
    connect(button, &QPushButton::clicked, this, [self] {
        if (self)
            self->tapClearSearchHistoryButton();
    });
    return footer;
}

double LocationSearchViewController::heightForFooterInSection(platform::TableView *, int)
{
    return m_listType == HistoryList && !searchHistoryItems().isEmpty() ? kFooterHeight : kNoHeight;
}

void LocationSearchViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                           const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_listType == ResultList) {
        if (m_placeInfos && !m_placeInfos->isEmpty() && indexPath.row < m_placeInfos->size()) {
            const PlaceInfo place = m_placeInfos->at(indexPath.row);
            pushSearchSowResultViewControllerWithTitle(place.name, {place});
            addNewSearchHistoryString(place.name);
        }
    } else {
        searchHistoryRow(searchHistoryItems().value(indexPath.row));
    }
    closeKeyboard();
}

void LocationSearchViewController::searchHistoryRow(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_searchBar)
        m_searchBar->setText(text);
    ViewProgress::startLoading(view());
    QPointer<LocationSearchViewController> self(this);
    searchKey(text, false, [self, text](const std::optional<QList<PlaceInfo>> &places, bool success) {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        if (!success)
            return;
        bool handedOver = true;
        if (places && !places->isEmpty())
            handedOver = self->pushSearchSowResultViewControllerWithTitle(text, *places);
        else
            self->showToast(platform::keytext::text("未搜索到结果"));
        if (handedOver)
            self->showResults();
        self->addNewSearchHistoryString(text);
    });
}
