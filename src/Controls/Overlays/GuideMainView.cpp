/*
 * Builds a guide from two sibling layers, this widget as the dimming and a container for the
 * hints. Hints are added first, with frames in the container's coordinates; showGuideView then
 * puts both layers into one host, and removeFromfatherView takes both down and deletes them.
 */
#include "Controls/Overlays/GuideMainView.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

namespace {

// A view's top-left in its window, or its own position while it is in no window.
QPoint originInWindow(const QWidget *view)
{
    const QWidget *window = view->window();
    return window == view ? view->pos() : view->mapTo(window, QPoint(0, 0));
}
} // namespace

GuideMainView::GuideMainView(QWidget *parent)
    : QWidget(parent)
{
    const QRect bounds(QPoint(0, 0), platform::screenSize());
    setGeometry(bounds);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::DimmingAlert));
    // No parent, since it becomes a sibling of the dimming and not its child; the destructor
    // therefore has to delete it.
    m_container = new QWidget;
    m_container->setGeometry(bounds);
    m_tap = new platform::TapGestureRecognizer(m_container);
    m_tap->setAction([this](platform::GestureRecognizer &) { removeFromfatherView(); });
    setDispearWhenTapGuideImageView(true);
}

GuideMainView::~GuideMainView()
{
    delete m_container.data();
}

void GuideMainView::setDispearWhenTapGuideImageView(bool disappear)
{
    m_dispearWhenTap = disappear;
    m_tap->setEnabled(disappear);
}

void GuideMainView::addShowView(QWidget *view, const QRect &frame)
{
    if (!view)
        return;
    // The container now owns the hint and deletes it along with itself. Reparenting hides a
    // widget, so it is shown again below.
    view->setParent(m_container);
    view->setGeometry(frame);
    view->show();
}

void GuideMainView::addShowViewWithTopView(QWidget *view, const QSize &size, QWidget *topView)
{
    addShowView(view, size, topView, true);
}

void GuideMainView::addShowViewWithButtomView(QWidget *view, const QSize &size, QWidget *buttomView)
{
    addShowView(view, size, buttomView, false);
}

void GuideMainView::addShowView(QWidget *view, const QSize &size, QWidget *otherView, bool top)
{
    if (!view || !otherView)
        return;
    addShowView(view, frameNextTo(otherView, size, top));
}

QRect GuideMainView::frameNextTo(QWidget *target, const QSize &size, bool below) const
{
    // Both origins are taken in window coordinates and subtracted. For a target at (100, 200) of
    // 50 x 40, a container at the origin and a hint of 80 x 60, x is 100 + 25 - 40 = 85, and y is
    // 240 below or 140 above.
    const QRect t(originInWindow(target) - originInWindow(m_container), target->size());
    const int x = t.x() + t.width() / 2 - size.width() / 2;
    const int y = below ? t.y() + t.height() : t.y() - size.height();
    return QRect(x, y, size.width(), size.height());
}

void GuideMainView::showGuideView()
{
    QWidget *host = m_fatherView;
    if (!host) {
        host = platform::Window::keyWindow();
        if (!host)
            return;
        // Just the fallback host resizes the layers; with a father view set they keep the geometry
        // they have.
        m_container->setGeometry(host->rect());
        setGeometry(host->rect());
    }
    setParent(host);
    show();
    raise();
    // Attached and raised after the dimming, which would otherwise cover the hints and take the
    // taps.
    m_container->setParent(host);
    m_container->show();
    m_container->raise();
}

void GuideMainView::removeFromfatherView()
{
    if (m_container) {
        m_container->hide();
        m_container->setParent(nullptr);
    }
    hide();
    setParent(nullptr);
    // Deferred, because this can run inside the action of the recognizer that belongs to the
    // container, and the destructor deletes that container.
    deleteLater();
}
