/*
 * Builds a sheet of icon actions that slides up from the bottom over a dimmed background. The
 * constructor lays out the whole sheet from the action maps and leaves it hidden;
 * showInfullScreen() attaches it to the key window and slides the panel in. Mouse releases pass
 * through one event filter, which either closes the sheet or hands the index of the tapped cell to
 * the delegate. Closing also deletes the object, so a sheet can't be shown again afterwards.
 */
#include "Tracks/Screens/CloudViews/BouncedView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Screens/Detail/TrackDetailIcons.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Property under which a cell stores its index; the constructor writes it and eventFilter() reads
// it back.
const char *kIndexProperty = "bouncedActionIndex";

// Reports the grid's settled page to the page control.
class GridPager : public QObject, public platform::ScrollViewDelegate
{
public:
    // The parent owns the pager, so it lives as long as the sheet that installs it.
    GridPager(platform::PageControl *control, QObject *parent) : QObject(parent), m_control(control) {}
    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override
    {
        // The width check prevents a division by zero. An offset of 640 in a grid 320 wide is page
        // 2, counted from 0.
        if (m_control && scrollView->width() > 0)
            m_control->setCurrentPage(int(scrollView->contentOffset().x() / scrollView->width()));
    }

private:
    QPointer<platform::PageControl> m_control;
};

} // namespace

BouncedView::BouncedView(const QList<QVariantMap> &actions, QWidget *parent) : QWidget(parent)
{
    platform::Window *window = platform::Window::keyWindow();
    const QSize screen = window ? window->size() : platform::kDefaultWindowSize;
    const int W = screen.width();
    setGeometry(0, 0, W, screen.height());
    m_backView = new QWidget(this);
    m_backView->setGeometry(rect());
    m_backView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Dimming)));
    m_backView->installEventFilter(this);
    m_itemsView = new QWidget(m_backView);
    // Starts just below the visible area; showInfullScreen() moves it up from there.
    m_itemsView->setGeometry(0, screen.height(), W, kPanelHeight);
    platform::setBackgroundColor(m_itemsView, Palette::color(PaletteRole::FillLight));

    m_scrollView = new platform::ScrollView(m_itemsView);
    m_scrollView->setGeometry(0, 0, W, kGridHeight);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);

    // Whole-number width, while the columns below are placed by fractions of W. With W at 375 the
    // cells are 93 wide and start at 0, 93.75, 187.5 and 281.25.
    const int cellWidth = W / 4;
    for (int n = 0; n < actions.size(); ++n) {
        const QVariantMap &action = actions.at(n);
        auto *cell = new QWidget;
        platform::setBackgroundColor(cell, Palette::color(PaletteRole::FillLight));
        cell->setProperty(kIndexProperty, n);
        // The sheet watches its cells itself; without this filter a tap on a cell would never
        // reach tapItem().
        cell->installEventFilter(this);
        auto *icon = new QPushButton(cell);
        icon->setGeometry((cellWidth - 40) / 2, 30 - 20, 40, 40);
        icon->setIcon(QIcon(QPixmap::fromImage(trackIconOnWhite(action.value(QStringLiteral("image")).toString()))));
        icon->setStyleSheet(QStringLiteral("QPushButton { background: white; border-radius: 20px; border: none; }"));
        icon->setIconSize(QSize(24, 24));
        // Icon and title let the mouse through to the cell. Otherwise the button would take the
        // click and the cell's filter would not see it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *title = new QLabel(action.value(QStringLiteral("title")).toString(), cell);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Badge)));
        // QRect's bottom() is the last row inside, here 10 + 40 - 1 = 49, so adding 1 starts the
        // title at 50. Its 20 then end exactly at the cell height of 70.
        title->setGeometry(0, icon->geometry().bottom() + 1, cellWidth, 20);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Pages run sideways and each is filled in rows of four. If kPerPage were 8 and W 320,
        // item 13 would be on page 1, column 1, row 1, so x = 1.25 * 320 = 400 and y = 70.
        const double x = (n / kPerPage + ((n % kPerPage) % 4) * 0.25) * W;
        const double y = ((n % kPerPage) / 4) * 70;
        m_scrollView->addSubviewInContent(cell, QRectF(x, y, cellWidth, 70));
        m_cells.append(cell);
        m_icons.append(icon);
        m_titles.append(title);
        // The second action is taken as the private/public switch. With fewer than two actions the
        // pointer isn't set here, and setPrivateButtonWith() depends on that.
        if (n == 1) {
            m_privateBtn = icon;
            m_privateLab = title;
        }
    }
    // pageCount() counts m_cells, so this has to follow the loop. At least one page is kept, so
    // the content has a width even without actions.
    m_scrollView->setContentSize(QSizeF(double(qMax(1, pageCount())) * W, kGridHeight));
    const int below = kGridHeight;
    // A single page gets no page control and no pager.
    if (actions.size() > kPerPage) {
        m_pageControl = new platform::PageControl(m_itemsView);
        m_pageControl->setGeometry(0, kGridHeight, W, 30);
        m_pageControl->setNumberOfPages(pageCount());
        m_pageControl->setCurrentPageIndicatorTintColor(Palette::color(PaletteRole::Brand));
        m_pageControl->setPageIndicatorTintColor(Palette::color(PaletteRole::FillGrey));
        QPointer<BouncedView> self(this);
        // Choosing a page in the control scrolls the grid; the GridPager below covers the other
        // direction and updates the control after a swipe.
        connect(m_pageControl, &platform::PageControl::valueChanged, this, [self, W](int page) {
            if (self)
                self->m_scrollView->setContentOffset(QPointF(double(page) * W, 0), true);
        });
        m_scrollView->setDelegate(new GridPager(m_pageControl, this));
    }
    m_itemsView->resize(W, kPanelHeight);
    m_cancelButton = new QPushButton(KRLocalizedString(QStringLiteral("取消")), m_itemsView);
    // The 30 for the page control is kept free even when there is none, so the button has the same
    // place in both cases.
    m_cancelButton->setGeometry(0, below + 30, W, 40);
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }").arg(Palette::css(PaletteRole::FillWhisper), Palette::css(PaletteRole::Brand)));
    QPointer<BouncedView> self(this);
    connect(m_cancelButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->removeFromefullScreen();
    });
    hide();
}

BouncedView::~BouncedView()
{
    // The scroll view must not keep a pointer to the pager, which is owned separately as a child
    // of this sheet.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

int BouncedView::pageCount() const
{
    const int count = int(m_cells.size());
    // Rounds up. With 8 per page, 8 cells make 1 page and 9 make 2; no cells give 0, which the
    // constructor raises to 1 for the content size.
    return count / kPerPage + (count % kPerPage != 0 ? 1 : 0);
}

void BouncedView::showInfullScreen()
{
    platform::Window *window = platform::Window::keyWindow();
    // Qt hides a widget when its parent changes, so show() has to come after this; raise() then
    // puts the sheet above its siblings.
    if (window && parentWidget() != window)
        setParent(window);
    const int H = height();
    setGeometry(0, 0, width(), H);
    show();
    raise();
    // Put back below the edge before the animation, so the panel rises its full height whatever
    // its position was.
    m_itemsView->move(0, H);
    platform::Animation::animate(m_itemsView, "pos", QPoint(0, H - kPanelHeight), kDuration);
}

void BouncedView::removeFromefullScreen()
{
    QPointer<BouncedView> self(this);
    // The sheet is hidden, detached and deleted only after the panel has slid out. The guard
    // covers a sheet destroyed during the animation, and deleteLater() puts the deletion off until
    // the callback has returned. Callers must not use their pointer after closing.
    platform::Animation::animate(m_itemsView, "pos", QPoint(0, height()), kDuration, platform::Animation::Curve::EaseInOut,
                                 [self](bool) {
                                     if (!self)
                                         return;
                                     self->hide();
                                     self->setParent(nullptr);
                                     self->deleteLater();
                                 });
}

void BouncedView::setAction(int index, const QString &image, const QString &title, bool enabled)
{
    // An index outside the grid is ignored, so the callers below can pass one that has no cell.
    if (index < 0 || index >= m_cells.size())
        return;
    m_icons.at(index)->setIcon(QIcon(QPixmap::fromImage(trackIconOnWhite(image))));
    m_titles.at(index)->setText(KRLocalizedString(title));
    // Disabling the cell is what blocks the action, because tapItem() checks this state.
    m_cells.at(index)->setEnabled(enabled);
}

void BouncedView::setPrivateButtonWith(bool isPrivate)
{
    if (!m_privateBtn)
        return;
    // The button names what a tap will do, not the present state: a private track offers to be
    // made public, and a public one to be made private.
    if (isPrivate)
        setAction(1, QStringLiteral("trackDetailPublic"), QStringLiteral("设为公开"), true);
    else
        setAction(1, QStringLiteral("trackDetailPrivate"), QStringLiteral("设为私有"), true);
}

void BouncedView::setDownloadButtonWith(int state)
{
    // Only state 0 leaves the button usable; while downloading (1) or once downloaded (2) it is
    // disabled. Any other value leaves the button as it was.
    switch (state) {
    case 0:
        setAction(m_downloadIndex, QStringLiteral("trackdownloadIcon"), QStringLiteral("下载"), true);
        break;
    case 1:
        setAction(m_downloadIndex, QStringLiteral("trackdownloadIcon"), QStringLiteral("下载中"), false);
        break;
    case 2:
        setAction(m_downloadIndex, QStringLiteral("trackHaveDownloadIcon"), QStringLiteral("已下载"), false);
        break;
    default:
        break;
    }
}

void BouncedView::tapItem(int index)
{
    if (index < 0 || index >= m_cells.size() || !m_cells.at(index)->isEnabled())
        return;
    // The sheet stays open after a tap, so closing it is up to the delegate.
    if (m_delegate)
        m_delegate->bouncedViewItemClick(this, index);
}

bool BouncedView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_backView) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The position is relative to m_backView, the panel's parent, and so is the panel's
            // geometry, which lets the two be compared directly. A release inside the panel
            // doesn't close the sheet.
            if (!m_itemsView->geometry().contains(mouse->position().toPoint())) {
                removeFromefullScreen();
                return true;
            }
        } else if (auto *cell = qobject_cast<QWidget *>(watched); cell && m_cells.contains(cell)) {
            // Returning true ends the handling here, so one release gives one tap; events not
            // handled above go on to QWidget.
            tapItem(cell->property(kIndexProperty).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
