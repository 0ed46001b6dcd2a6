/*
 * Lists the outings the user has published, one card per table section, with a state badge and
 * action buttons. Rows come from the local store: updateData draws what is stored, asks the
 * business handle for the published list, then draws the store again. The PublishedListLogic
 * functions turn state, insurance and fee into badge, text and button titles, and those same
 * titles decide what a tap does. Other screens report back through notes and callbacks, which lead
 * to a redraw or a new update. With nothing stored, a placeholder with a publish button is shown.
 */
#include "Outings/Screens/Members/PublishedActivityList.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/Detail/QXOutingActiveDetailViewController.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using platform::keytext::text;


QLabel *rowLabel(QWidget *parent, int size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(size));
    // By default QLabel guesses the format and would render an outing name that looks like HTML as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role)));
    return label;
}

// Gives the routes the KRActivityInfo they take. A record that already is one is passed on as the
// same object, so changes to it are shared; otherwise a new one carries just the id and source,
// and its other fields keep their defaults. `outing` must not be null.
KRActivityInfoPtr fullOrIdOnly(const KRActivityBaseInfoPtr &outing)
{
    if (auto full = std::dynamic_pointer_cast<KRActivityInfo>(outing))
        return full;
    auto info = std::make_shared<KRActivityInfo>();
    info->activityID = outing->activityID;
    info->source = outing->source;
    return info;
}

} // namespace

// ---- logic

int PublishedListLogic::badgeStyle(const KRActivityBaseInfo &outing)
{
    const qint8 state = outing.activityState;
    // The insurance review is tested before the plain states, so a recruiting outing under review
    // gets 1 and not 2. Ended, cancelled and closed outings fall through to 3 even if the review
    // is still marked open.
    if (state == KRActivityStateFiling
        || (outing.insuranceStatue == KRActivityInsuranceReviewing && state != KRActivityStateEnded
            && state != KRActivityStateCancelled && state != KRActivityStateClosed))
        return 1;
    if (state == KRActivityStateRecruiting || state == KRActivityStateStarted)
        return 2;
    return 3;
}

QColor PublishedListLogic::badgeColor(int style)
{
    switch (style) {
    case 1: return OutingsStyle::outingStateOrange();
    case 2: return Palette::color(PaletteRole::Brand);
    default: return Palette::color(PaletteRole::SecondaryText);
    }
}

// A review replaces the text for the three running states, while a finished outing keeps its own.
// A state not listed gives an empty string.
QString PublishedListLogic::stateText(const KRActivityBaseInfo &outing)
{
    const bool reviewing = outing.insuranceStatue == KRActivityInsuranceReviewing;
    switch (outing.activityState) {
    case KRActivityStateRecruiting: return reviewing ? text("保险审核中") : text("召集中");
    case KRActivityStateStarted: return reviewing ? text("保险审核中") : text("已开始");
    case KRActivityStateFiling: return reviewing ? text("保险审核中") : text("报备中");
    case KRActivityStateEnded: return text("已结束");
    case KRActivityStateCancelled: return text("已取消");
    case KRActivityStateClosed: return text("已关闭");
    default: return {};
    }
}

// The order matters, because layoutViews puts the first title at the right edge. The texts also
// serve as keys in publishedActivityListCellTapButton, so a title changed here must change there
// too. A recruiting outing with no insurance granted or under review and a mode other than 1 gets
// three buttons; an ended one with the fee AA gets two.
QStringList PublishedListLogic::buttonTitles(const KRActivityBaseInfo &outing, qint64 insuranceMode)
{
    QStringList titles{text("成员管理")};
    const qint8 state = outing.activityState;
    if (state == KRActivityStateRecruiting || state == KRActivityStateStarted || state == KRActivityStateFiling)
        titles << text("编辑");
    if (state == KRActivityStateEnded && outing.activtyFee == QStringLiteral("AA"))
        titles << text("报账");
    if (state == KRActivityStateRecruiting && outing.insuranceStatue != KRActivityInsuranceReviewing
        && outing.insuranceStatue != KRActivityInsuranceGranted && insuranceMode != 1)
        titles << text("申请保险");
    return titles;
}

QString PublishedListLogic::timeText(const KRActivityBaseInfo &outing)
{
    // Days are formatted in UTC, so they do not depend on the device's time zone; an invalid date
    // becomes an empty string.
    const auto day = [](const QDateTime &at) { return at.isValid() ? at.toUTC().toString(QStringLiteral("MM.dd")) : QString(); };
    // The local variable hides the imported text() function, hence the qualified call.
    QString text = platform::keytext::text("时间:%@-%@");
    const qsizetype first = text.indexOf(QStringLiteral("%@"));
    if (first >= 0)
        text.replace(first, 2, day(outing.startTime));
    // The first placeholder has been replaced by now, so the same search finds the second. May 1
    // to May 3 fills in 05.01 and 05.03.
    const qsizetype second = text.indexOf(QStringLiteral("%@"));
    if (second >= 0)
        text.replace(second, 2, day(outing.endTime));
    return text;
}

// Returns button width and gap. 320 itself still counts as narrow: 375 gives 80 and 10, 320 gives
// 65 and 5.
std::pair<int, int> PublishedListLogic::buttonMetrics(double contentWidth)
{
    return contentWidth > 320 ? std::pair{80, 10} : std::pair{65, 5};
}

// ---- row

PublishedActivityListCell::PublishedActivityListCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Palette::color(PaletteRole::Paper));
    m_card = new QWidget(contentView());
    m_card->setObjectName(QStringLiteral("publishedCard"));
    // The rule is bound to the object name, so the white background and rounded corners apply to
    // the card and not to the widgets inside it.
    m_card->setStyleSheet(QStringLiteral("#publishedCard { background: white; border-radius: 4px; }"));
    m_badge = new QWidget(m_card);
    m_stateLabel = rowLabel(m_badge, 14, PaletteRole::Text);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_countLabel = rowLabel(m_badge, 24, PaletteRole::Text);
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel = rowLabel(m_card, 16, PaletteRole::Text);
    m_insuranceMark = new QLabel(m_card);
    m_insuranceMark->setPixmap(QPixmap::fromImage(Icons::image(IconId::DiscoverInsurance, 16)));
    m_rating = new StarRateAndCommentNumView(m_card);
    m_locationLabel = rowLabel(m_card, 13, PaletteRole::SecondaryText);
    m_timeLabel = rowLabel(m_card, 13, PaletteRole::SecondaryText);
    m_bottomButtonView = new QWidget(m_card);
}

void PublishedActivityListCell::setActivityinfo(const KRActivityBaseInfoPtr &info)
{
    m_info = info;
    updateView();
}

void PublishedActivityListCell::setIsPresentInsurance(qint64 mode)
{
    m_isPresentInsurance = mode;
    updateView();
}

void PublishedActivityListCell::updateView()
{
    // A new row is given its insurance mode before its outing, so this can run with nothing to
    // show yet.
    if (!m_info)
        return;
    m_countLabel->setText(QString::number(m_info->memberJoinedCount));
    m_titleLabel->setText(m_info->activityName);
    m_locationLabel->setText(QStringLiteral("%1--%2").arg(m_info->startAddress, m_info->destination));
    m_timeLabel->setText(PublishedListLogic::timeText(*m_info));
    m_insuranceMark->setVisible(m_info->insuranceStatue == KRActivityInsuranceGranted);
    // The appraisal record can be missing, so it is tested before its count is read; without
    // ratings the stars are hidden.
    const bool rated = m_info->activityAppraiseInfo && m_info->activityAppraiseInfo->appraiseNum > 0;
    m_rating->setVisible(rated);
    if (rated) {
        m_rating->setStarLevel(m_info->activityAppraiseInfo->score);
        m_rating->setCommenterNum(m_info->activityAppraiseInfo->appraiseNum);
    }
    // This comes before layoutViews because it creates and removes the buttons that the layout
    // then positions.
    updateStatueImageView();
    layoutViews();
}

void PublishedActivityListCell::updateStatueImageView()
{
    m_badgeStyle = PublishedListLogic::badgeStyle(*m_info);
    const QColor colour = PublishedListLogic::badgeColor(m_badgeStyle);
    const QString css = QStringLiteral("QLabel { background: transparent; color: %1; }").arg(colour.name());
    m_stateLabel->setStyleSheet(css);
    m_countLabel->setStyleSheet(css);
    m_stateLabel->setText(PublishedListLogic::stateText(*m_info));
    setButtonTitleWithTitleArray(PublishedListLogic::buttonTitles(*m_info, m_isPresentInsurance));
}

// Matches buttons to titles by position and keeps the existing ones, so a reused row does not
// rebuild its bar. With 3 buttons and 1 title, the first is retitled, then at i = 1 the other two
// are removed and the loop ends.
void PublishedActivityListCell::setButtonTitleWithTitleArray(const QStringList &titles)
{
    const qsizetype count = std::max(titles.size(), m_buttons.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i >= titles.size()) {
            // Surplus buttons of a reused row go.
            while (m_buttons.size() > titles.size()) {
                // deleteLater keeps the button alive until control returns to the event loop,
                // which matters when this runs during its own click; hide takes it off the screen
                // right away.
                if (QPushButton *button = m_buttons.takeLast())
                    button->deleteLater(), button->hide();
            }
            break;
        }
        if (i >= m_buttons.size() || !m_buttons[i]) {
            auto *button = new QPushButton(m_bottomButtonView);
            button->setFont(KitStyle::font(FontRole::Detail));
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; "
                                                 "border-radius: 3px; background: white; }").arg(Palette::css(OutingsStyle::outlinedButtonTitle())).arg(Palette::css(OutingsStyle::outlinedButtonRim())));
            QPointer<QPushButton> guard(button);
            // The delegate is read at the moment of the tap, so it may be set or changed after the
            // button was made.
            connect(button, &QPushButton::clicked, this, [this, guard] {
                if (guard && m_delegate)
                    m_delegate->publishedActivityListCellTapButton(this, guard);
            });
            if (i < m_buttons.size())
                m_buttons[i] = button;
            else
                m_buttons.append(button);
        }
        m_buttons[i]->setText(titles[i]);
        m_buttons[i]->show();
    }
}

QList<QPushButton *> PublishedActivityListCell::buttons() const
{
    QList<QPushButton *> shown;
    for (const auto &button : m_buttons)
        if (button)
            shown.append(button);
    return shown;
}

// Places everything by hand from the current width, so it has to run again after a resize. The
// lowest 46 pixels of the card are the button bar; above it the badge takes the left 100 and the
// texts start at x 100.
void PublishedActivityListCell::layoutViews()
{
    const int w = contentView()->width();
    m_card->setGeometry(8, 6, std::max(0, w - 16), int(PublishedListLogic::kRowHeight) - 12);
    const int cw = m_card->width();
    const int barTop = m_card->height() - 46;
    m_badge->setGeometry(0, 0, 100, barTop);
    m_countLabel->setGeometry(0, barTop / 2 - 34, 100, 34);
    m_stateLabel->setGeometry(0, barTop / 2 + 4, 100, 20);
    // The insurance mark is 16 wide and starts at x 100, so the title moves to 121, which leaves a
    // gap of 5.
    int titleLeft = 100;
    if (m_insuranceMark->isVisible()) {
        m_insuranceMark->setGeometry(100, 16, 16, 16);
        titleLeft = 121;
    }
    m_titleLabel->setGeometry(titleLeft, 12, std::max(0, cw - titleLeft - (m_insuranceMark->isVisible() ? 20 : 30)), 25);
    const int placeTop = m_rating->isVisible() ? 50 + 20 + 6 : 56;
    m_rating->setGeometry(100, 50, 190, 20);
    m_locationLabel->setGeometry(100, placeTop, std::max(0, cw - 110), 25);
    m_timeLabel->setGeometry(100, placeTop + 25 + 3, std::max(0, cw - 110), 25);
    m_bottomButtonView->setGeometry(0, barTop, cw, 46);
    const auto [buttonWidth, gap] = PublishedListLogic::buttonMetrics(w);
    // Buttons run from right to left. A content width of 375 gives a card of 359, so the first
    // button starts at x 269 and the second at 179.
    int right = cw - gap;
    for (QPushButton *button : buttons()) {
        button->setGeometry(right - buttonWidth, 8, buttonWidth, 30);
        right -= buttonWidth + gap;
    }
}

void PublishedActivityListCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

// ---- list

PublishedActivityListViewController::PublishedActivityListViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setTitle(text("我发布的"));
}

PublishedActivityListViewController::~PublishedActivityListViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void PublishedActivityListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    platform::TableView *table = tableView();
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->registerClass(PublishedActivityListCell::kReuseIdentifier, [] { return new PublishedActivityListCell; });
    setupRefrshControl();
    insetBelowTranslucentNavigationBar();

    // The placeholder gets its size from viewDidLayoutSubviews and its visibility from
    // refreashViewRefresh, so it is built before the updateData call at the end of this method.
    auto *empty = new QWidget(table);
    empty->setObjectName(QStringLiteral("publishedEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setAlignment(Qt::AlignCenter);
    auto *picture = new QLabel(empty);
    picture->setPixmap(QPixmap::fromImage(Icons::image(IconId::Sad, 80)));
    picture->setAlignment(Qt::AlignCenter);
    auto *title = rowLabel(empty, 15, PaletteRole::SecondaryText);
    title->setText(text("你没有发布任何活动，现在发一个吧！"));
    title->setAlignment(Qt::AlignCenter);
    auto *publish = new QPushButton(text("发布活动"), empty);
    publish->setObjectName(QStringLiteral("publishButton"));
    publish->setFlat(true);
    publish->setFont(KitStyle::font(FontRole::Title));
    publish->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(Palette::css(PaletteRole::Brand)));
    connect(publish, &QPushButton::clicked, this, [this] { publishButtonTapped(); });
    column->addWidget(picture);
    column->addWidget(title);
    column->addWidget(publish);
    m_emptyView = empty;

    QPointer<PublishedActivityListViewController> self(this);
    // A newly created outing also takes the list back to the top, while an edited one just updates
    // it.
    platform::NotificationCenter::defaultCenter().addObserver(this, kCreatNewKRActivityInfoMessage, nullptr, [self](const platform::Notification &) {
        if (self)
            self->updateDataAndGoTop();
    });
    platform::NotificationCenter::defaultCenter().observe<OutingEditedNote>(this, [self](const OutingEditedNote &) {
        if (self)
            self->updateData();
    });
    updateData();
}

void PublishedActivityListViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    if (m_emptyView)
        m_emptyView->setGeometry(0, 0, tableView()->width(), tableView()->height());
}

// Redraws from the local store. m_count is read before reloadData because the table takes its
// section count from it. A missing store counts as 0, which brings up the placeholder, raised so
// that rows do not cover it.
void PublishedActivityListViewController::refreashViewRefresh()
{
    const auto store = KRActivityDataBaseManager::manager();
    m_count = store ? store->countOfCreatedActivity() : 0;
    if (m_emptyView) {
        m_emptyView->setVisible(m_count == 0);
        m_emptyView->raise();
    }
    tableView()->reloadData();
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
}

// Works in two passes: the stored outings show at once, and the answer starts a second pass over
// the store. The list inside the answer is not read here. A failed request shows its message and
// still redraws.
void PublishedActivityListViewController::updateData()
{
    refreashViewRefresh();
    QPointer<PublishedActivityListViewController> self(this);
    KRActivityBusinessHandle::sharedInstance().getActivityListwithGetActivityType(
        KRActivityBusinessHandle::kPublishedList,
        [self](qint32 code, const QString &message, qint32 insuranceMode, const std::optional<QList<KRActivityBaseInfoPtr>> &) {
            if (!self)
                return;
            if (code != 0)
                ViewProgress::showMessage(self->view(), message);
            self->m_isPresentInsurance = insuranceMode;
            self->refreashViewRefresh();
        });
}

void PublishedActivityListViewController::updateDataAndGoTop()
{
    updateData();
    tableView()->setContentOffset(QPointF(0, 0), false);
}

void PublishedActivityListViewController::refreshControlDidTriggerRefresh(VBRefreshControl *) { updateData(); }

int PublishedActivityListViewController::numberOfSectionsInTableView(platform::TableView *) { return int(m_count); }

// Reads a single record per call: section 4 asks for the range starting at 4 with length 1.
// m_count was taken earlier, so the record may be gone by now; the result is then null, as it is
// without a store.
KRActivityBaseInfoPtr PublishedActivityListViewController::outingAt(int section) const
{
    const auto store = KRActivityDataBaseManager::manager();
    if (!store)
        return {};
    const auto found = store->getCreatedActivitysInRange(StoreRange{section, 1}, true);
    return found && !found->isEmpty() ? found->first() : KRActivityBaseInfoPtr();
}

platform::TableViewCell *PublishedActivityListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                    const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<PublishedActivityListCell *>(
        tableView->dequeueReusableCellWithIdentifier(PublishedActivityListCell::kReuseIdentifier));
    cell->setDelegate(this);
    cell->setIsPresentInsurance(m_isPresentInsurance);
    cell->setActivityinfo(outingAt(indexPath.section));
    return cell;
}

void PublishedActivityListViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const KRActivityBaseInfoPtr outing = outingAt(indexPath.section);
    if (!outing)
        return;
    // A full record opens the detail on that same object, while a base record supplies just its id
    // and source. Without a navigation controller nothing takes over the detail, so it is deleted.
    auto full = std::dynamic_pointer_cast<KRActivityInfo>(outing);
    platform::ViewController *detail = full ? QXOutingActiveDetailViewController::initWithActivityInfo(full)
                                            : QXOutingActiveDetailViewController::initWithActivityID(outing->activityID,
                                                                                                   outing->source);
    // The detail hides the tab bar itself.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(detail, true);
    else
        delete detail;
}

void PublishedActivityListViewController::publishButtonTapped()
{
    const auto user = AccountManager::loggedInUserInfo();
    // The form needs a logged-in user with a phone number and phoneVerification equal to 2.
    // Otherwise phone binding opens, with the known number or an empty one.
    if (user && !user->phone.isEmpty() && user->phoneVerification == 2) {
        OutingsRoutes::shared().openOutingPublishing(this);
        return;
    }
    QPointer<PublishedActivityListViewController> self(this);
    AccountRoutes::shared().openPhoneBinding(
        this, user ? user->phone : QString(),
        text("发布活动需要绑定手机，请在下方输入您的手机号码，我们将给您发送6位验证码。"), [self](bool bound) {
            // Binding confirms only; the form opens on the next tap.
            if (self && bound)
                ViewProgress::showMessage(self->view(), text("手机号码绑定成功"));
        });
}

void PublishedActivityListViewController::publishedActivityListCellTapButton(PublishedActivityListCell *cell,
                                                                             QPushButton *button)
{
    // The outing comes from the row itself and is not looked up by section, so the tap acts on
    // what the row holds even if the store has changed. The button's text then selects the action,
    // and an unknown title does nothing.
    const KRActivityBaseInfoPtr outing = cell ? cell->activityinfo() : KRActivityBaseInfoPtr();
    if (!outing || !button)
        return;
    const QString title = button->text();
    if (title == text("成员管理")) {
        OutingsRoutes::shared().openOutingMembers(this, fullOrIdOnly(outing));
    } else if (title == text("编辑")) {
        // The title was set when the row was drawn, so the state is tested again in case the
        // shared record has changed since.
        const qint8 state = outing->activityState;
        if (state == KRActivityStateEnded || state == KRActivityStateCancelled || state == KRActivityStateClosed) {
            ViewProgress::showMessage(view(), text("已取消、已结束、已关闭的活动不可以编辑"));
            return;
        }
        OutingsRoutes::shared().openOutingEdit(this, fullOrIdOnly(outing));
    } else if (title == text("报账")) {
        OutingsRoutes::shared().openOutingCostBill(this, fullOrIdOnly(outing), QString(), this);
    } else if (title == text("申请保险")) {
        applyForInsurance(outing);
    }
}

void PublishedActivityListViewController::didSaveWithText(SettingTextViewController *, const QString &,
                                                          const std::optional<platform::IndexPath> &)
{
    // The saved text and index path are not needed, because the reload fetches the rows from the
    // store again.
    if (isViewLoaded())
        tableView()->reloadData();
}

// Asks the server whether the outing can be insured before the insurance screen opens, which
// happens on code 0. The outing is captured as a shared pointer, so it survives a reload of the
// list in the meantime.
void PublishedActivityListViewController::applyForInsurance(const KRActivityBaseInfoPtr &outing)
{
    ViewProgress::startLoadingWithText(view(), text("请稍后..."));
    QPointer<PublishedActivityListViewController> self(this);
    OutingsHttpHelper::outingCheckOutingCanInsurance(outing->activityID, [self, outing](qint32 code, const QString &message,
                                                                                        const QString &) {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        if (code != 0) {
            // The general text is used when the network failure code comes with an empty message;
            // other messages are shown as received.
            ViewProgress::showMessage(self->view(), code == KRActivityBusinessHandle::kNetworkFailedCode && message.isEmpty()
                                                         ? text("网络异常")
                                                         : message);
            return;
        }
        OutingsRoutes::shared().openLeaderInsurance(
            self, fullOrIdOnly(outing),
            [self, outing](int insuranceState) {
                if (self)
                    self->applyInsuranceSuccessWith(outing, insuranceState);
            },
            {});
    });
}

void PublishedActivityListViewController::applyInsuranceSuccessWith(const KRActivityBaseInfoPtr &outing, int insuranceState)
{
    // The insurance screens only report the new state: the list keeps it.
    outing->insuranceStatue = insuranceState;
    // Saved before the reload because outingAt reads the rows from the store; the other way round
    // they could still show the old insurance state and the button to apply.
    KRActivityDataBaseManager::manager()->saveActivityInfoToDatabase(outing);
    if (isViewLoaded())
        tableView()->reloadData();
    updateData();
}
