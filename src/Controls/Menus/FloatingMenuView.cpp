#include "Controls/Menus/FloatingMenuView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/FloatingMenuCell.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

using platform::Animation;
using platform::IndexPath;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
constexpr double kCornerRadius = 3;
} // namespace

FloatingMenuPointer::FloatingMenuPointer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FloatingMenuPointer::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void FloatingMenuPointer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path(QPointF(0, 8));
    path.lineTo(8, 0);
    path.lineTo(16, 8);
    path.closeSubpath();
    painter.setPen(QPen(m_color, 1));
    painter.setBrush(m_color);
    painter.drawPath(path);
}

FloatingMenuView::FloatingMenuView(QWidget *parent)
    : QWidget(parent)
{
    // The views, then the hidden state, then the defaults.
    m_backgroundView = new QXPopupBackdrop(this);
    m_backgroundView->setColor(Qt::black);
    m_backgroundView->setGeometry(rect());
    auto *tap = new platform::TapGestureRecognizer(m_backgroundView);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            backgroundTapped();
    });
    m_containerView = new QWidget(this);
    m_containerOpacity = new QGraphicsOpacityEffect(m_containerView);
    m_containerView->setGraphicsEffect(m_containerOpacity);
    m_tableView = new TableView(TableView::Style::Plain, m_containerView);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setScrollsToTop(false);
    m_tableView->setRowHeight(kRowHeight);
    m_triangleView = new FloatingMenuPointer(m_containerView);
    m_triangleView->setGeometry(0, 0, int(kPointerWidth), int(kPointerHeight));

    setContainerAlpha(0);
    m_backgroundView->setAlpha(0);

    m_width = float(MenuSupport::screenWidth() * 0.5 - 20);
    m_textColor = Palette::color(PaletteRole::Text);
    m_textFont = KitStyle::font(FontRole::Body);
    m_separatorColor = Palette::color(PaletteRole::TertiaryText); // light grey
    setBkColor(m_bkColor);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    resizeList();
}

FloatingMenuView::~FloatingMenuView()
{
    m_tableView->setDataSource(nullptr);
    m_tableView->setTableDelegate(nullptr);
}

void FloatingMenuView::setMenuItems(const QList<FloatingMenuItem> &items)
{
    m_menuItems = items;
    resizeList();
    m_tableView->reloadData();
}

void FloatingMenuView::setMenuWidth(float width)
{
    m_width = width;
    setListSize(width, m_tableView->height());
    m_tableView->reloadData();
}

void FloatingMenuView::setMenuHeight(float height)
{
    m_height = height;
    setListSize(m_width, height);
    m_tableView->reloadData();
}

void FloatingMenuView::setMaxDisplayCount(unsigned count)
{
    m_maxDisplayCount = count;
    resizeList();
}

// More rows than fit: the list shows half of the next row, so it is plain that it scrolls;
// otherwise the last row's bottom line falls just outside.
void FloatingMenuView::resizeList()
{
    const qsizetype n = m_menuItems.size();
    const qsizetype m = m_maxDisplayCount;
    const bool scrolls = n > m;
    const double height = scrolls ? m * kRowHeight + 21 : std::max(0.0, n * kRowHeight - 1);
    m_tableView->setScrollEnabled(scrolls);
    setListSize(m_width, height);
}

void FloatingMenuView::setListSize(double width, double height)
{
    const QSize size(int(std::lround(width)), int(std::lround(height)));
    m_tableView->resize(size);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kCornerRadius, kCornerRadius);
    m_tableView->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    m_containerView->resize(size.width(), size.height() + int(kPointerHeight));
}

void FloatingMenuView::setBkColor(const QColor &color)
{
    m_bkColor = color;
    m_tableView->setBackgroundColor(color);
    m_triangleView->setColor(color);
}

void FloatingMenuView::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_tableView->reloadData();
}

void FloatingMenuView::setTextFont(const QFont &font)
{
    m_textFont = font;
    m_tableView->reloadData();
}

void FloatingMenuView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    m_tableView->reloadData();
}

void FloatingMenuView::setContainerAlpha(double alpha)
{
    m_containerAlpha = std::clamp(alpha, 0.0, 1.0);
    m_containerOpacity->setOpacity(m_containerAlpha);
    // Fully shown, the block draws without the effect's extra pass.
    m_containerOpacity->setEnabled(m_containerAlpha < 1);
}

void FloatingMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
}

void FloatingMenuView::showInWindowAtPoint(const QPointF &point)
{
    showInView(platform::Window::keyWindow(), point);
}

void FloatingMenuView::showInView(QWidget *container, const QPointF &point)
{
    if (!container)
        return;
    // One menu open at a time in a container.
    const auto others = container->findChildren<FloatingMenuView *>(Qt::FindDirectChildrenOnly);
    for (FloatingMenuView *other : others)
        if (other != this)
            other->hideAnimated(true);
    m_hiding = false;
    setParent(container);
    setGeometry(container->rect());
    const int listWidth = m_tableView->width();
    m_containerView->setGeometry(int(std::lround(point.x())), int(std::lround(point.y())), listWidth,
                                 m_tableView->height() + int(kPointerHeight));
    m_tableView->move(0, int(kPointerHeight));
    m_triangleView->move(int(std::lround(listWidth * m_percentOfTriangle)), 0);
    show();
    raise();
    const double fromAlpha = m_containerAlpha, fromBackdrop = m_backgroundView->alpha();
    MenuSupport::animate(this, kDuration, Animation::Curve::EaseOut, [=, this](double t) {
        setContainerAlpha(Interpolation::lerp(fromAlpha, 1, t));
        m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, kBackdropAlpha, t));
    });
}

void FloatingMenuView::hideWithAnimated(bool animated, std::function<void(bool)> completionBlock)
{
    m_hiding = true;
    const double fromAlpha = m_containerAlpha, fromBackdrop = m_backgroundView->alpha();
    MenuSupport::animate(this, animated ? kDuration : 0, Animation::Curve::EaseOut,
                         [=, this](double t) {
                             setContainerAlpha(Interpolation::lerp(fromAlpha, 0, t));
                             m_backgroundView->setAlpha(Interpolation::lerp(fromBackdrop, 0, t));
                         },
                         [this, completionBlock](bool) {
                             hide();
                             setParent(nullptr);
                             deleteLater();
                             if (completionBlock)
                                 completionBlock(true);
                         });
}

void FloatingMenuView::hiddenTriangleView()
{
    m_triangleView->hide();
    m_tableView->move(0, 0);
}

void FloatingMenuView::backgroundTapped()
{
    if (m_hiding)
        return;
    hideAnimated(true);
    if (m_delegate)
        m_delegate->menuViewBackDidClicked(this);
}

int FloatingMenuView::numberOfRowsInSection(TableView *, int)
{
    return int(m_menuItems.size());
}

platform::TableViewCell *FloatingMenuView::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<FloatingMenuCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = new FloatingMenuCell(kCellIdentifier);
    const bool enabled = m_menuItems.value(indexPath.row).enabled;
    cell->setTextColor(enabled ? m_textColor : Palette::color(PaletteRole::TertiaryText));
    cell->setTextFont(m_textFont);
    cell->setSeparatorColor(m_separatorColor);
    cell->setMenuItem(m_menuItems.value(indexPath.row));
    return cell;
}

void FloatingMenuView::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (m_hiding)
        return;
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!m_menuItems.value(indexPath.row).enabled)
        return;
    hideAnimated(true);
    if (m_delegate)
        m_delegate->didSelecteIndex(this, indexPath.row);
}
