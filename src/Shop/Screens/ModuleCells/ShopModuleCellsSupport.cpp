/*
 * Gives the module cells shared helpers for opening links, reading the screen width, measuring
 * wrapped text and making fonts. They keep no state.
 */
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include "Controls/WebPage/QWebViewController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QFontMetricsF>

#include <cmath>

namespace shop_module_cells {

void openLink(platform::ViewController *host, const QString &url)
{
    if (!host || url.isEmpty())
        return;
    QWebViewController::showWebViewControllerWithUrl(host, url);
}

double screenWidth()
{
    return platform::screenSize().width();
}

double wrappedTextHeight(const QFont &font, const QString &text, double width, double limit)
{
    if (text.isEmpty() || width <= 0 || limit <= 0)
        return 0;
    const QFontMetricsF metrics(font);
    // The rectangle is far taller than needed, so only the width shapes the result.
    const double needed = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    if (needed <= limit)
        return needed;
    // One line as the text lays out (its Chinese glyphs come from a taller fallback font).
    const double line = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text.left(1)).height();
    return line > 0 ? std::floor(limit / line) * line : 0;
}

QFont systemFont(double points, bool bold)
{
    QFont font;
    // A point counts as one pixel here, and fractions are rounded: 13.5 gives 14.
    font.setPixelSize(qRound(points));
    font.setBold(bold);
    return font;
}

} // namespace shop_module_cells
