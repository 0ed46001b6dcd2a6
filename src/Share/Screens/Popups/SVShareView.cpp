/*
 * Builds the share popup from a dimmed backdrop and a sheet of items, and moves both with one
 * animation. The constructors pass rows of items to setUp, which creates the two children and
 * parks the sheet just below the bottom edge. From there show attaches the view to a host and
 * slides the sheet up, while a backdrop tap, the cancel block or the hide notification leads to
 * hide, which reverses the motion and ends the view's life. Having a parent is what marks the view
 * as shown, so show and hide both test it.
 */
#include "Share/Screens/Popups/SVShareView.h"

#include "Share/Screens/Popups/SVShareSheetCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The backdrop: black at the alpha of the animation; a tap hides the sheet.
class SVDimBackground : public QWidget
{
public:
    explicit SVDimBackground(std::function<void()> tapped, QWidget *parent) : QWidget(parent), m_tapped(std::move(tapped)) {}
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }
    double alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor dim = Palette::color(PaletteRole::Black);
        dim.setAlphaF(float(m_alpha));
        painter.fillRect(rect(), dim);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from travelling on to the parent widget.
        event->accept();
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
    double m_alpha = 0;
};

} // namespace

SVShareView *SVShareView::shareViewWithShareItems(const QList<SVShareItemPtr> &shareItems,
                                                  const QList<SVShareItemPtr> &functionItems)
{
    return new SVShareView(shareItems, functionItems);
}

SVShareView::SVShareView(const QList<SVShareItemPtr> &shareItems, const QList<SVShareItemPtr> &functionItems,
                         QWidget *parent)
    : QWidget(parent)
{
    QList<QList<SVShareItemPtr>> rows;
    if (!shareItems.isEmpty())
        rows.append(shareItems);
    if (!functionItems.isEmpty())
        rows.append(functionItems);
    setUp(rows);
}

SVShareView::SVShareView(const QList<QList<SVShareItemPtr>> &rows, QWidget *parent) : QWidget(parent)
{
    setUp(rows);
}

SVShareView::~SVShareView() = default;

void SVShareView::setUp(const QList<QList<SVShareItemPtr>> &rows)
{
    // The size is set before the children exist. Qt holds back the resize event of a hidden
    // widget, so resizeEvent does not run on null children here.
    if (platform::Window *window = platform::Window::keyWindow())
        resize(window->size());
    else
        resize(375, 667);
    // Created before the sheet, so it lies beneath it in the stacking order.
    m_dimBackgroundView = new SVDimBackground([this] { hide(); }, this);
    m_shareSheetView = new SVShareSheetView(this);
    m_shareSheetView->setDataArray(rows);
    m_shareSheetView->setCancelBlock([this] { hide(); });
    platform::NotificationCenter::defaultCenter().addObserver(this, kSVHideNotification, nullptr,
                                                              [this](const platform::Notification &) { hide(); });
    m_shareSheetView->layoutSheet(width());
    m_shareSheetView->move(0, height());
    m_dimBackgroundView->setGeometry(rect());
}

QLabel *SVShareView::titleLabel() const
{
    return m_shareSheetView->titleLabel();
}

KRButton *SVShareView::cancelButton() const
{
    return m_shareSheetView->cancelButton();
}

void SVShareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_dimBackgroundView->setGeometry(rect());
    m_shareSheetView->layoutSheet(width());
}

void SVShareView::show(QWidget *host)
{
    if (parentWidget())
        return;
    if (!host)
        host = platform::Window::keyWindow();
    // Without a host the view stays unparented, so a later call can still show it.
    if (!host)
        return;
    // QWidget::setParent also hides the widget, so the explicit show below is needed.
    setParent(host);
    setGeometry(host->rect());
    m_shareSheetView->layoutSheet(width());
    m_shareSheetView->move(0, height());
    QWidget::show();
    raise();
    auto *dim = static_cast<SVDimBackground *>(m_dimBackgroundView);
    const double sheetHeight = m_shareSheetView->shareSheetHeight();
    const double bottom = height();
    // With a height of 667 and a sheet of 200, t = 0.5 puts the sheet at y = 567 and the backdrop
    // at alpha 0.15.
    platform::Animation::animateSteps(this, kDuration, platform::Animation::Curve::EaseInOut, [this, dim, sheetHeight, bottom](double t) {
        dim->setAlpha(0.3 * t);
        m_shareSheetView->move(0, int(bottom - sheetHeight * t));
    });
}

void SVShareView::hide()
{
    if (m_hiding || !parentWidget())
        return;
    // Set once and not cleared, since the view is deleted at the end; further taps or
    // notifications during the slide return above.
    m_hiding = true;
    auto *dim = static_cast<SVDimBackground *>(m_dimBackgroundView);
    // Starting from the present position and alpha lets a half-opened sheet leave without a jump.
    const double from = m_shareSheetView->y();
    const double bottom = height();
    const double alpha = dim->alpha();
    platform::Animation::animateSteps(
        this, kDuration, platform::Animation::Curve::EaseInOut,
        [this, dim, from, bottom, alpha](double t) {
            dim->setAlpha(alpha * (1 - t));
            m_shareSheetView->move(0, int(from + (bottom - from) * t));
        },
        [this](bool) {
            // The qualified call reaches the plain QWidget hide; this class's own hide would
            // return at once because m_hiding is set.
            QWidget::hide();
            setParent(nullptr);
            deleteLater();
        });
}
