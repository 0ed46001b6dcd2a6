/*
 * Builds and shows a card that sums up one sign-in, with a separate backdrop widget behind it. The
 * factory fills the card while it is still invisible, showInView places both widgets in a host
 * view and fades them in, and removeFromFatherView takes them away. The static text functions turn
 * raw values into label texts and also cover missing data. Event and point can be replaced
 * independently, and the warning line depends on both, so each setter refreshes it.
 */
#include "Outings/Screens/EventSignIn/SignPointDetailView.h"

#include "Base/Dates/DatePattern.h"
#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Images/ImageCategory.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Outings/Screens/EventSignIn/SignCardButton.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kDetailShowDuration = 0.5;
constexpr double kDetailBackdropAlpha = 0.4;
constexpr int kDetailPanelMargin = 20;
constexpr int kDetailPanelHeight = 400;
constexpr int kDetailButtonHeight = 40;
constexpr int kDetailAvatarSide = 56;

// Functions instead of constants, so the palette is read when a label or text is made.
QColor detailTextGrey() { return Palette::color(PaletteRole::TextSubtle); }
QColor detailAccentRed() { return Palette::color(PaletteRole::Danger); }
QColor detailDarkText() { return Palette::color(PaletteRole::Text); }
QColor detailFaintGrey() { return Palette::color(PaletteRole::SecondaryText); }

QLabel *makeDetailLabel(QWidget *parent, double size, const QColor &color, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setFont(bold ? TextSizing::boldSystemFontOfSize(size) : TextSizing::systemFontOfSize(size));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

SignPointDetailView::SignPointDetailView(QWidget *parent) : QWidget(parent)
{
    buildViews();
}

// The backdrop is not a child of the card, so it is deleted here. The QPointer is null if the host
// view or removeFromFatherView has already destroyed it, and deleting null does nothing.
SignPointDetailView::~SignPointDetailView()
{
    delete m_bgView;
}

SignPointDetailView *SignPointDetailView::creatWithActivityInfo(const KROutdoorActivityInfoPtr &activityInfo,
                                                                const KRActivitySingPointPtr &signedPoint,
                                                                const QRect &backgroundRect)
{
    auto *card = new SignPointDetailView;
    // Starts fully transparent, because showInView fades from whatever opacity the card has at
    // that moment.
    card->m_opacity->setOpacity(0);
    card->setActivityInfo(activityInfo);
    card->setSignedPoint(signedPoint);
    ViewDrawing::roundCornerWithRadius(card->m_mainView, 5);
    // Has no parent until showInView; until then only the card's destructor or
    // removeFromFatherView frees it.
    card->m_bgView = new QXPopupBackdrop;
    card->m_bgView->setColor(Qt::black);
    card->m_bgView->setAlpha(0);
    card->m_bgView->setGeometry(backgroundRect);
    return card;
}

void SignPointDetailView::buildViews()
{
    m_opacity = new QGraphicsOpacityEffect(this);
    // The widget takes ownership of the effect; m_opacity is kept to drive the fade.
    setGraphicsEffect(m_opacity);
    setAttribute(Qt::WA_TranslucentBackground);

    m_mainView = new QWidget(this);
    m_mainView->setAutoFillBackground(true);
    QPalette panel = m_mainView->palette();
    panel.setColor(QPalette::Window, Qt::white);
    m_mainView->setPalette(panel);
    // The attribute also covers the panel's children, so a press on any text or on the avatar goes
    // to the card and closes it.
    m_mainView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_activityNameLabel = makeDetailLabel(m_mainView, 18, detailDarkText(), true);
    m_activityNameLabel->setWordWrap(true);
    m_groupNameLabel = makeDetailLabel(m_mainView, 14, detailTextGrey());
    m_userImageButton = new KorvaIMProfileButton(QRectF(0, 0, kDetailAvatarSide, kDetailAvatarSide), m_mainView);
    m_userNameLabel = makeDetailLabel(m_mainView, 16, detailDarkText());
    m_teamNameAndIDLabel = makeDetailLabel(m_mainView, 13, detailTextGrey());
    m_distancLabel = makeDetailLabel(m_mainView, 30, detailAccentRed(), true);
    m_signPointNameLabel = makeDetailLabel(m_mainView, 16, detailDarkText());
    m_rankLabel = makeDetailLabel(m_mainView, 18, detailTextGrey());
    // The rank arrives as HTML, with its digits in another colour.
    m_rankLabel->setTextFormat(Qt::RichText);
    m_timeLabel = makeDetailLabel(m_mainView, 14, detailTextGrey());
    m_warningLabel = makeDetailLabel(m_mainView, 12, detailFaintGrey());
    m_warningLabel->setWordWrap(true);

    auto makeButton = [this](const char *title, PaletteRole ground) {
        // The buttons are children of the card, not of the panel. This keeps them clickable and
        // out of the picture made from the panel.
        return new SignCardButton(KRLocalizedString(QString::fromUtf8(title)), Palette::color(ground), 5, this);
    };
    m_saveButton = makeButton("保存到相册", PaletteRole::Brand);
    m_shareButton = makeButton("分享", PaletteRole::Danger);
}

// A null view leaves the card as it was. The backdrop is raised before the card, so the card ends
// up on top of it.
void SignPointDetailView::showInView(QWidget *view)
{
    if (!view)
        return;
    if (m_bgView) {
        m_bgView->setParent(view);
        m_bgView->show();
        m_bgView->raise();
    }
    setParent(view);
    setGeometry(view->rect());
    // Changing the parent hides a widget, so it must be shown again even if it was visible before.
    show();
    raise();
    QPointer<SignPointDetailView> self(this);
    // Starting from the current values keeps a repeated call from flashing: a card already at
    // opacity 1 runs from 1 to 1.
    const double fromCard = m_opacity->opacity();
    const double fromBackdrop = m_bgView ? m_bgView->alpha() : 0;
    platform::Animation::animateSteps(this, kDetailShowDuration, platform::Animation::Curve::EaseInOut,
                                      [self, fromCard, fromBackdrop](double t) {
                                          // The card or its backdrop may be destroyed while the
                                          // animation runs, so both are checked at each step.
                                          if (!self)
                                              return;
                                          // Linear in t: from a fresh card, t = 0.5 gives opacity
                                          // 0.5 and a backdrop alpha of 0.2.
                                          self->m_opacity->setOpacity(fromCard + (1 - fromCard) * t);
                                          if (self->m_bgView)
                                              self->m_bgView->setAlpha(fromBackdrop + (kDetailBackdropAlpha - fromBackdrop) * t);
                                      });
}

void SignPointDetailView::removeFromFatherView()
{
    delete m_bgView;
    hide();
    setParent(nullptr);
    // Deletion is deferred because this is called from the card's own mouse handler, which must
    // still return into a live object.
    deleteLater();
}

double SignPointDetailView::cardAlpha() const
{
    return m_opacity->opacity();
}

QImage SignPointDetailView::mainViewImage() const
{
    // Uses the panel's own coordinates, so the picture covers exactly the panel wherever it lies
    // on the card.
    return ImageCategory::screenshot(m_mainView, QRectF(m_mainView->rect()));
}

// ---- texts

QString SignPointDetailView::distanceText(qint32 metres)
{
    // 12340 metres become "12.3km"; 0 becomes "0.0km", which is also what a missing point shows.
    return QString::asprintf("%0.1fkm", metres / 1000.0);
}

QString SignPointDetailView::timeText(const QDateTime &time)
{
    if (!time.isValid())
        return QStringLiteral("---");
    // "yy": the calendar year; a week-based year shows the next year in the last days of December.
    return DatePattern::format(time, QStringLiteral("yy.MM.dd HH:mm:ss"));
}

QString SignPointDetailView::warningText(qint64 deadlineHours)
{
    if (deadlineHours <= 0)
        return KRLocalizedString(QStringLiteral("(因他人未及时上传签到记录，该成绩可能会变动)"));
    // The placeholder is replaced after the lookup, so the localized sentence decides where the
    // number stands. 24 hours gives "(签到成绩活动结束24小时后公布)".
    return KRLocalizedString(QStringLiteral("(签到成绩活动结束%ld小时后公布)"))
        .replace(QStringLiteral("%ld"), QString::number(deadlineHours));
}

QString SignPointDetailView::teamText(const QString &teamName, const QString &teamNumber)
{
    // Only a null number drops the brackets.
    const QString number = teamNumber.isNull() ? QString() : QStringLiteral("(%1)").arg(teamNumber);
    // Both arguments go into one arg call, so a "%1" or "%2" inside a team name is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2").arg(teamName.isNull() ? QString() : teamName, number);
}

// Splits the text into up to three runs and leaves out empty ones. With the text "第3位签到" and the
// part "3", the match is at 1 and the runs are "第", "3" and "位签到". An empty or absent part gives a
// single run in the base colour.
AttributedText SignPointDetailView::highlighted(const QString &text, const QString &part, const QFont &font,
                                                const QColor &base, const QColor &accent)
{
    AttributedText result;
    const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part);
    if (at < 0) {
        result.append({text, font, base});
        return result;
    }
    if (at > 0)
        result.append({text.left(at), font, base});
    result.append({part, font, accent});
    if (at + part.size() < text.size())
        result.append({text.mid(at + part.size()), font, base});
    return result;
}

AttributedText SignPointDetailView::rankText(quint32 rank)
{
    const QFont font = KitStyle::font(FontRole::Heading);
    // Rank 0 means unranked; the empty part keeps the dashes in one colour.
    if (rank == 0)
        return highlighted(QStringLiteral("---"), QString(), font, detailTextGrey(), detailTextGrey());
    const QString digits = QString::number(rank);
    const QString text = KRLocalizedString(QStringLiteral("第%@位签到")).replace(QStringLiteral("%@"), digits);
    return highlighted(text, digits, font, detailTextGrey(), detailAccentRed());
}

// A null point resets the labels to zero distance, no name and dashes. The warning is read from
// the event stored at this moment.
void SignPointDetailView::setSignedPoint(const KRActivitySingPointPtr &signedPoint)
{
    m_signedPoint = signedPoint;
    m_distancLabel->setText(distanceText(signedPoint ? signedPoint->distanceToFirstPoint : 0));
    m_signPointNameLabel->setText(signedPoint ? signedPoint->name : QString());
    m_rankLabel->setText(rankText(signedPoint ? signedPoint->signRank : 0).toHtml());
    m_timeLabel->setText(timeText(signedPoint ? signedPoint->signTime : QDateTime()));
    m_warningLabel->setText(warningText(m_activityInfo ? m_activityInfo->deadlineHours : 0));
}

void SignPointDetailView::setActivityInfo(const KROutdoorActivityInfoPtr &activityInfo)
{
    m_activityInfo = activityInfo;
    m_activityNameLabel->setText(activityInfo ? activityInfo->name : QString());
    m_groupNameLabel->setText(activityInfo ? activityInfo->subGroup : QString());
    // The user comes from the logged-in account, not from the event or the point. Without one, the
    // avatar and both user labels are cleared and hidden, but their space in the layout remains.
    const KorvaIMPositionUserInfoPtr user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    if (user) {
        m_userImageButton->setGender(user->gender);
        m_userImageButton->setImageID(user->picID);
        // Shown, not tapped: the card is a picture of the sign-in.
        m_userImageButton->setEnabled(false);
        m_userNameLabel->setText(user->displayName());
        m_teamNameAndIDLabel->setText(activityInfo ? teamText(activityInfo->teamName, activityInfo->teamNumber)
                                                   : teamText({}, {}));
    } else {
        m_userImageButton->setProfileInfo(nullptr);
        m_userImageButton->setImageID(0);
        m_userNameLabel->clear();
        m_teamNameAndIDLabel->clear();
    }
    m_userImageButton->setVisible(bool(user));
    m_userNameLabel->setVisible(bool(user));
    m_teamNameAndIDLabel->setVisible(bool(user));
    // During creation no point is set yet and setSignedPoint writes the warning; this branch
    // serves a later change of event.
    if (m_signedPoint)
        m_warningLabel->setText(warningText(activityInfo ? activityInfo->deadlineHours : 0));
}

// ---- layout and touches

void SignPointDetailView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void SignPointDetailView::layoutViews()
{
    const int w = width() - 2 * kDetailPanelMargin;
    // Centres panel and buttons as one block, never closer than 20 to the top. A height of 667
    // gives (667 - 460) / 2 = 103.
    const int top = std::max(20, (height() - kDetailPanelHeight - kDetailButtonHeight - 20) / 2);
    m_mainView->setGeometry(kDetailPanelMargin, top, w, kDetailPanelHeight);
    // The running offset places each row below the last. The rows end at 378, inside the panel's
    // 400, so a taller row must fit into the remaining 22.
    int y = 20;
    auto place = [&](QWidget *widget, int height, int gap) {
        widget->setGeometry(15, y, w - 30, height);
        y += height + gap;
    };
    place(m_activityNameLabel, 48, 0);
    place(m_groupNameLabel, 20, 12);
    m_userImageButton->setFrame(QRectF((w - kDetailAvatarSide) / 2.0, y, kDetailAvatarSide, kDetailAvatarSide));
    y += kDetailAvatarSide + 6;
    place(m_userNameLabel, 22, 0);
    place(m_teamNameAndIDLabel, 18, 14);
    place(m_distancLabel, 40, 0);
    place(m_signPointNameLabel, 22, 8);
    place(m_rankLabel, 26, 2);
    place(m_timeLabel, 20, 8);
    place(m_warningLabel, 36, 0);
    const int buttonTop = top + kDetailPanelHeight + 15;
    // At a card width of 375 the panel is 335 wide and each button 160; they start at 20 and 195,
    // so the right one ends at the panel's edge, 355.
    const int buttonWidth = (w - 15) / 2;
    m_saveButton->setGeometry(kDetailPanelMargin, buttonTop, buttonWidth, kDetailButtonHeight);
    m_shareButton->setGeometry(kDetailPanelMargin + buttonWidth + 15, buttonTop, buttonWidth, kDetailButtonHeight);
}

void SignPointDetailView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    removeFromFatherView();
}
