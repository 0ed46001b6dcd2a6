/*
 * Shows a card that asks for a rating and carries out the user's choice. A drawing registered at
 * static initialisation supplies the medal picture, which initViews requests by its icon id
 * together with the question and three buttons. The positions come from CommentAppLogic and are
 * applied once at the end of initViews and again on each resize. A click first looks up the popup
 * whose content is this card, hides it, and then opens the feedback form, goes on to the rating,
 * or does nothing more.
 */
#include "Feedback/Screens/Rating/CommentAppView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feedback/FeedbackRoutes.h"
#include "Feedback/Logic/Rating/CommentAppLogic.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QtMath>

#include <functional>

namespace {

// The picture's square; its medal fills the upper part only, since the card's question starts
// 20 points below the picture's middle.
constexpr int kCommentScorePoints = 64;

// Ten points, 36 degrees apart, alternate between the outer and the inner radius, which gives five
// tips. The angle starts at -90 degrees, straight up, since y grows downwards. With outer 10
// around (0, 0) the inner radius is 4.2, the first point is (0, -10) and the second about (2.47,
// -3.40).
QPainterPath commentScoreStar(const QPointF &centre, double outer)
{
    QPainterPath star;
    const double inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        // The first point opens the path; a lineTo there would draw a stray line from the path's
        // origin.
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

// A medal in the tint with three white stars, the middle one raised: the card's "rate us".
const Icons::Registrar kCommentScoreDrawing(IconId::CommentScore, [](QSize pixels, const QColor &tint, qreal dpr) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(pixels.width(), pixels.height());
    // With a side of 64 the radius is 24.32 and the centre lies at y 24.96, so the medal spans
    // from 0.64 to 49.28 and leaves the bottom of the square empty.
    const double radius = side * 0.38;
    const QPointF centre(pixels.width() / 2.0, radius + side * 0.01);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The discs are painted from the outside in: the tinted one covers 88 percent of the white
    // radius, so a white rim remains, and a thin white ring follows at 76 percent.
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(tint);
    painter.drawEllipse(centre, radius * 0.88, radius * 0.88);
    // The line grows with the picture but keeps at least one pixel: a side of 64 gives 0.96, which
    // is raised to 1.
    painter.setPen(QPen(Qt::white, std::max(1.0, side * 0.015)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.76, radius * 0.76);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The middle star is nearly twice the size of its neighbours and moved up by 0.12 of the
    // radius; the other two sit 0.22 below the centre, 0.47 to the left and right.
    painter.drawPath(commentScoreStar(centre + QPointF(0, -radius * 0.12), radius * 0.42));
    painter.drawPath(commentScoreStar(centre + QPointF(-radius * 0.47, radius * 0.22), radius * 0.22));
    painter.drawPath(commentScoreStar(centre + QPointF(radius * 0.47, radius * 0.22), radius * 0.22));
    painter.end();
    // Set after the drawing, because a painter opened on an image with a ratio works in points,
    // while the sizes above are counted in pixels. An image of 128 pixels with a ratio of 2 then
    // measures 64 points.
    image.setDevicePixelRatio(dpr);
    return image;
});

// Depth first over a screen, its children and what it presents.
platform::ViewController *commentAppScreenWithView(platform::ViewController *screen, const QWidget *view)
{
    // Ends the recursion, as the last step below may pass on a screen that presents nothing.
    if (!screen)
        return nullptr;
    // The loaded check comes first, so the search does not ask for the view of a screen that has
    // not loaded one.
    if (screen->isViewLoaded() && screen->view() == view)
        return screen;
    for (platform::ViewController *child : screen->childViewControllers())
        if (platform::ViewController *found = commentAppScreenWithView(child, view))
            return found;
    return commentAppScreenWithView(screen->presentedViewController(), view);
}

} // namespace

CommentAppView::CommentAppView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    // The frame has to be set before initViews, whose closing layout reads the width and height.
    setGeometry(frame);
    initViews();
}

QSizeF CommentAppView::logoSize()
{
    return QSizeF(kCommentScorePoints, kCommentScorePoints);
}

double CommentAppView::heightOfView()
{
    // Static, so a caller can work out the height for the frame before a card exists.
    return CommentAppLogic::heightOfView(logoSize());
}

QPushButton *CommentAppView::button1WithTitle(const QString &title)
{
    // Made without a parent; the caller must give it one, as initViews does for its three buttons.
    auto *button = new QPushButton(title);
    button->setFont(KitStyle::font(FontRole::Title));
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                                         " border-radius: 5px; }"
                                         " QPushButton:pressed { background: %3; color: white; }")
                              .arg(Palette::css(PaletteRole::SecondaryTextDark), Palette::css(PaletteRole::RuleLine),
                                   Palette::css(PaletteRole::Brand)));
    return button;
}

QPushButton *CommentAppView::button2WithTitle(const QString &title)
{
    auto *button = new QPushButton(title);
    button->setFont(KitStyle::font(FontRole::Title));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                              .arg(Palette::css(PaletteRole::Brand)));
    return button;
}

void CommentAppView::initViews()
{
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("CommentAppViewBody"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the white rounded background off the label and the buttons
    // inside the body.
    m_contentView->setStyleSheet(QStringLiteral("#CommentAppViewBody { background: white; border-radius: 6px; }"));

    // A child of the card and not of the body, so the body's edges do not clip the part that
    // stands above it.
    m_logoView = new platform::ImageView(Icons::image(IconId::CommentScore, kCommentScorePoints), this);
    m_logoView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);

    m_titleLabel = new QLabel(KRLocalizedString(QStringLiteral("英雄,维克萨途岚宝您可用的满意？")), m_contentView);
    m_titleLabel->setFont(KitStyle::font(FontRole::Headline));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));

    m_feedbackButton = button1WithTitle(KRLocalizedString(QStringLiteral("我要提意见")));
    m_seeLaterButton = button1WithTitle(KRLocalizedString(QStringLiteral("我再看看")));
    m_goodButton = button2WithTitle(KRLocalizedString(QStringLiteral("不错,给开发者鼓励")));
    // The factory methods return buttons without a parent; from here on the body owns them.
    for (QPushButton *button : {m_feedbackButton, m_seeLaterButton, m_goodButton})
        button->setParent(m_contentView);
    connect(m_feedbackButton, &QPushButton::clicked, this, &CommentAppView::feedbackButtonClick);
    connect(m_seeLaterButton, &QPushButton::clicked, this, &CommentAppView::seeLaterButtonClick);
    connect(m_goodButton, &QPushButton::clicked, this, &CommentAppView::goodButtonClick);
    m_logoView->raise(); // over the body's top half
    layoutSubviews();
}

void CommentAppView::layoutSubviews()
{
    // The logic needs just the width and the picture's size; the card's height matters for the
    // body alone.
    const CommentAppLogic::Layout layout = CommentAppLogic::layout(width(), logoSize());
    m_logoView->setGeometry(layout.logo.toRect());
    // The body keeps its computed top and is stretched to the card's lower edge: with a card
    // height of 300 and a top of 32 it becomes 268 high.
    m_contentView->setGeometry(QRectF(layout.body.topLeft(), QSizeF(width(), height() - layout.body.top())).toRect());
    // From here the rectangles count from the body's corner and not from the card's, since the
    // label and the buttons are children of the body.
    m_titleLabel->setGeometry(layout.title.toRect());
    m_feedbackButton->setGeometry(layout.feedback.toRect());
    m_seeLaterButton->setGeometry(layout.seeLater.toRect());
    m_goodButton->setGeometry(layout.good.toRect());
}

void CommentAppView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// Climbs to the nearest popup and stops there. If that popup holds something else as its content,
// with the card somewhere deeper, the answer is null and the buttons do nothing.
QXPopupView *CommentAppView::popup() const
{
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *popup = qobject_cast<QXPopupView *>(up))
            return popup->contentView() == this ? popup : nullptr;
    return nullptr;
}

platform::ViewController *CommentAppView::screenOfView(QWidget *widget)
{
    platform::Window *window = widget ? platform::Window::of(widget) : nullptr;
    if (!window)
        return nullptr;
    // Starts with the widget itself and searches the window's whole tree of screens for each step
    // up, so the innermost screen around the widget wins.
    for (const QWidget *view = widget; view; view = view->parentWidget())
        if (platform::ViewController *screen = commentAppScreenWithView(window->rootViewController(), view))
            return screen;
    return nullptr;
}

void CommentAppView::feedbackButtonClick()
{
    QXPopupView *shown = popup();
    if (!shown)
        return;
    // The screen the popup covers, found before the popup leaves it.
    QPointer<platform::ViewController> screen = screenOfView(shown->parentWidget());
    shown->hideWithAnimated(true);
    // The login check runs first, so a user who is not logged in is asked even if no screen was
    // found. The QPointer turns null if the screen is destroyed in the meantime.
    if (!checkLogin() || !screen)
        return;
    // A tab bar screen stands for the tab now selected; with none selected there is nowhere to
    // open the form, hence the check below.
    platform::ViewController *from = screen;
    if (auto *tabs = dynamic_cast<platform::TabBarController *>(from))
        from = tabs->selectedViewController();
    // The route pushes onto a stack itself, else onto the screen's stack.
    if (from)
        FeedbackRoutes::shared().openFeedbackForm(from);
}

void CommentAppView::seeLaterButtonClick()
{
    if (QXPopupView *shown = popup())
        shown->hideWithAnimated(true);
}

void CommentAppView::goodButtonClick()
{
    QXPopupView *shown = popup();
    if (!shown)
        return;
    // The card is told to hide before the rating starts, so it does not stay up behind whatever
    // that opens.
    shown->hideWithAnimated(true);
    CommentAppManager::gotoCommentForApp();
}

bool CommentAppView::checkLogin()
{
    return LoginManager::checkLoggedInOrAsk();
}
