#include "Teams/Screens/Positions/MemberPopupView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Cells/CellStyle.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Screens/Positions/TeamPositionsStyle.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kToggleWidth = 105;
constexpr int kToggleHeight = 35;
constexpr double kFadeSeconds = 0.1;

// A toggle with a solid rounded plate whose colour follows the selected state.
class PlateToggleButton : public KRButton
{
public:
    using KRButton::KRButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath plate;
            plate.addRoundedRect(QRectF(rect()), 5, 5);
            p.fillPath(plate, isSelected() ? TeamPositionsStyle::toggleOn() : TeamPositionsStyle::toggleOff());
        }
        KRButton::paintEvent(event);
    }
    void stateDidChange() override { update(); }
};

QRect mainScreenBounds()
{
    if (const platform::Window *window = platform::Window::keyWindow())
        return window->rect();
    return QRect(QPoint(0, 0), platform::kDefaultWindowSize);
}

} // namespace

MemberPopupView::MemberPopupView(QWidget *parent) : QWidget(parent)
{
    setGeometry(mainScreenBounds());
    buildViews();
    hide();
}

MemberPopupView::~MemberPopupView()
{
    stopHeartBeat();
}

void MemberPopupView::setUserPosInfo(const KorvaIMUserPosInfo &position)
{
    m_userPosInfo = position;
}

void MemberPopupView::setMemberInfo(const std::shared_ptr<KorvaIMMemberInfo> &member)
{
    m_memberInfo = member;
}

void MemberPopupView::setCurrentTailUserId(qint64 uid)
{
    m_currentTailUserId = uid;
}

void MemberPopupView::buildViews()
{
    m_memberView = new QWidget(this);
    m_memberView->setObjectName(QStringLiteral("memberView"));

    m_headBtn = new KorvaIMProfileButton(QRectF(0, 0, kAvatarSide, kAvatarSide), this);
    connect(m_headBtn, &QAbstractButton::clicked, this, [this] { headBtnClick(); });

    // Coloured as a row's labels are, in every text role of the palette.
    auto cardLabel = [this](const QRect &frame, const QFont &font, const QColor &colour) {
        QLabel *label = KitText::makeLabel(m_memberView, frame, {.font = font, .alignment = Qt::AlignCenter,
                                                                 .format = Qt::PlainText, .passesTouches = true});
        CellStyle::setTextColor(label, colour);
        return label;
    };
    const QFont small = KitStyle::font(FontRole::Detail);
    m_nameLb = cardLabel(QRect(0, 40, kCardWidth, 20), KitStyle::font(FontRole::Text),
                         TeamPositionsStyle::name());
    m_coordinateLb = cardLabel(QRect(0, 65, kCardWidth, 20), small, TeamPositionsStyle::caption());
    m_locatingTypeLb = cardLabel(QRect(0, 85, kCardWidth, 20), small, TeamPositionsStyle::caption());

    const int y0 = 85 + 20 + 10;
    auto line = [this](const QRect &frame) {
        auto *view = new QWidget(m_memberView);
        view->setGeometry(frame);
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, TeamPositionsStyle::gridLine());
        view->setPalette(palette);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    // Half-point lines drawn one pixel wide: the widgets have whole-pixel frames.
    line(QRect(0, y0, kCardWidth, 1));
    line(QRect(0, y0 + 50, kCardWidth, 1));
    line(QRect(0, y0 + 100, kCardWidth, 1));
    line(QRect(125, y0, 1, 100));

    const QFont captionFont = KitStyle::font(FontRole::Footnote);
    const QFont valueFont = KitStyle::font(QStringLiteral("AvenirNextCondensed-DemiBold"), FontRole::Headline, QFont::Bold);
    auto cell = [&](const QRect &frame, const char *caption) {
        QLabel *value = cardLabel(frame, valueFont, TeamPositionsStyle::value());
        QLabel *title = cardLabel(QRect(frame.x(), frame.bottom() + 1, frame.width(), 15), captionFont,
                                  TeamPositionsStyle::caption());
        title->setText(KRLocalizedString(QString::fromUtf8(caption)));
        return value;
    };
    m_speedLb = cell(QRect(0, y0 + 5, 125, 25), "速度");
    m_altitudeLb = cell(QRect(125, y0 + 5, 125, 25), "海拔");
    m_distanceLb = cell(QRect(0, y0 + 55, 125, 25), "距离");
    m_updateTimeLb = cell(QRect(125, y0 + 55, 125, 25), "更新时间");

    auto makeToggle = [&](const QRect &frame, const char *normal, const char *selected) {
        auto *button = new PlateToggleButton(m_memberView);
        button->setGeometry(frame);
        button->setTitle(KRLocalizedString(QString::fromUtf8(normal)), KRButton::Normal);
        button->setTitle(KRLocalizedString(QString::fromUtf8(selected)), KRButton::Selected);
        button->setTitle(KRLocalizedString(QString::fromUtf8(selected)), KRButton::Selected | KRButton::Highlighted);
        button->setTitleColor(TeamPositionsStyle::toggleTitle(), KRButton::Normal);
        button->setTitleColor(TeamPositionsStyle::toggleTitle(), KRButton::Selected);
        button->setTitleFont(KitStyle::font(FontRole::Detail));
        return button;
    };
    m_mapLockBtn = makeToggle(QRect(10, y0 + 115, kToggleWidth, kToggleHeight), "地图锁定", "地图解锁");
    m_tailShowBtn = makeToggle(QRect(10 + kToggleWidth + 20, y0 + 115, kToggleWidth, kToggleHeight), "显示尾迹", "隐藏尾迹");
    connect(m_mapLockBtn, &QAbstractButton::clicked, this, [this] { toggle(m_mapLockBtn, true); });
    connect(m_tailShowBtn, &QAbstractButton::clicked, this, [this] { toggle(m_tailShowBtn, false); });

    layoutViews();
}

void MemberPopupView::layoutViews()
{
    const int w = width();
    const int h = height();
    m_memberView->setGeometry((w - kCardWidth) / 2, (h - kCardHeight) / 2, kCardWidth, kCardHeight);
    // The avatar sits on the middle of the card's top edge, above the card.
    m_headBtn->setGeometry(w / 2 - kAvatarSide / 2, (h - kCardHeight) / 2 - kAvatarSide / 2, kAvatarSide, kAvatarSide);
    m_headBtn->raise();
}

void MemberPopupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
    reloadData();
}

void MemberPopupView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), TeamPositionsStyle::popupDimming());
    QPainterPath card;
    card.addRoundedRect(QRectF(m_memberView->geometry()), 5, 5);
    p.fillPath(card, TeamPositionsStyle::card());
}

QString MemberPopupView::locatingTypeText(const KorvaIMUserPosInfo &position)
{
    return KRLocalizedString(position.locatingType == 0 ? QStringLiteral("通过GPS定位") : QStringLiteral("通过基站或wifi定位"));
}

QString MemberPopupView::altitudeText(double metres)
{
    return QString::asprintf("%.0fm", metres);
}

QString MemberPopupView::distanceText(const KorvaIMUserPosInfo &position)
{
    double metres = 0;
    if (KRUserLocation *user = KRLocationService::sharedService().userLocation(); user && user->location())
        metres = user->location()->distanceFromLocation(position.location());
    return StringUtility::formatedStringFromDistance(float(metres));
}

QString MemberPopupView::updateTimeText(const KorvaIMUserPosInfo &position)
{
    return DateUtility::timeStringFromNowIsShowDetail(position.timeStamp, true);
}

void MemberPopupView::reloadData()
{
    if (m_memberInfo) {
        m_headBtn->setProfileInfo(m_memberInfo);
        m_headBtn->setGender(m_memberInfo->gender());
        m_nameLb->setText(m_memberInfo->memberCard.isEmpty() ? m_memberInfo->nickName : m_memberInfo->memberCard);
        m_mapLockBtn->setSelected(m_memberInfo->mapLock.value_or(0) != 0);
    } else {
        m_nameLb->clear();
        m_mapLockBtn->setSelected(false);
    }
    const auto &c = m_userPosInfo.coordinate;
    m_coordinateLb->setText(StringMap::formatedStringFromCoordinate(
                                c.latitude, c.longitude, int(SettingManager::defaultManager().jingweduFormat()))
                                .value_or(QString()));
    m_locatingTypeLb->setText(locatingTypeText(m_userPosInfo));
    m_speedLb->setText(StringUtility::formatedStringFromSpeed(m_userPosInfo.speed));
    m_altitudeLb->setText(altitudeText(m_userPosInfo.altitude));
    m_distanceLb->setText(distanceText(m_userPosInfo));
    m_updateTimeLb->setText(updateTimeText(m_userPosInfo));
    m_tailShowBtn->setSelected(m_currentTailUserId != 0 && m_currentTailUserId == m_userPosInfo.userID);
}

void MemberPopupView::showInView(QWidget *view)
{
    if (!view)
        return;
    if (parentWidget() != view)
        setParent(view);
    setGeometry(mainScreenBounds());
    layoutViews();
    reloadData();
    show();
    raise();
    platform::Animation::stop(platform::opacityEffect(this), "opacity");
    platform::opacityEffect(this)->setOpacity(0);
    platform::Animation::animate(platform::opacityEffect(this), "opacity", 1.0, kFadeSeconds);
    if (!m_heartBeatToken) {
        m_heartBeatToken = platform::NotificationCenter::defaultCenter().addObserver(
            this, kHeartBeatNote, nullptr, [this](const platform::Notification &) { heartBeat(); });
    }
}

void MemberPopupView::memberPopupViewDisappear()
{
    stopHeartBeat();
    QPointer<MemberPopupView> self(this);
    platform::Animation::animate(platform::opacityEffect(this), "opacity", 0.0, kFadeSeconds, platform::Animation::Curve::EaseInOut,
                                 [self](bool finished) {
                                     // A showing in between stopped the fade; it stays then.
                                     if (!self || !finished || self->isShown())
                                         return;
                                     self->hide();
                                     self->setParent(nullptr);
                                 });
}

void MemberPopupView::heartBeat()
{
    m_updateTimeLb->setText(updateTimeText(m_userPosInfo));
}

void MemberPopupView::stopHeartBeat()
{
    if (m_heartBeatToken) {
        platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
        m_heartBeatToken = 0;
    }
}

void MemberPopupView::headBtnClick()
{
    memberPopupViewDisappear();
    if (m_delegate)
        m_delegate->memberPopupViewDidClickUserHead(this);
}

void MemberPopupView::toggle(KRButton *button, bool isLock)
{
    memberPopupViewDisappear();
    button->setSelected(!button->isSelected());
    if (!m_delegate)
        return;
    if (isLock)
        m_delegate->memberPopupViewIsLockMember(this, button->isSelected());
    else
        m_delegate->memberPopupViewIsShowMemberTail(this, button->isSelected());
}

void MemberPopupView::mousePressEvent(QMouseEvent *event)
{
    m_pressedOutside = true;
    event->accept();
}

void MemberPopupView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A press that began on a button ended there; anywhere else closes without a report.
    if (m_pressedOutside && rect().contains(event->position().toPoint()))
        memberPopupViewDisappear();
    m_pressedOutside = false;
}
