/*
 * Draws a translucent plate with one line of advice above two equal buttons. The constructor
 * builds the parts and then calls layOut, and each resize calls it again, so positions depend on
 * nothing but the current width. The view decides nothing itself: button clicks are passed on as
 * the outTapped and joinTapped signals for the owner to act on.
 */
#include "Messaging/Screens/Chat/Consult/TourismWarningView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Screens/MessagingStyle.h"
#include "Platform/Foundation/Localization.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTipsTop = 5;
constexpr int kTipsHeight = 21;
constexpr int kButtonGap = 5;
constexpr int kButtonHeight = 30;
// Must stay equal to kSideInset: layOut takes three side insets off the width, two for the edges
// and one for this gap.
constexpr int kButtonSpacing = 10;
constexpr int kTipsFontSize = KitStyle::fontSize(FontRole::Footnote);
constexpr int kButtonFontSize = KitStyle::fontSize(FontRole::Caption);
constexpr int kButtonRadius = 3;

QPushButton *makeButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFont(TextSizing::systemFontOfSize(kButtonFontSize));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: %2px; }")
                              .arg(Palette::css(MessagingStyle::consultingButton()))
                              .arg(kButtonRadius));
    return button;
}
} // namespace

TourismWarningView::TourismWarningView(QWidget *parent) : QWidget(parent)
{
    // A child widget does not paint its Window colour by itself; without this the ground set below
    // would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    QColor ground(Qt::white);
    ground.setAlphaF(kAlpha);
    palette.setColor(QPalette::Window, ground);
    setPalette(palette);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    QColor shadowColor(Qt::gray);
    shadowColor.setAlphaF(kAlpha);
    shadow->setColor(shadowColor);
    // With no offset the shadow spreads evenly round all four edges.
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(6);
    setGraphicsEffect(shadow);

    m_tips = new QLabel(KRLocalizedString(QStringLiteral("您还没有加入队伍，只能聊天，不能查看队员位置哦~~")), this);
    m_tips->setFont(TextSizing::systemFontOfSize(kTipsFontSize));
    m_tips->setAlignment(Qt::AlignCenter);
    QPalette tips = m_tips->palette();
    tips.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextGrey));
    m_tips->setPalette(tips);

    m_out = makeButton(KRLocalizedString(QStringLiteral("退出聊天")), this);
    m_join = makeButton(KRLocalizedString(QStringLiteral("加入队伍")), this);
    connect(m_out, &QPushButton::clicked, this, &TourismWarningView::outTapped);
    connect(m_join, &QPushButton::clicked, this, &TourismWarningView::joinTapped);
    layOut();
}

void TourismWarningView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TourismWarningView::layOut()
{
    m_tips->setGeometry(kSideInset, kTipsTop, width() - 2 * kSideInset, kTipsHeight);
    // QRect::bottom() is the last row inside, hence the + 1. The label covers 5 to 25, so the
    // buttons start at 31 and end at 61, 5 short of kHeight.
    const int buttonTop = m_tips->geometry().bottom() + 1 + kButtonGap;
    // At a width of 320 each button gets (320 - 30) / 2 = 145: the first spans 10 to 155, the
    // second 165 to 310. An odd width leaves its spare pixel at the right.
    const int buttonWidth = (width() - 3 * kSideInset) / 2;
    m_out->setGeometry(kSideInset, buttonTop, buttonWidth, kButtonHeight);
    m_join->setGeometry(kSideInset + buttonWidth + kButtonSpacing, buttonTop, buttonWidth, kButtonHeight);
}
