/*
 * Builds a bar of three equal buttons and turns a click on one into a delegate call carrying its
 * index. The constructor creates the buttons and the two separators, while a red dot is created
 * only when it is first shown and is hidden or shown after that. Changing a dot asks for a layout
 * through setNeedsLayout, which posts an event that event() answers with layoutSubviews; a resize
 * lays out at once. layoutSubviews works out each frame anew from the current width and height, so
 * it can be run at any time after construction.
 */
#include "Feed/Screens/Discover/NewDiscoverMenuView.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace {

constexpr int kNewDiscoverMenuIcon = 16;

// A view that fills a fractional frame of its parent: the separators are thinner than a
// point, and the dots are round.
class NewDiscoverMenuShape : public QWidget
{
public:
    // The colour is kept as a role and looked up at each paint, so a repaint picks up the
    // palette's current value.
    NewDiscoverMenuShape(PaletteRole color, bool round, QWidget *parent)
        : QWidget(parent), m_color(color), m_round(round)
    {
        // A dot is raised above its siblings; without this it would swallow taps that land on it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setFrame(const QRectF &frame)
    {
        m_frame = frame;
        setGeometry(frame.toAlignedRect());
        // The rounded geometry may stay the same while the exact frame moved by a fraction, and Qt
        // then repaints nothing by itself.
        update();
    }
    QRectF frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Moves the exact frame into the widget's own coordinates: x 100.2 in a widget placed at
        // 100 is painted from 0.2.
        const QRectF shape = m_frame.translated(-QPointF(geometry().topLeft()));
        if (m_round) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::color(m_color));
            p.drawEllipse(shape);
        } else {
            p.fillRect(shape, Palette::color(m_color));
        }
    }

private:
    PaletteRole m_color;
    bool m_round;
    QRectF m_frame;
};

IconId newDiscoverMenuIcon(const QString &imageName)
{
    return Icons::idForName(imageName);
}

} // namespace

NewDiscoverMenuView::NewDiscoverMenuView(QWidget *parent) : QWidget(parent)
{
    initViews();
}

NewDiscoverMenuView::~NewDiscoverMenuView() = default;

void NewDiscoverMenuView::initViews()
{
    m_dynamicButton = buttonWithImageName(QStringLiteral("icon-dynamic-small"), QStringLiteral(" 动态"));
    connect(m_dynamicButton, &QAbstractButton::clicked, this, [this] { select(0); });
    m_communityButton = buttonWithImageName(QStringLiteral("icon_community_mini"), QStringLiteral(" 社区"));
    connect(m_communityButton, &QAbstractButton::clicked, this, [this] { select(1); });
    m_nearByButton = buttonWithImageName(QStringLiteral("discover-nearby"), QStringLiteral(" 周边轨迹"));
    connect(m_nearByButton, &QAbstractButton::clicked, this, [this] { select(2); });
    m_line1View = new NewDiscoverMenuShape(PaletteRole::FieldLineSoft, false, this);
    m_line2View = new NewDiscoverMenuShape(PaletteRole::FieldLineSoft, false, this);
    // Has to come last: the layout uses the three buttons and both lines without null checks. Only
    // the dots may still be missing.
    layoutSubviews();
}

TouchButton *NewDiscoverMenuView::buttonWithImageName(const QString &imageName, const QString &title)
{
    auto *button = new TouchButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setImage(Icons::image(newDiscoverMenuIcon(imageName), kNewDiscoverMenuIcon), KRButton::Normal);
    button->setTitleFont(KitStyle::font(FontRole::Text));
    button->setTitle(KRLocalizedString(title), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::Text), KRButton::Normal);
    // Sized after the image, font and title are set, because layoutSubviews centres the button by
    // the size it has from here.
    button->sizeToFit();
    return button;
}

void NewDiscoverMenuView::select(quint64 index)
{
    if (m_delegate)
        m_delegate->didSelectedAtIndex(this, index);
}

void NewDiscoverMenuView::setShowDynamicRedPoint(bool show)
{
    m_showDynamicRedPoint = show;
    showRedPoint(m_dynamicRedPoint, show);
}

void NewDiscoverMenuView::setShowArticleRedPoint(bool show)
{
    m_showArticleRedPoint = show;
    showRedPoint(m_articleRedPoint, show);
}

// The pointer is taken by reference so that a dot created here lands in the caller's member.
// Hiding a dot that was never shown creates nothing.
void NewDiscoverMenuView::showRedPoint(QWidget *&point, bool show)
{
    if (show) {
        if (!point)
            point = new NewDiscoverMenuShape(PaletteRole::Badge, true, this);
        point->show();
        point->raise();
    } else if (point) {
        point->hide();
    }
    // A new dot has no frame of its own until the next layout places it beside its button.
    setNeedsLayout();
}

// Several calls before the event arrives share one layout, for instance when both dots change in a
// row.
void NewDiscoverMenuView::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool NewDiscoverMenuView::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && m_layoutPending) {
        // Cleared before the layout runs, so that a request made during it posts a new event and
        // is not lost.
        m_layoutPending = false;
        layoutSubviews();
        return true;
    }
    return QWidget::event(event);
}

void NewDiscoverMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void NewDiscoverMenuView::layoutSubviews()
{
    const double W = width();
    const double H = height();
    // One value serves the buttons and the lines, which keeps each line on the border of two
    // cells. A width of 375 gives cells of 125 and lines at 125 and 250.
    const double C = double(float(W / 3));
    TouchButton *buttons[] = {m_dynamicButton, m_communityButton, m_nearByButton};
    for (int i = 0; i < 3; ++i) {
        TouchButton *button = buttons[i];
        const QSizeF size = button->size();
        const double margin = (H - size.height()) / 2;
        // Centres the button in its cell: with cells of 125, the second button at a width of 80
        // starts at 125 + 22.5 = 147.5.
        button->setFrame(QRectF(i * C + (C - size.width()) / 2, margin, size.width(), size.height()));
        // The whole height of the bar reacts.
        button->setTouchInset({margin, 0, margin, 0});
    }
    const auto placeDot = [](QWidget *dot, const QWidget *beside) {
        if (dot)
            static_cast<NewDiscoverMenuShape *>(dot)->setFrame(
                QRectF(beside->geometry().right() + 1 + 2, beside->y(), kRedPointSide, kRedPointSide));
    };
    // The dots follow the buttons because they read the geometry the loop has just set.
    placeDot(m_dynamicRedPoint, m_dynamicButton);
    placeDot(m_articleRedPoint, m_communityButton);
    const double lineY = (H - kLineHeight) / 2;
    static_cast<NewDiscoverMenuShape *>(m_line1View)->setFrame(QRectF(C, lineY, kLineWidth, kLineHeight));
    static_cast<NewDiscoverMenuShape *>(m_line2View)->setFrame(QRectF(2 * C, lineY, kLineWidth, kLineHeight));
}
