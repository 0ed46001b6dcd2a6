/*
 * Wraps the hot-report ticker in a plain widget, keeps it at the widget's full size, and tells the
 * host how high the header is for a screen width.
 */
#include "Shop/Screens/ModuleCells/QXShopMallHotReportReusableView.h"

#include "Shop/Screens/ModuleCells/QXShopMallHotView.h"

const QString QXShopMallHotReportReusableView::kReuseIdentifier = QStringLiteral("shopMallReportHeaderView");

QXShopMallHotReportReusableView::QXShopMallHotReportReusableView(QWidget *parent)
    : QWidget(parent), m_hotReportView(new QXShopMallHotView(this))
{
    m_hotReportView->setGeometry(rect());
}

double QXShopMallHotReportReusableView::heightForScreenWidth(double screenWidth)
{
    // A screen of exactly 350 points still gets 43.
    return screenWidth > 350 ? 49 : 43;
}

void QXShopMallHotReportReusableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_hotReportView->setGeometry(rect());
}
