/*
 * Turns one outing into a card of labels, badges and buttons. ApplyForJoinRowLogic holds the rules
 * as plain functions of role and state, and the cell copies their results into its widgets.
 * setActivityinfo runs updateView, which runs updateStatueView for the badges and buttons, fills
 * the other fields and lays the card out again. A PermissionChangeNote enters that path halfway,
 * at updateStatueView, because a role affects only badges and buttons. Taps leave through the
 * delegate, which gets both the cell and the button.
 */
#include "Outings/Screens/MyOutings/ApplyForJoinActivityMessageLisCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

// Plain text is forced because QLabel otherwise guesses: an outing name containing markup would be
// drawn as rich text.
QLabel *applyRowLabel(QWidget *parent, int size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(size));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role)));
    return label;
}

// An invalid colour leaves the former style in place. That does not show, since the badges without
// a colour have no text either.
void applyColourLabel(QLabel *label, const QColor &color)
{
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name()));
}

// QColor::name() gives #rrggbb, so any alpha in the two colours is dropped.
QString applyButtonCss(const QColor &title, const QColor &border)
{
    return QStringLiteral("QPushButton { color: %1; border: 1px solid %2; border-radius: 3px; background: white; }")
        .arg(title.name(), border.name());
}

const QColor kApplyButtonText = Palette::color(PaletteRole::TextMid);
const QColor kApplyButtonBorder = Palette::color(PaletteRole::OnDarkText);
const QColor kApplyRateColor = OutingsStyle::trafficThumb();

// Shared by cancel and quit, so both disappear together once the outing has started, ended or been
// called off.
bool applyIsOpenForLeaving(qint8 state) { return state == KRActivityStateRecruiting || state == KRActivityStateFiling; }

} // namespace

// ---- logic

ApplyForJoinRowLogic::Badge ApplyForJoinRowLogic::applicationBadge(qint8 myRole)
{
    // Applied and None are picked out first; every other role value, even one unknown here, counts
    // as accepted.
    if (myRole == KRActivityRoleApplied)
        return {text("审核中"), Palette::color(PaletteRole::PriceTag)};
    if (myRole == KRActivityRoleNone)
        return {};
    return {QStringLiteral("%1\n%2").arg(text("报名"), text("成功")), Palette::color(PaletteRole::BrandDark)};
}

ApplyForJoinRowLogic::Badge ApplyForJoinRowLogic::stateBadge(qint8 activityState)
{
    // A state without a case yields an empty badge, whose invalid colour also tells
    // updateStatueView to clear the icon.
    switch (activityState) {
    case KRActivityStateRecruiting: return {text("召集中"), Palette::color(PaletteRole::Brand)};
    case KRActivityStateStarted: return {text("已开始"), Palette::color(PaletteRole::Brand)};
    case KRActivityStateFiling: return {text("报备中"), OutingsStyle::outingStateOrange()};
    case KRActivityStateEnded: return {text("已结束"), Palette::color(PaletteRole::SecondaryText)};
    case KRActivityStateCancelled: return {text("已取消"), Palette::color(PaletteRole::SecondaryText)};
    case KRActivityStateClosed: return {text("已关闭"), Palette::color(PaletteRole::SecondaryText)};
    default: return {};
    }
}

QStringList ApplyForJoinRowLogic::buttonTitles(const KRActivityBaseInfo &outing)
{
    // The tests are independent and their order is the button order. A staff member of a
    // recruiting outing gets "退出活动", then "成员管理". Cancel and quit exclude each other by role, and
    // neither can meet the two buttons for ended outings, so three titles are the maximum.
    const qint8 role = outing.myRole;
    const qint8 state = outing.activityState;
    QStringList titles;
    if (role == KRActivityRoleApplied && applyIsOpenForLeaving(state))
        titles << text("取消报名");
    if (role != KRActivityRoleNone && role != KRActivityRoleApplied && applyIsOpenForLeaving(state))
        titles << text("退出活动");
    if (role == KRActivityRoleStaff || role == KRActivityRolePublisher)
        titles << text("成员管理");
    if (state == KRActivityStateEnded && (role == KRActivityRolePublisher || role == KRActivityRoleFinance)
        && outing.activtyFee == QStringLiteral("AA"))
        titles << text("报账");
    // The role is compared by number, so renumbering the role constants would change who may rate.
    if (state == KRActivityStateEnded && outing.source == 0 && !outing.isAppraise && role >= KRActivityRoleMember)
        titles << text("待评价");
    return titles;
}

QString ApplyForJoinRowLogic::timeText(const KRActivityBaseInfo &outing)
{
    // Trip days travel as UTC midnights of the days picked; they show as those days anywhere.
    const auto day = [](const QDateTime &at) { return at.isValid() ? at.toUTC().toString(QStringLiteral("MM-dd")) : QString(); };
    // A start of May 1, 00:00 UTC gives 05-01 even five hours west of UTC, where local time would
    // say 04-30. Two invalid dates leave "时间:-".
    return text("时间:%1-%2").arg(day(outing.startTime), day(outing.endTime));
}

std::pair<int, int> ApplyForJoinRowLogic::buttonMetrics(double contentWidth)
{
    // Exactly 320 still takes the narrow pair. The card is then 304 wide, and three buttons of 65
    // with gaps of 5 start at 94; at 80 and 10 they would start at 34, on top of the state text.
    return contentWidth > 320 ? std::pair{80, 10} : std::pair{65, 5};
}

// ---- row

ApplyForJoinActivityMessageLisCell::ApplyForJoinActivityMessageLisCell(QWidget *parent)
    : platform::TableViewCell(Style::Value1, kReuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Palette::color(PaletteRole::Paper));
    m_backView = new QWidget(contentView());
    m_backView->setObjectName(QStringLiteral("applyCard"));
    // The #applyCard selector limits the white rounded background to the card; without a selector
    // the style would pass down to its children.
    m_backView->setStyleSheet(QStringLiteral("#applyCard { background: white; border-radius: 4px; }"));
    m_statueLabel = applyRowLabel(m_backView, 14, PaletteRole::Text);
    m_statueLabel->setAlignment(Qt::AlignCenter);
    m_presentInsuranceImageView = new QLabel(m_backView);
    m_presentInsuranceImageView->setPixmap(QPixmap::fromImage(Icons::image(IconId::DiscoverInsurance, 16)));
    m_titleLabel = applyRowLabel(m_backView, 16, PaletteRole::Text);
    m_rating = new StarRateAndCommentNumView(m_backView);
    m_locationLabel = applyRowLabel(m_backView, 13, PaletteRole::SecondaryText);
    m_timeLabel = applyRowLabel(m_backView, 13, PaletteRole::SecondaryText);
    m_bottomButtonView = new QWidget(m_backView);
    m_statueIconImageView = new QLabel(m_bottomButtonView);
    m_statueIconLabel = applyRowLabel(m_bottomButtonView, 13, PaletteRole::SecondaryText);

    // A role changed by the server (an approval, a new staff post) shows in the open row at
    // once: the push has stored the new role, the row's copy of the outing takes it here.
    platform::NotificationCenter::defaultCenter().observe<PermissionChangeNote>(this, [this](const PermissionChangeNote &note) {
        // Nothing is rebuilt for an empty row, another outing or a role the row already has.
        if (!m_info || m_info->activityID != note.activityId || m_info->myRole == qint8(note.role))
            return;
        m_info->myRole = qint8(note.role);
        updateStatueView();
    });
}

void ApplyForJoinActivityMessageLisCell::setActivityinfo(const KRActivityBaseInfoPtr &info)
{
    m_info = info;
    updateView();
}

void ApplyForJoinActivityMessageLisCell::updateView()
{
    // This call already lays the card out, but the insurance mark and the rating change visibility
    // further down and shift their neighbours, hence the second layout at the end.
    updateStatueView();
    // Every field is set for every outing, empty ones included: rows are reused.
    const KRActivityBaseInfo empty;
    const KRActivityBaseInfo &outing = m_info ? *m_info : empty;
    m_titleLabel->setText(outing.activityName);
    m_locationLabel->setText(QStringLiteral("%1--%2").arg(outing.startAddress, outing.destination));
    m_timeLabel->setText(ApplyForJoinRowLogic::timeText(outing));
    m_presentInsuranceImageView->setVisible(outing.insuranceStatue == KRActivityInsuranceGranted);
    // The appraisal may be null, so it is tested before its count. With no raters the score is
    // ignored and the stars go back to 0.
    const bool rated = outing.activityAppraiseInfo && outing.activityAppraiseInfo->appraiseNum > 0;
    m_rating->setVisible(rated);
    m_rating->setStarLevel(rated ? outing.activityAppraiseInfo->score : 0);
    m_rating->setCommenterNum(rated ? outing.activityAppraiseInfo->appraiseNum : 0);
    layoutViews();
}

void ApplyForJoinActivityMessageLisCell::updateStatueView()
{
    // A row without an outing is drawn from a default one, so no separate clearing code is needed.
    const KRActivityBaseInfo empty;
    const KRActivityBaseInfo &outing = m_info ? *m_info : empty;
    const auto application = ApplyForJoinRowLogic::applicationBadge(outing.myRole);
    m_statueLabel->setText(application.text);
    applyColourLabel(m_statueLabel, application.color);

    const auto state = ApplyForJoinRowLogic::stateBadge(outing.activityState);
    m_statueIconLabel->setText(state.text);
    applyColourLabel(m_statueIconLabel, state.color);
    if (state.color.isValid()) {
        // Only states with a badge get here. The first test compares numbers and so depends on the
        // order of the state constants; ended, cancelled and closed share the last icon.
        const IconId icon = outing.activityState <= KRActivityStateStarted ? IconId::NoticeOuting
                            : outing.activityState == KRActivityStateFiling ? IconId::HudWarning
                                                                             : IconId::HudError;
        m_statueIconImageView->setPixmap(QPixmap::fromImage(Icons::image(icon, 14, state.color)));
    } else {
        m_statueIconImageView->clear();
    }
    // The buttons must be settled before the layout, which places whatever m_buttons holds.
    setButtonTitleWithTitleArray(ApplyForJoinRowLogic::buttonTitles(outing));
    layoutViews();
}

QPushButton *ApplyForJoinActivityMessageLisCell::addBottomButton()
{
    auto *button = new QPushButton(m_bottomButtonView);
    button->setFont(KitStyle::font(FontRole::Detail));
    button->setStyleSheet(applyButtonCss(kApplyButtonText, kApplyButtonBorder));
    // The click is connected once per button and survives retitling. The delegate is read at tap
    // time, so it may be set or changed after the buttons exist.
    QPointer<QPushButton> guard(button);
    connect(button, &QPushButton::clicked, this, [this, guard] {
        if (guard && m_delegate)
            m_delegate->applyForJoinActivityMessageLisCellTapButton(this, guard);
    });
    m_buttons.append(button);
    return button;
}

void ApplyForJoinActivityMessageLisCell::setButtonTitleWithTitleArray(const QStringList &titles)
{
    // A QPointer turns null when its button is destroyed elsewhere. Such entries go first, or the
    // size would count buttons that no longer exist.
    m_buttons.removeAll(nullptr);
    while (m_buttons.size() < titles.size())
        addBottomButton();
    // The row keeps exactly as many buttons as titles.
    while (m_buttons.size() > titles.size()) {
        // A tap may lead back here while the button is still emitting clicked, so it is deleted
        // later. Hiding and detaching it takes it off the bar at once.
        QPushButton *button = m_buttons.takeLast();
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QPushButton *button = m_buttons[i];
        button->setText(titles[i]);
        // Both sides come from text(), so the match holds in any language. The style is set for
        // each button because a kept one may have had the rating colour before.
        const bool rate = titles[i] == text("待评价");
        button->setStyleSheet(rate ? applyButtonCss(kApplyRateColor, kApplyRateColor) : applyButtonCss(kApplyButtonText, kApplyButtonBorder));
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
}

QList<QPushButton *> ApplyForJoinActivityMessageLisCell::buttons() const
{
    QList<QPushButton *> shown;
    for (const auto &button : m_buttons)
        if (button)
            shown.append(button);
    return shown;
}

void ApplyForJoinActivityMessageLisCell::layoutViews()
{
    // At a content width of 375 the card is 359 wide and 173 high, and the button bar starts at
    // 127. Widths are held at 0 or more for a cell that has no size yet.
    const int w = contentView()->width();
    m_backView->setGeometry(8, 6, std::max(0, w - 16), int(ApplyForJoinRowLogic::kRowHeight) - 12);
    const int cw = m_backView->width();
    const int barTop = m_backView->height() - 46;
    m_statueLabel->setGeometry(0, 0, 100, barTop);
    int titleLeft = 100;
    int titleWidth = std::max(0, cw - 130);
    // isVisibleTo asks whether the mark would show with its card; isVisible would be false for a
    // cell filled before it is on screen. The mark ends at 116 and moves the title from 100 to
    // 121.
    if (m_presentInsuranceImageView->isVisibleTo(m_backView)) {
        m_presentInsuranceImageView->setGeometry(100, 16, 16, 16);
        titleLeft = 121;
        titleWidth = std::max(0, cw - titleLeft - 10);
    }
    m_titleLabel->setGeometry(titleLeft, 12, titleWidth, 25);
    m_rating->setGeometry(100, 50, std::max(0, cw - 110), 20);
    // With a rating the place starts at 76 and the time ends at 123, 4 above the bar. Without one
    // both move up by 20.
    const int placeTop = m_rating->isVisibleTo(m_backView) ? 50 + 20 + 6 : 56;
    m_locationLabel->setGeometry(100, placeTop, std::max(0, cw - 110), 22);
    m_timeLabel->setGeometry(100, placeTop + 22 + 3, std::max(0, cw - 110), 22);
    m_bottomButtonView->setGeometry(0, barTop, cw, 46);
    m_statueIconImageView->setGeometry(12, 16, 14, 14);
    m_statueIconLabel->setGeometry(30, 8, 80, 30);
    // The metrics go by the content width, not the card's. At 375 the first button spans 269 to
    // 349 and the second 179 to 259, so the first title stands rightmost.
    const auto [buttonWidth, gap] = ApplyForJoinRowLogic::buttonMetrics(w);
    int right = cw - gap;
    for (QPushButton *button : buttons()) {
        button->setGeometry(right - buttonWidth, 8, buttonWidth, 30);
        right -= buttonWidth + gap;
    }
}

void ApplyForJoinActivityMessageLisCell::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that layoutViews reads the content width after the base has
    // handled the new size.
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}
