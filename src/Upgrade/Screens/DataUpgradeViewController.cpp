/*
 * Shows a centred waiting text with a spinner above it on a brand-coloured background. Both views
 * are created once the view has loaded, and their positions are recomputed from the view's bounds
 * at each layout.
 */
#include "Upgrade/Screens/DataUpgradeViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

DataUpgradeViewController::DataUpgradeViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

void DataUpgradeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Brand));
    m_label = new QLabel(KRLocalizedString(QString::fromUtf8("正在进行数据升级, 请稍候")), view());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::WhiteLarge, view());
    m_indicator->startAnimating();
    viewDidLayoutSubviews();
}

void DataUpgradeViewController::viewDidLayoutSubviews()
{
    // Layout can run while no label exists, and then there is nothing to place.
    if (!m_label)
        return;
    const QRect bounds = view()->rect();
    // With the centre at y 400, the label's 40-pixel band starts at 380 and the spinner is centred
    // at 360.
    m_label->setGeometry(0, bounds.center().y() - 20, bounds.width(), 40);
    const QSize size = m_indicator->sizeHint().isValid() ? m_indicator->sizeHint() : QSize(37, 37);
    m_indicator->setGeometry(bounds.center().x() - size.width() / 2, bounds.center().y() - 40 - size.height() / 2,
                             size.width(), size.height());
}
