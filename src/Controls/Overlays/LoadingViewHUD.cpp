/*
 * Provides three covers for a screen: a loading indicator, an empty-data picture with a title, and
 * an error message with a reload button. The first two are looked up among the direct children of
 * the covered view, so showing again reuses the one that is there, and hiding deletes it. Over a
 * list they differ: the loading cover is fixed to the list, while the empty-data view lies in its
 * content and scrolls along. The error view is made by the caller and removes itself after its
 * button is clicked. All three place their parts by hand in layoutContent, which runs again on
 * resize and whenever a text or picture changes.
 */
#include "Controls/Overlays/LoadingViewHUD.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

namespace {

QRectF bounds(const QWidget *view)
{
    return QRectF(0, 0, view->width(), view->height());
}

// Fades a view out and removes it; at once when not animated.
void removeFaded(QWidget *view, bool animated)
{
    // The parent may delete the view before the fade ends; the completion then finds null and
    // stops.
    QPointer<QWidget> weak(view);
    auto remove = [weak](bool) {
        if (!weak)
            return;
        weak->hide();
        weak->setParent(nullptr);
        weak->deleteLater();
    };
    if (!animated || !platform::Animation::isEnabled()) {
        remove(true);
        return;
    }
    // The view takes ownership of the effect, so it goes when the view does or when another
    // effect, or none, is set.
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(1);
    view->setGraphicsEffect(effect);
    platform::Animation::animate(effect, "opacity", 0.0, LoadingViewHUD::kFadeDuration,
                                 platform::Animation::Curve::EaseIn, remove);
}

// Looks at direct children alone, so the cover of a nested view is not taken for this view's own.
// Gives null when there is none.
template <class T>
T *firstDirectChild(const QWidget *view)
{
    for (QObject *child : view->children())
        if (auto *found = qobject_cast<T *>(child))
            return found;
    return nullptr;
}

// rect in the list's content when view is a list.
void placeInView(QWidget *overlay, QWidget *view, const QRectF &rect)
{
    if (auto *scroll = qobject_cast<platform::ScrollView *>(view))
        scroll->addSubviewInContent(overlay, rect);
    else {
        overlay->setParent(view);
        overlay->setGeometry(rect.toRect());
    }
    // A widget is hidden by a change of parent, so it has to be shown after being placed.
    overlay->show();
    overlay->raise();
}

// rect in the view's own coordinates: over a list the overlay lies on the list, not on its
// rows, so it stays put and a drag on it neither scrolls nor pulls the list.
void placeOverView(QWidget *overlay, QWidget *view, const QRectF &rect)
{
    if (auto *scroll = qobject_cast<platform::ScrollView *>(view)) {
        // The list does the placing itself; the plain-widget steps below are for other views.
        scroll->addOverlay(overlay, rect);
        return;
    }
    if (overlay->parentWidget() != view)
        overlay->setParent(view);
    overlay->setGeometry(rect.toRect());
    overlay->show();
    overlay->raise();
}

} // namespace

LoadingViewHUD::LoadingViewHUD(QWidget *parent) : QWidget(parent)
{
    m_indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, this);
    m_indicator->resize(m_indicator->sizeHint());
    m_label = new QLabel(this);
    m_label->setFont(KitStyle::font(FontRole::Title));
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::HudPlate)));
    setTitle(KRLocalizedString(QStringLiteral("正在加载...")));
    platform::TouchDispatcher::setCoversParent(this, true);
}

// What it covers gets no touch: they all end here.
void LoadingViewHUD::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler ignores the event, which would pass it on to the covered parent. The
    // three handlers below accept for the same reason.
    event->accept();
}

void LoadingViewHUD::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void LoadingViewHUD::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void LoadingViewHUD::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void LoadingViewHUD::setTitle(const QString &title)
{
    m_title = title;
    m_label->setText(title);
    const QSizeF size = TextSizing::boundingSize(title, m_label->font(), {});
    // Rounded up, since a label a fraction too narrow would cut off the last character. No layout
    // manages the label, so its size is set here.
    m_label->resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    layoutContent();
}

void LoadingViewHUD::layoutContent()
{
    const double iw = m_indicator->width(), ih = m_indicator->height();
    const double lw = m_label->width(), lh = m_label->height();
    // Centres indicator, gap of 10 and label as one row. At width 375 with parts 20 and 100 wide,
    // the row is 130 and starts at 122.5, rounded to 123; the label starts at 152.5, rounded to
    // 153.
    const double x = (width() - (iw + 10 + lw)) / 2;
    // Half the offset is added, so an offset of 40 moves the row down by 20. Both parts get the
    // same top, found from the taller one.
    const double y = m_offsetY / 2 + (height() - qMax(ih, lh)) / 2;
    m_indicator->move(int(std::lround(x)), int(std::lround(y)));
    m_label->move(int(std::lround(x + iw + 10)), int(std::lround(y)));
}

void LoadingViewHUD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

LoadingViewHUD *LoadingViewHUD::hudInView(const QWidget *view)
{
    return firstDirectChild<LoadingViewHUD>(view);
}

LoadingViewHUD *LoadingViewHUD::showInView(QWidget *view, double offsetY)
{
    LoadingViewHUD *hud = hudInView(view);
    if (!hud)
        hud = new LoadingViewHUD;
    QRectF rect = bounds(view);
    if (auto *scroll = qobject_cast<platform::ScrollView *>(view)) {
        // The shown part of the list below its top inset (the top of its content while it
        // rests at the top), wherever it is scrolled to.
        const double inset = scroll->contentInset().top();
        // With a top inset of 64 in a list 600 high, the cover starts at 64 and is 536 high.
        rect = QRectF(0, inset, view->width(), view->height() - inset);
    }
    // Stored before placing, because layoutContent reads it.
    hud->m_offsetY = offsetY;
    // A reused view may still carry the opacity effect of a fade, which would leave it partly or
    // wholly see-through.
    hud->setGraphicsEffect(nullptr);
    hud->showInView(view, rect);
    return hud;
}

void LoadingViewHUD::showInView(QWidget *view, const QRectF &rect)
{
    placeOverView(this, view, rect);
    // Called even though a resize does it too: when a reused cover keeps its size no resize event
    // comes, yet the offset may have changed.
    layoutContent();
    m_indicator->startAnimating();
}

void LoadingViewHUD::hideInView(QWidget *view, bool animated)
{
    // Hiding a view that has no cover does nothing.
    if (LoadingViewHUD *hud = hudInView(view))
        removeFaded(hud, animated);
}

EmptyDataSetView::EmptyDataSetView(QWidget *parent) : QWidget(parent)
{
    // Without a button there is nothing to touch here, so drags go through to the list behind.
    // showActionButton turns this off.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView = new platform::ImageView(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFont(KitStyle::font(FontRole::Title));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setStyleSheet(QStringLiteral("color: gray; background: transparent;"));
}

QImage EmptyDataSetView::image() const
{
    return m_imageView->image();
}

void EmptyDataSetView::setImage(const QImage &image)
{
    m_imageView->setImage(image);
    // The picture's size decides where the title goes, so both are placed again.
    layoutContent();
}

QString EmptyDataSetView::title() const
{
    return m_titleLabel->text();
}

void EmptyDataSetView::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    layoutContent();
}

EmptyDataSetView *EmptyDataSetView::setViewInView(const QWidget *view)
{
    return firstDirectChild<EmptyDataSetView>(view);
}

EmptyDataSetView *EmptyDataSetView::showInView(QWidget *view, const QImage &image, const QString &title,
                                               double offsetY)
{
    EmptyDataSetView *empty = setViewInView(view);
    if (!empty)
        empty = new EmptyDataSetView;
    // Picture and title are replaced on a reused view as well; an action button added earlier
    // stays.
    empty->setImage(image);
    empty->setTitle(title);
    QRectF rect = bounds(view);
    if (auto *scroll = qobject_cast<platform::ScrollView *>(view)) {
        // At the top of the content: it goes along when the empty list is pulled.
        rect.moveTop(0);
        // The height leaves out the inset and the offset: 600 with an inset of 64 and an offset of
        // 100 gives 436. The contents are centred in this height, so a larger offset moves them up
        // by half of it.
        rect.setHeight(view->height() - (scroll->contentInset().top() + offsetY));
    }
    empty->setGraphicsEffect(nullptr);
    empty->showInView(view, rect);
    return empty;
}

void EmptyDataSetView::showInView(QWidget *view, const QRectF &rect)
{
    placeInView(this, view, rect);
    layoutContent();
}

void EmptyDataSetView::hideInView(QWidget *view, bool animated)
{
    if (EmptyDataSetView *empty = setViewInView(view))
        removeFaded(empty, animated);
}

void EmptyDataSetView::layoutContent()
{
    // The title wraps at the screen's width less 80, such as 295 on a screen 375 wide, whatever
    // the width of this view.
    const QSizeF labelSize =
        TextSizing::boundingSize(m_titleLabel->text(), m_titleLabel->font(), {qreal(platform::screenSize().width()) - 80, 0});
    const QSize imageSize = m_imageView->image().size();
    const double lw = std::ceil(labelSize.width()), lh = std::ceil(labelSize.height());
    const double ix = (width() - imageSize.width()) / 2.0;
    // Picture, gap of 10 and title are centred as one block. At height 400 with a picture of 100
    // and a title of 20, the picture starts at 135 and the title at 245.
    const double iy = (height() - (imageSize.height() + lh + 10)) / 2;
    m_imageView->setGeometry(QRectF(ix, iy, imageSize.width(), imageSize.height()).toRect());
    m_titleLabel->setGeometry(QRectF((width() - lw) / 2, iy + imageSize.height() + 10, lw, lh).toRect());
    // The button hangs 12 below the title and is not counted in the centring. QRect's bottom is
    // the last row inside it, hence the 1: a title from 245, 20 high, has its bottom at 264 and
    // puts the button at 277.
    if (m_actionButton)
        m_actionButton->setGeometry((width() - 120) / 2, m_titleLabel->geometry().bottom() + 1 + 12, 120, 32);
}

QPushButton *EmptyDataSetView::showActionButton(const QString &objectName, const QString &title, std::function<void()> tapped)
{
    // Kept in a member that the click handler reads, so a later call swaps the action without
    // adding a second connection.
    m_action = std::move(tapped);
    if (!m_actionButton) {
        // The attribute also keeps mouse events from child widgets, so the button would get no
        // clicks while it is set.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // A font, not a style sheet, so the title is measured in the size it is drawn in.
        m_titleLabel->setFont(KitStyle::font(FontRole::Body));
        m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextMid)));
        m_actionButton = new QPushButton(this);
        m_actionButton->setFlat(true);
        m_actionButton->setFont(KitStyle::font(FontRole::Title));
        m_actionButton->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(Palette::css(PaletteRole::Brand)));
        connect(m_actionButton, &QPushButton::clicked, this, [this] {
            if (m_action)
                m_action();
        });
    }
    m_actionButton->setObjectName(objectName);
    m_actionButton->setText(title);
    // Text and title font may both be new, so the parts are placed before the button appears.
    layoutContent();
    m_actionButton->show();
    return m_actionButton;
}

void EmptyDataSetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

QXErrorInfoView::QXErrorInfoView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    // A null frame leaves the default geometry; showInView sets the real one later in either case.
    if (!frame.isNull())
        setGeometry(frame);
    // Created before the label and the button, so that as the lowest sibling it is painted beneath
    // them.
    m_background = new QWidget(this);
    m_background->setAutoFillBackground(true);
    platform::setBackgroundColor(m_background, Palette::color(PaletteRole::DimmingLight));
    m_messageLabel = new QLabel(this);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setFont(KitStyle::font(FontRole::Headline));
    m_messageLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_reloadButton = new QPushButton(this);
    m_reloadButton->setFont(KitStyle::font(FontRole::Heading));
    m_reloadButton->setFlat(true);
    m_reloadButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_reloadButton, &QPushButton::clicked, this, &QXErrorInfoView::reloadButtonClick);
    layoutContent();
}

void QXErrorInfoView::setErrMessage(const QString &message)
{
    m_errMessage = message;
    m_messageLabel->setText(message);
    layoutContent();
}

void QXErrorInfoView::setReloadTitle(const QString &title)
{
    m_reloadTitle = title;
    m_reloadButton->setText(title);
    layoutContent();
}

void QXErrorInfoView::layoutContent()
{
    m_background->setGeometry(rect());
    const double w = width() - 40;
    // The width is kept at 1 or more for measuring: a view 30 wide would otherwise ask for a width
    // of -10.
    const double lh = std::ceil(TextSizing::boundingSize(m_errMessage, m_messageLabel->font(), {qMax(w, 1.0), 0}).height());
    // Message, gap of 20 and button of 32 are centred together. At height 400 with a message 40
    // high, the message starts at 154 and the button at 214.
    const double y = (height() - (lh + 20 + 32)) / 2;
    m_messageLabel->setGeometry(QRectF(20, y, w, lh).toRect());
    m_reloadButton->setGeometry(QRectF(20, y + lh + 20, w, 32).toRect());
}

void QXErrorInfoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void QXErrorInfoView::showInView(QWidget *view, std::function<void(int)> actionBlock)
{
    setParent(view);
    // A change of size brings a resize event, which places the parts anew.
    setGeometry(view->rect());
    m_actionBlock = std::move(actionBlock);
    show();
    raise();
}

void QXErrorInfoView::showWithBlock(std::function<void(int)> actionBlock)
{
    // With no key window nothing is shown and the block is dropped without being called.
    if (platform::Window *window = platform::Window::keyWindow())
        showInView(window, std::move(actionBlock));
}

void QXErrorInfoView::reloadButtonClick()
{
    // A copy, so the running function outlives a block that calls showInView and thereby replaces
    // the member.
    const auto block = m_actionBlock;
    if (block)
        block(0);
    // Runs with or without a block, so one click always takes the view down.
    hide();
    setParent(nullptr);
    // Deferred, since this runs inside the clicked signal of a button that the view owns.
    deleteLater();
}
