/*
 * Builds, fills and lays out the three kinds of member row: an applicant with an agree button, a
 * confirmed member with a role button, and a detail row with contact and insurance data. A refresh
 * method takes one entry map, reads its memberInfo and applyInfo sub-maps, fills the widgets and
 * then calls layoutViews, because the positions are computed by hand from text sizes and the cell
 * width. Taps leave a row through its delegate, through the host screen for a profile, or through
 * an alert. Rows are reused, so a refresh must overwrite whatever the previous entry left behind.
 */
#include "Outings/Screens/Members/MMMemberCells.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Controls/Alerts/PhoneCallUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "Outings/Logic/Members/MemberManageLogic.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

// QRect::right() is left + width - 1, here 54, so the code below writes right() + 1 to get the
// true edge, 55.
constexpr QRect kAvatarFrame{15, 20, 40, 40};
// These colours are looked up once, during static initialisation, so Palette::color has to work
// before main() runs.
const QColor kGreen = Palette::color(PaletteRole::Brand);
const QColor kLeaderGold = Palette::color(PaletteRole::LeaderGold);
const QColor kLevelColor = Palette::color(PaletteRole::LevelBadge);

using platform::keytext::text;

// A missing key gives an empty map rather than an error, so an incomplete entry flows on as absent
// values.
QVariantMap memberOf(const QVariantMap &entry) { return entry.value(QStringLiteral("memberInfo")).toMap(); }
QVariantMap applyOf(const QVariantMap &entry) { return entry.value(QStringLiteral("applyInfo")).toMap(); }

KorvaIMProfileButton *makeAvatar(QWidget *parent)
{
    auto *avatar = new KorvaIMProfileButton(QRectF(kAvatarFrame), parent);
    avatar->setPlaceholderImage(Icons::image(IconId::DefaultAvatar, kAvatarFrame.width()));
    return avatar;
}

// One field, avatarUrl, carries two kinds of value and sourceType tells which: non-zero means a
// picture address, zero means a numeric image id written as text. With sourceType 0 and the text
// "123" the id is 123; empty or non-numeric text converts to 0.
void showAvatar(KorvaIMProfileButton *avatar, const QVariantMap &member)
{
    const QString picture = stringForKey(member, QStringLiteral("avatarUrl"));
    if (longLongValueForKey(member, QStringLiteral("sourceType")) != 0)
        avatar->setImageUrl(picture);
    else
        avatar->setImageID(picture.toLongLong());
    avatar->setGender(longLongValueForKey(member, QStringLiteral("gender")));
}

// The name with level badge and certification; answers the width it takes.
double showName(QLabel *label, const QVariantMap &member, double limit)
{
    LeaderNameStyle style;
    style.status = int(longLongValueForKey(
        member.value(QStringLiteral("userSettingInfo")).toMap().value(QStringLiteral("authentication")).toMap(),
        QStringLiteral("status")));
    style.font = label->font();
    style.level = longLongValueForKey(member, QStringLiteral("level"));
    style.levelColor = kLevelColor;
    QFont levelFont(QStringLiteral("Helvetica"), KitStyle::fontSize(FontRole::Footnote), QFont::Bold, true);
    style.levelFont = levelFont;
    style.limitWidth = std::max(0.0, limit);
    const auto line = LeaderNameStrings::attributedString(stringForKey(member, QStringLiteral("nickName")), style);
    // The format is set explicitly because the default, automatic mode would guess from the
    // content whether the text is markup.
    label->setTextFormat(Qt::RichText);
    // Without a styled line the label is emptied, so a reused row can't keep the previous member's
    // name.
    label->setText(line ? line->htmlWithPicture() : QString());
    // The limit may be negative on a narrow cell; it is raised to 0 here, as std::min would
    // otherwise answer a negative width.
    const double width = std::min(std::max(0.0, limit), double(label->sizeHint().width()));
    return width;
}

// Handles both outcomes explicitly, since a reused row may still hold the badge of its previous
// entry.
void showBadge(QLabel *badge, qint64 insuranceState)
{
    const MemberManageLogic::InsuranceBadge shown = MemberManageLogic::insuranceBadge(insuranceState);
    if (!shown.shown) {
        badge->clear();
        badge->hide();
        return;
    }
    badge->setPixmap(QPixmap::fromImage(Icons::image(shown.icon, 40)));
    badge->show();
}

// A null host or a user id of 0 makes this a no-op; 0 is also the id a cell has before its first
// refresh.
void openHome(platform::ViewController *host, qint64 userId)
{
    if (host && userId != 0)
        ProfileRoutes::shared().openUserHome(host, userId);
}

QLabel *badgeLabel(QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setFixedSize(40, 40);
    badge->setScaledContents(true);
    // Stays hidden until showBadge has a picture for it.
    badge->hide();
    return badge;
}

} // namespace

// ---- unconfirmed

MMUnConfirmTableViewCell::MMUnConfirmTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_avatar = makeAvatar(content);
    // The lambda reads m_host and m_memberId at the time of the click, so a reused row opens the
    // member it shows now and not the one it was built for.
    connect(m_avatar, &QAbstractButton::clicked, this, [this] { openHome(m_host, m_memberId); });
    const KitText::LabelStyle grey{.font = KitStyle::font(FontRole::Body),
                                   .color = Palette::color(PaletteRole::SecondaryTextGrey),
                                   .colouring = KitText::Colouring::ClearStyleSheet};
    m_nameLabel = KitText::makeLabel(content, grey);
    m_messageLabel = KitText::makeLabel(content, grey);
    m_badge = badgeLabel(content);
    m_agreeButton = new QPushButton(text("同意"));
    // The agreed state is kept in the dynamic property "selectedState" instead of Qt's checked
    // state, so a click doesn't toggle it by itself.
    m_agreeButton->setCheckable(false);
    m_agreeButton->setFixedSize(60, 30);
    m_agreeButton->setFont(KitStyle::font(FontRole::Body));
    m_agreeButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 0.5px solid %1; border-radius: 5px; "
                                                "background: transparent; }")
                                     .arg(kGreen.name()));
    connect(m_agreeButton, &QPushButton::clicked, this, [this] { agreeTapped(); });
    setAccessoryView(m_agreeButton);
    layoutViews();
}

void MMUnConfirmTableViewCell::refreshCellWithMemberDict(const QVariantMap &entry)
{
    const QVariantMap member = memberOf(entry);
    m_memberId = longLongValueForKey(member, QStringLiteral("userId"));
    m_orderNum = stringForKey(member, QStringLiteral("orderNum"));
    showAvatar(m_avatar, member);
    // At a cell width of 375 this gives 375 - (55 + 20 + 90) = 210. It must match the limit in
    // layoutViews, or the name would be composed for a different width than the label gets.
    // showName raises a negative value to 0.
    const double limit = width() - (kAvatarFrame.right() + 1 + 20 + 90);
    showName(m_nameLabel, member, limit);
    m_messageLabel->setText(stringForKey(applyOf(entry), QStringLiteral("outingMessage")));
    showBadge(m_badge, longLongValueForKey(applyOf(entry), QStringLiteral("insuranceState")));
    // Applicants carry role 1; anything above it was agreed already.
    setButtonSelect(MemberManageLogic::roleOfEntry(entry) > KRActivityRoleApplied);
    // New texts change the size hints but send no resize event, so the layout has to be run again
    // by hand.
    layoutViews();
}

// Changes the property and the caption while the button stays enabled; it is agreeTapped that
// reads the property and ignores the tap.
void MMUnConfirmTableViewCell::setButtonSelect(bool selected)
{
    m_agreeButton->setProperty("selectedState", selected);
    m_agreeButton->setText(selected ? text("已同意") : text("同意"));
}

// Passes the order number of the last refresh to the delegate. The row doesn't mark itself as
// agreed here; that change comes through setButtonSelect, called directly or by a refresh.
void MMUnConfirmTableViewCell::agreeTapped()
{
    if (m_agreeButton->property("selectedState").toBool() || !m_delegate)
        return;
    m_delegate->clickedUnConfirmTableViewCell(this, m_orderNum);
}

// Centres the name and message as one block in the row. With both labels 20 high, top is (80 - 20
// - 20) / 2 = 20, so the name starts at 20 and the message at 40. Long texts are cut to the limit,
// short ones keep their own width.
void MMUnConfirmTableViewCell::layoutViews()
{
    const int left = kAvatarFrame.right() + 1 + 10;
    const int limit = std::max(0, width() - (kAvatarFrame.right() + 1 + 20 + 90));
    const int nameHeight = m_nameLabel->sizeHint().height();
    const int messageHeight = m_messageLabel->sizeHint().height();
    const int top = (int(kRowHeight) - nameHeight - messageHeight) / 2;
    m_nameLabel->setGeometry(left, top, std::min(limit, m_nameLabel->sizeHint().width()), nameHeight);
    m_messageLabel->setGeometry(left, top + nameHeight, std::min(limit, m_messageLabel->sizeHint().width()), messageHeight);
    m_badge->move(width() - 130, 20);
}

void MMUnConfirmTableViewCell::resizeEvent(QResizeEvent *event)
{
    // The base class handles its own parts first; then the labels and badge are placed again,
    // because they depend on width() and no Qt layout manages them.
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

void MMUnConfirmTableViewCell::setHost(platform::ViewController *host) { m_host = host; }

// ---- confirmed

void MMConfirmTableViewCell::setHost(platform::ViewController *host) { m_host = host; }

MMConfirmTableViewCell::MMConfirmTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_avatar = makeAvatar(content);
    connect(m_avatar, &QAbstractButton::clicked, this, [this] { openHome(m_host, m_memberId); });
    const KitText::LabelStyle grey{.font = KitStyle::font(FontRole::Body),
                                   .color = Palette::color(PaletteRole::SecondaryTextGrey),
                                   .colouring = KitText::Colouring::ClearStyleSheet};
    m_nameLabel = KitText::makeLabel(content, grey);
    m_roleButton = new QPushButton(text("发起人"), content);
    m_roleButton->setFont(KitStyle::font(FontRole::Caption));
    // The frame handed over is relative to the button's parent, the content view, so a receiver
    // has to map it before using it in another widget. The index is the tag less 1000: tag 1002
    // gives 2, while a cell that never got a tag reports -1000.
    connect(m_roleButton, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->confirmTableViewCell(this, m_memberId, QRectF(m_roleButton->geometry()), m_tag - kTagBase);
    });
    m_rating = new StarRateAndCommentNumView(content);
    m_badge = badgeLabel(content);
    m_arrow = new QLabel(content);
    m_arrow->setFixedSize(15, 15);
    m_arrow->setScaledContents(true);
    // Needs m_arrow, and layoutViews after it needs the name, role, rating, badge and arrow
    // widgets, so both calls must stay behind their creation.
    refreshAccessoryViewWithIsOpen(false);
    layoutViews();
}

// Fills the row in an order that matters: the role button gets its text first, because its size
// hint is part of the width left for the name. The delegate, host and tag are not touched, so they
// have to be set separately when a row is reused.
void MMConfirmTableViewCell::refreshCellWith(const QVariantMap &entry, bool isOpen)
{
    const QVariantMap member = memberOf(entry);
    m_memberId = longLongValueForKey(member, QStringLiteral("userId"));
    showAvatar(m_avatar, member);
    const qint64 role = MemberManageLogic::roleOfEntry(entry);
    if (const auto badge = MemberManageLogic::roleBadgeText(role)) {
        const bool publisher = role == KRActivityRolePublisher;
        const QColor colour = publisher ? kLeaderGold : kGreen;
        m_roleButton->setText(*badge);
        // The publisher's role can't be tapped. layoutViews also reads this flag to choose the
        // button height, so it must be set before the layout runs.
        m_roleButton->setEnabled(!publisher);
        m_roleButton->setIcon(publisher ? QIcon()
                                        : QIcon(QPixmap::fromImage(Icons::image(IconId::CameraClose, 10, colour))));
        m_roleButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 0.5px solid %1; border-radius: 3px; "
                                                   "background: transparent; padding: 0 3px; }")
                                        .arg(colour.name()));
        m_roleButton->show();
    } else {
        // An entry without a role (the empty publisher slot) shows no badge, whatever the
        // reused row showed before, and offers nothing to tap.
        m_roleButton->setText(QString());
        m_roleButton->setIcon(QIcon());
        m_roleButton->setEnabled(false);
        m_roleButton->hide();
    }
    const QVariantMap appraise = entry.value(QStringLiteral("appraiseBaseInfo")).toMap();
    // A missing score reads as 0.0, which resets the stars of a reused row.
    m_rating->setStarLevel(appraise.value(QStringLiteral("score")).toDouble());
    m_rating->setCommenterNum(longLongValueForKey(appraise, QStringLiteral("appraiseNum")));
    showBadge(m_badge, longLongValueForKey(applyOf(entry), QStringLiteral("insuranceState")));
    // Works out to the same limit as in layoutViews, where left already includes the gap of 10.
    // With a role button hint of 50 and a width of 375, both give 375 - 220 = 155. A hidden button
    // still counts, since its size hint doesn't depend on visibility.
    const double limit = width() - (m_roleButton->sizeHint().width() + kAvatarFrame.right() + 1 + 85 + 10 + 20);
    showName(m_nameLabel, member, limit);
    refreshAccessoryViewWithIsOpen(isOpen);
    layoutViews();
}

// Records the state and swaps the arrow picture, nothing else; showing or removing the detail row
// is up to the table's owner.
void MMConfirmTableViewCell::refreshAccessoryViewWithIsOpen(bool isOpen)
{
    m_open = isOpen;
    m_arrow->setPixmap(QPixmap::fromImage(Icons::image(isOpen ? IconId::CameraClose : IconId::Forward, 15)));
}

// Places the name and role button on one line with the rating below. With a name height of 17, top
// is (80 - 17 - 20 - 3) / 2 = 20 and the rating starts at 40, so the block spans 20 to 60 like the
// avatar.
void MMConfirmTableViewCell::layoutViews()
{
    const int left = kAvatarFrame.right() + 1 + 10;
    const int limit = std::max(0, int(width() - (m_roleButton->sizeHint().width() + left + 85 + 20)));
    const int nameHeight = std::max(17, m_nameLabel->sizeHint().height());
    const int top = (int(kRowHeight) - nameHeight - 20 - 3) / 2;
    const int nameWidth = std::min(limit, m_nameLabel->sizeHint().width());
    m_nameLabel->setGeometry(left, top, nameWidth, nameHeight);
    const QSize fitted = m_roleButton->sizeHint();
    // A tappable button may be up to 20 high, a disabled one is fixed at 15. Beside a name of
    // height 17 starting at 20, a 20 high button starts at 19, as -3 / 2 truncates to -1, and a 15
    // high one at 21.
    const int buttonHeight = m_roleButton->isEnabled() ? std::min(fitted.height(), 20) : 15;
    m_roleButton->setGeometry(left + nameWidth + 10, top + (nameHeight - buttonHeight) / 2, fitted.width() + 10,
                              buttonHeight);
    m_rating->setGeometry(left, top + nameHeight + 3, 190, 20);
    // The badge is 40 wide and ends at width() - 35, which leaves 10 before the arrow; the arrow
    // in turn ends 10 before the cell's edge.
    m_badge->move(width() - 75, 20);
    m_arrow->move(width() - 25, 32);
}

void MMConfirmTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

// ---- detail

MMConDetailTableViewCell::MMConDetailTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    const KitText::LabelStyle grey{.font = KitStyle::font(FontRole::Body),
                                   .color = Palette::color(PaletteRole::SecondaryText),
                                   .colouring = KitText::Colouring::ClearStyleSheet};
    // The order of the captions is the order of the rows: layoutViews uses the list index as row
    // number and takes the column width from the last caption.
    for (const char *caption : {"个 人 信 息 :", "险          单 :", "紧急联系人 :", "集    合   点 :"})
        m_captions.append(KitText::makeLabel(content, grey)), m_captions.last()->setText(text(caption));
    m_name = KitText::makeLabel(content, grey);
    m_insuranceType = KitText::makeLabel(content, grey);
    m_emergencyName = KitText::makeLabel(content, grey);
    m_gatherSite = KitText::makeLabel(content, grey);
    m_gatherTime = KitText::makeLabel(content, grey);
    // The underline sets apart the two phone numbers, which lead to a call, from the insurance
    // number, which opens an alert with the policy text.
    const auto number = [content](bool underline) {
        auto *button = new QPushButton(content);
        button->setFlat(true);
        QFont font = KitStyle::font(FontRole::Body);
        font.setUnderline(underline);
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                             "text-align: left; }")
                                  .arg(kGreen.name()));
        return button;
    };
    m_contactPhone = number(true);
    m_insuranceNum = number(false);
    m_emergencyPhone = number(true);
    // The number is taken from the button's text at the moment of the tap, so a reused row calls
    // the number it shows.
    connect(m_contactPhone, &QPushButton::clicked, this, [this] { callNumber(m_contactPhone->text()); });
    connect(m_emergencyPhone, &QPushButton::clicked, this, [this] { callNumber(m_emergencyPhone->text()); });
    connect(m_insuranceNum, &QPushButton::clicked, this, [this] { showInsurance(); });
    layoutViews();
}

// Reads m_insuranceStatue, so setInsuranceStatue has to be called before this method for the same
// entry; otherwise the row is judged by the state left from earlier use.
void MMConDetailTableViewCell::refreshDetailCellWithMemberDict(const QVariantMap &entry)
{
    const QVariantMap apply = applyOf(entry);
    m_name->setText(stringForKey(apply, QStringLiteral("name")));
    m_typeText = stringForKey(apply, QStringLiteral("insuranceType"));
    m_numberText = stringForKey(apply, QStringLiteral("insuranceNum"));
    // The notice about the given insurance appears when the activity grants one and the
    // application has neither a type nor a number. A single filled field is enough to show the
    // type text instead, even if that text is empty.
    if (m_typeText.isEmpty() && m_numberText.isEmpty() && m_insuranceStatue == KRActivityInsuranceGranted)
        m_insuranceType->setText(text("活动前一天的下午四点统一赠送保险"));
    else
        m_insuranceType->setText(m_typeText);
    m_emergencyName->setText(stringForKey(apply, QStringLiteral("emergencyContactName")));
    const QString site = stringForKey(apply, QStringLiteral("gatherSite"));
    const qint64 gatherMs = longLongValueForKey(apply, QStringLiteral("gatherTime"));
    // The presence of the gatherSite key counts, not its content, so an empty site still gets its
    // time shown. The division and multiplication drop the milliseconds: 1700000000999 becomes
    // 1700000000000.
    if (apply.contains(QStringLiteral("gatherSite")) || gatherMs != 0) {
        m_gatherSite->setText(site);
        // A clock time of the outing's zone, as the publisher set it and the place row shows it.
        m_gatherTime->setText(QStringLiteral("(%1)").arg(OutingGatherTime::text(gatherMs / 1000 * 1000)));
    } else {
        m_gatherSite->clear();
        m_gatherTime->clear();
    }
    m_contactPhone->setText(stringForKey(apply, QStringLiteral("contactPhone")));
    m_insuranceNum->setText(m_numberText);
    m_emergencyPhone->setText(stringForKey(apply, QStringLiteral("emergencyContactPhone")));
    layoutViews();
}

// Returns the texts as displayed, so the insurance entry may be the notice instead of the stored
// type.
QStringList MMConDetailTableViewCell::shownTexts() const
{
    return {m_name->text(),         m_insuranceType->text(), m_emergencyName->text(),  m_gatherSite->text(),
            m_gatherTime->text(),   m_contactPhone->text(),  m_insuranceNum->text(),   m_emergencyPhone->text()};
}

// An empty number does nothing. Where calling isn't possible the number is copied at once, without
// a question; otherwise an alert asks first and its second button starts the call.
void MMConDetailTableViewCell::callNumber(const QString &number)
{
    if (number.isEmpty())
        return;
    // "拨打" only where a program can call; elsewhere the number is copied for a phone.
    if (!PhoneCallUtility::canCall(number)) {
        PhoneCallUtility::copyNumber(number, window());
        return;
    }
    auto *alert = new QXAlertView(text("电话"), text("tel:%@").replace(QStringLiteral("%@"), number),
                                  text("取消"), text("拨打"));
    // The alert's action may run after the row was reused or its window closed. The number is
    // therefore captured by value, and the QPointer becomes null instead of dangling.
    QPointer<QWidget> over(window());
    alert->setOtherButtonAction([number, over](AlertView *) { PhoneCallUtility::callOrCopy(number, over); });
    alert->show();
}

void MMConDetailTableViewCell::showInsurance()
{
    // Uses the stored texts and not the labels, so the notice for given insurance never appears
    // here. The two-argument arg() fills both places in one pass, so a "%2" inside the type text
    // is left as it is.
    auto *alert = new QXAlertView(text("险单"), QStringLiteral("%1\n%2").arg(m_typeText, m_numberText),
                                  text("知道了"), QString());
    alert->show();
}

// Three columns share the box: captions, values and numbers. With a width of 375 and captions 80
// wide, valueX is 115, valueWidth 108 and numberX 223, so the values end exactly where the numbers
// begin. Rows step by 22.5 cut to whole pixels, which puts them at y 30, 52, 75 and 97.
void MMConDetailTableViewCell::layoutViews()
{
    const int box = 20;
    const int captionWidth = m_captions.last()->sizeHint().width();
    const int valueX = box + 10 + captionWidth + 5;
    const int valueWidth = std::max(0, width() - 60 - valueX - 92);
    const int numberX = width() - 152;
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions[i]->setGeometry(box + 10, box + 10 + int(i * 22.5), captionWidth, 22);
    // The notice is recognised by comparing the shown text, so this string must stay identical to
    // the one set in the refresh. It gets a fixed width that may reach into the number column,
    // whose insurance number is empty whenever the notice is shown.
    const int insuranceWidth = m_insuranceType->text() == text("活动前一天的下午四点统一赠送保险")
                                   ? (width() <= 320 ? 180 : 210)
                                   : valueWidth;
    QLabel *values[] = {m_name, m_insuranceType, m_emergencyName};
    for (int i = 0; i < 3; ++i)
        values[i]->setGeometry(valueX, box + 10 + int(i * 22.5), i == 1 ? insuranceWidth : valueWidth, 22);
    const int timeWidth = m_gatherTime->sizeHint().width();
    // The time keeps its full width and the site gives way. With a width of 375, valueX 115 and a
    // time 100 wide, the site gets at most 375 - 45 - 115 - 100 = 115; a shorter site pulls the
    // time up behind it.
    const int siteWidth = std::min(m_gatherSite->sizeHint().width(), std::max(0, width() - 45 - valueX - timeWidth));
    m_gatherSite->setGeometry(valueX, box + 10 + int(3 * 22.5), siteWidth, 22);
    m_gatherTime->setGeometry(valueX + siteWidth, box + 13 + int(3 * 22.5), timeWidth, 22);
    QPushButton *numbers[] = {m_contactPhone, m_insuranceNum, m_emergencyPhone};
    for (int i = 0; i < 3; ++i)
        numbers[i]->setGeometry(numberX, box + 10 + int(i * 22.5), 130, 22);
}

void MMConDetailTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

// Draws the box on the cell itself; Qt paints child widgets after their parent, so the labels
// appear on top. The box runs from 20 to 130, leaving 20 above and below in a row of 150. The fill
// comes before the outline, as it would otherwise cover the inner half of the dashes.
void MMConDetailTableViewCell::paintEvent(QPaintEvent *event)
{
    platform::TableViewCell::paintEvent(event);
    QPainter painter(this);
    const QRectF frame(20, 20, width() - 40, 110);
    painter.fillRect(frame, Palette::color(PaletteRole::LeaderInfoBox));
    QPen pen(Palette::color(PaletteRole::TextHint), 0.5);
    pen.setDashPattern({10, 10}); // 5 points each, in pen widths
    painter.setPen(pen);
    painter.drawRect(frame);
}
