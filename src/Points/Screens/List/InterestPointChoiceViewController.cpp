/*
 * Lists the user's interest points in a table and reports the picked ones through a delegate, a
 * callback or both. Loading fills m_all with the visible points and sets their checked and
 * forbidden flags; m_items is the part now listed, which the table, the count and confirm() read.
 * Both lists hold the same point objects, so a check mark outlives a search. In single mode a tap
 * closes the screen and then reports, while in multiple mode taps toggle marks and confirm()
 * reports before closing. The mode and the preselected and excluded ids must be set before the
 * view loads.
 */
#include "Points/Screens/List/InterestPointChoiceViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Screens/Cells/SelectInterestPointCell.h"
#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Screens/List/SearchLocalInterestPointViewController.h"
#include "Points/Screens/PointsStyle.h"
#include "Points/Services/Store/KDInterestedPointManager.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kChoiceCellId = QStringLiteral("cellIdentifier");
constexpr int kSearchFieldHeight = 30;
constexpr int kSearchMargin = 8;
} // namespace

InterestPointChoiceViewController::InterestPointChoiceViewController(QObject *parent) : UIBaseTableViewController(parent) {}

InterestPointChoiceViewController::~InterestPointChoiceViewController() = default;

void InterestPointChoiceViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // The button handlers hold a guarded pointer, so a press that arrives after this screen is
    // destroyed does nothing.
    QPointer<InterestPointChoiceViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->cancel();
        }));
    for (const InterestPointDataPtr &point : KDInterestedPointManager::sharedStore()->getAllPoints()) {
        if (!LocalPointStoreActions::isVisibleToCurrentUser(*point))
            continue;
        // Both flags are written for every listed point, true or false, so a mark already on the
        // object does not carry over into this choice. A point in both id lists stays checked and
        // cannot be unchecked, since toggleRow() refuses forbidden points.
        point->setIsChecked(m_defaultSelectedIds.contains(point->interestPointID()));
        point->setIsForbidSelect(m_selectionExcludedIds.contains(point->interestPointID()));
        m_all.append(point);
    }
    m_items = m_all;
    // The confirm button exists only in multiple mode. The mode starts as 0, which is neither
    // mode, so a caller that sets none gets a list whose taps select nothing.
    if (m_selectionMode == Multiple) {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            KRLocalizedString(QStringLiteral("sure")), platform::BarButtonItem::Style::Done, [self](platform::BarButtonItem *) {
                if (self)
                    self->confirm();
            }));
    }
    buildSearchHeader();
    tableView()->reloadData();
    // The title counts checked points in m_items, so it is set only after the list and its flags
    // are ready.
    updateTitle();
}

// Builds the search field and its cancel button in one header widget for the table. The header
// takes the view's width at this moment; viewDidLayoutSubviews() corrects it when the width
// changes.
void InterestPointChoiceViewController::buildSearchHeader()
{
    const QColor tint = Palette::color(PaletteRole::Brand);
    auto *header = new QWidget;
    header->resize(view()->width(), PointsStyle::kRowHeight);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FieldBackground)));
    m_searchField = new QLineEdit(header);
    m_searchField->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 6px; padding: 0 8px;"
                                                " selection-background-color: %1; }")
                                     .arg(tint.name()));
    // QLineEdit has no signal for gaining focus, so eventFilter() watches for it to start the
    // search state.
    m_searchField->installEventFilter(this);
    m_searchCancelButton = new QPushButton(KRLocalizedString(QStringLiteral("cancel")), header);
    m_searchCancelButton->setFlat(true);
    m_searchCancelButton->setCursor(Qt::PointingHandCursor);
    m_searchCancelButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %2; font-size: %1; border: none; background: transparent; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(tint.name()));
    m_searchCancelButton->hide();
    QPointer<InterestPointChoiceViewController> self(this);
    connect(m_searchCancelButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->cancelSearch();
    });
    connect(m_searchField, &QLineEdit::textChanged, this, [self](const QString &value) {
        if (self && !value.isEmpty())
            self->searchKey(value);
    });
    connect(m_searchField, &QLineEdit::returnPressed, this, [self] {
        if (self)
            self->searchKey(self->m_searchField->text());
    });
    tableView()->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    layoutSearchHeader(false);
    tableView()->setTableHeaderView(header);
}

// Places the field and the cancel button for the current m_showsCancelButton. With a header 375
// wide and a button of 60, the field is 375 - 16 = 359 wide alone and 299 beside the button; it
// then ends at 8 + 299 = 307, exactly where the button starts.
void InterestPointChoiceViewController::layoutSearchHeader(bool animated)
{
    QWidget *header = m_searchField ? m_searchField->parentWidget() : nullptr;
    if (!header)
        return;
    const int width = header->width();
    // The width follows the translated label, with 20 added as padding.
    const int cancelWidth = m_searchCancelButton->fontMetrics().horizontalAdvance(m_searchCancelButton->text()) + 20;
    const int fieldWidth = width - 2 * kSearchMargin - (m_showsCancelButton ? cancelWidth : 0);
    // On a very narrow header the subtraction can go below zero, so the width is held at 0.
    const QRect field(kSearchMargin, (PointsStyle::kRowHeight - kSearchFieldHeight) / 2, qMax(0, fieldWidth), kSearchFieldHeight);
    m_searchCancelButton->setGeometry(width - kSearchMargin - cancelWidth, 0, cancelWidth, PointsStyle::kRowHeight);
    // The button appears or goes at once; only the field's change of width is animated.
    m_searchCancelButton->setVisible(m_showsCancelButton);
    if (animated)
        platform::Animation::animate(m_searchField, "geometry", field, 0.25);
    else
        m_searchField->setGeometry(field);
}

void InterestPointChoiceViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    QWidget *header = m_searchField ? m_searchField->parentWidget() : nullptr;
    // The header is laid out again only when its width really changed. Other layout passes leave
    // it alone, so they do not cut short a running animation of the field.
    if (header && header->width() != view()->width()) {
        header->resize(view()->width(), PointsStyle::kRowHeight);
        layoutSearchHeader(false);
    }
}

bool InterestPointChoiceViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the base class, so the field takes the focus as usual.
    if (event->type() == QEvent::FocusIn && watched == m_searchField)
        searchBarTextDidBeginEditing();
    return UIBaseTableViewController::eventFilter(watched, event);
}

void InterestPointChoiceViewController::searchBarTextDidBeginEditing()
{
    // The field can gain focus several times during one search; only the first time shows the
    // button and plays the animation.
    if (m_showsCancelButton)
        return;
    m_showsCancelButton = true;
    layoutSearchHeader(true);
}

int InterestPointChoiceViewController::checkedCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const InterestPointDataPtr &p) { return p->isChecked(); }));
}

void InterestPointChoiceViewController::updateTitle()
{
    // The text uses a printf-style %d, which QString::arg() does not know, so the number is put in
    // by replacing it: with 3 checked the title ends in (3).
    if (m_selectionMode == Multiple)
        setTitle(KRLocalizedString(QStringLiteral("选择兴趣点(%d)")).replace(QStringLiteral("%d"), QString::number(checkedCount())));
    else
        setTitle(KRLocalizedString(QStringLiteral("选择兴趣点")));
}

// Unchecking is tried before the limit is looked at, so it works even when the limit is reached.
// With a limit of 3 a third point can still be checked, and a fourth only brings up the message. A
// row outside the list gives a null point and is ignored.
void InterestPointChoiceViewController::toggleRow(int row)
{
    const InterestPointDataPtr point = m_items.value(row);
    if (!point || point->isForbidSelect())
        return;
    if (point->isChecked()) {
        point->setIsChecked(false);
    } else if (checkedCount() < m_limitCount) {
        point->setIsChecked(true);
    } else {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("只能选择%zd个点"))
                                              .replace(QStringLiteral("%zd"), QString::number(m_limitCount)));
        return;
    }
    // Only the tapped row is redrawn. The check for a loaded view matters because this method is
    // public and may be called before there is a table.
    if (isViewLoaded())
        tableView()->reloadRowsAtIndexPaths({{0, row}});
    updateTitle();
}

// Each search starts from m_all and not from the last result, so shortening the key brings points
// back. A match in the name or the description is enough, and the order of m_all is kept.
void InterestPointChoiceViewController::searchKey(const QString &key)
{
    m_items.clear();
    for (const InterestPointDataPtr &point : std::as_const(m_all)) {
        if (SearchLocalInterestPointViewController::isContainKey(key, point->name())
            || SearchLocalInterestPointViewController::isContainKey(key, point->descriptionStr()))
            m_items.append(point);
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

void InterestPointChoiceViewController::cancelSearch()
{
    if (m_searchField) {
        m_searchField->clearFocus();
        // Blocks the field's signals for the rest of this block, so clearing the text does not
        // send textChanged to the search handler.
        const QSignalBlocker quiet(m_searchField);
        m_searchField->clear();
    }
    if (platform::Keyboard::instance().isVisible())
        platform::Keyboard::instance().dismiss();
    if (m_showsCancelButton) {
        m_showsCancelButton = false;
        layoutSearchHeader(true);
    }
    // The full list holds the same objects, so marks set during the search are still there.
    m_items = m_all;
    if (isViewLoaded())
        tableView()->reloadData();
}

// Closes the screen and runs the given step afterwards, or runs it at once when nothing was
// presented. An empty function is allowed.
void InterestPointChoiceViewController::dismissThen(std::function<void()> then)
{
    // Inside a navigation controller it is that controller which was presented, so it is the one
    // asked to close.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    if (presented->presentingViewController())
        presented->dismissViewController(true, std::move(then));
    else if (then)
        then();
}

void InterestPointChoiceViewController::cancel()
{
    dismissThen({});
}

// Writes the choice to the points' show state: those preselected but no longer chosen get 0 and
// the chosen ones get 1. With 1 and 2 preselected and 2 and 3 chosen, point 1 gets 0 and points 2
// and 3 get 1. Other points are not touched.
void InterestPointChoiceViewController::updateMaps(const InterestPointList &chosen)
{
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    bool refused = false;
    // A point the store did not take keeps the state the map shows after the reload.
    auto show = [&](const InterestPointDataPtr &point, qint32 showType) {
        // The old value has to be read before the change, as it is what gets put back when the
        // store refuses the update.
        const qint32 was = point->showType();
        point->setShowType(showType);
        if (!store.updateInterestPointData(point)) {
            point->setShowType(was);
            refused = true;
        }
    };
    QSet<qint64> chosenIds;
    for (const InterestPointDataPtr &point : chosen)
        chosenIds.insert(point->interestPointID());
    for (qint64 id : std::as_const(m_defaultSelectedIds)) {
        if (chosenIds.contains(id))
            continue;
        // A preselected id may no longer be in the store; it is then skipped and does not count as
        // a refusal.
        if (const InterestPointDataPtr point = store.getPointWithId(id))
            show(point, 0);
    }
    for (const InterestPointDataPtr &point : chosen)
        show(point, 1);
    // The maps are reloaded once, after all updates, and several refusals lead to a single
    // message.
    KRMapViewData::reloadAllCommonAnnotations();
    if (refused)
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("保存失败")));
}

void InterestPointChoiceViewController::confirm()
{
    InterestPointList chosen;
    for (const InterestPointDataPtr &point : std::as_const(m_items)) {
        if (point->isChecked())
            chosen.append(point);
    }
    if (m_pointSel)
        updateMaps(chosen);
    // An empty choice is refused only when nothing was preselected. If point 5 was preselected and
    // is now unchecked, the empty choice is a real change: it is reported as an empty optional and
    // the screen closes.
    if (chosen.isEmpty() && m_defaultSelectedIds.isEmpty()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("您还没有选择兴趣点")));
        return;
    }
    const std::optional<InterestPointList> result = chosen.isEmpty() ? std::nullopt : std::optional<InterestPointList>(chosen);
    if (m_delegate)
        m_delegate->didSelectPoints(this, result);
    if (m_didSelectPoints)
        m_didSelectPoints(this, result);
    dismissThen({});
}

int InterestPointChoiceViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *InterestPointChoiceViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                   const platform::IndexPath &indexPath)
{
    // The cast relies on this identifier being used for no other cell type in this table.
    auto *cell = static_cast<SelectInterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(kChoiceCellId));
    if (!cell)
        cell = new SelectInterestPointCell(kChoiceCellId);
    // A reused cell still holds its previous row's state, so both values are set every time.
    cell->setEnableSelect(m_selectionMode == Multiple);
    cell->setInterestPointData(m_items.value(indexPath.row));
    return cell;
}

void InterestPointChoiceViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const InterestPointDataPtr point = m_items.value(indexPath.row);
    if (!point)
        return;
    if (m_selectionMode == Multiple) {
        toggleRow(indexPath.row);
        return;
    }
    // With the mode left at 0 the tap ends here, with neither a report nor a close.
    if (m_selectionMode != Single)
        return;
    QPointer<InterestPointChoiceViewController> self(this);
    // The point is held by value, so the report still has it if m_items changes while the screen
    // closes. The guarded pointer covers the case that closing destroys this screen before the
    // report runs.
    auto report = [self, point] {
        if (!self)
            return;
        if (self->m_delegate)
            self->m_delegate->didSelectPoint(self, point);
        if (self->m_didSelectPoint)
            self->m_didSelectPoint(self, point);
    };
    dismissThen(report);
}
