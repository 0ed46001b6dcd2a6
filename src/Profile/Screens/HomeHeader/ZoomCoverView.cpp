#include "Profile/Screens/HomeHeader/ZoomCoverView.h"

#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QGraphicsOpacityEffect>

ZoomCoverView::ZoomCoverView(const QRectF &frame, QWidget *parent)
    : platform::ImageView(parent)
{
    setContentMode(ContentMode::ScaleAspectFill);
    // Shows only while no picture is set.
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Brand));
    m_backgroundImageView = new platform::ImageView(this);
    m_backgroundImageView->setContentMode(ContentMode::ScaleAspectFill);
    m_backgroundImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backgroundOpacity = new QGraphicsOpacityEffect(m_backgroundImageView);
    m_backgroundOpacity->setOpacity(0.7);
    m_backgroundImageView->setGraphicsEffect(m_backgroundOpacity);
    setFrame(frame);
}

ZoomCoverView::~ZoomCoverView()
{
    // It lives in the list, which may outlast this cover.
    delete m_overflowView;
}

void ZoomCoverView::setOriginalImage(const QImage &image)
{
    m_originalImage = image;
    setImage(image);
    m_backgroundImageView->setImage(image);
}

void ZoomCoverView::setFrame(const QRectF &frame)
{
    m_frame = frame;
    setGeometry(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
}

void ZoomCoverView::resizeEvent(QResizeEvent *event)
{
    platform::ImageView::resizeEvent(event);
    if (m_originalHeight == 0)
        m_originalHeight = float(height());
    // One point larger than the cover on every side, following its size.
    m_backgroundImageView->setGeometry(-1, -1, width() + 2, height() + 2);
}

float ZoomCoverView::screenWidth() const
{
    const QWidget *top = window();
    if (top && top != this && top->width() > 0)
        return float(top->width());
    return float(platform::kDefaultWindowSize.width());
}

void ZoomCoverView::zoomCoverDidScroll(platform::ScrollView *scrollView)
{
    if (scrollView)
        zoomCoverDidScroll(float(scrollView->contentOffset().y()), float(scrollView->contentInset().top()));
}

void ZoomCoverView::zoomCoverDidScroll(float contentOffsetY, float topInset)
{
    const std::optional<QRectF> stretched =
        UserHomeHeaderLogic::stretchedCoverFrame(topInset, contentOffsetY, screenWidth(), m_originalHeight);
    // Back at the top or below it, the cover keeps the last stretched frame.
    if (stretched)
        setFrame(*stretched);
    placeOverflow(bool(stretched));
}

void ZoomCoverView::placeOverflow(bool pulled)
{
    QWidget *owner = parentWidget();
    QWidget *host = owner ? owner->parentWidget() : nullptr;
    if (!pulled || !host) {
        if (m_overflowView)
            m_overflowView->hide();
        return;
    }
    if (!m_overflowView || m_overflowView->parentWidget() != host) {
        delete m_overflowView;
        m_overflowView = new platform::ImageView(host);
        m_overflowView->setContentMode(ContentMode::ScaleAspectFill);
        m_overflowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The same picture in the same place as the cover; the owner draws over the part it holds.
    m_overflowView->setImage(m_originalImage);
    m_overflowView->setGeometry(geometry().translated(owner->pos()));
    m_overflowView->stackUnder(owner);
    m_overflowView->show();
}
