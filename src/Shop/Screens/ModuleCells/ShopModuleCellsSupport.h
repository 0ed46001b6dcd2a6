#pragma once

#include <QFont>
#include <QString>

namespace platform {
class ViewController;
}

// What the shop's module cells share: how they open links and measure the screen.
namespace shop_module_cells {

// Opens a link through the hosting screen's web page opener, which tells the user's identity
// only to the maker's own pages; nothing without a host or a link.
void openLink(platform::ViewController *host, const QString &url);

// The key window's width, or the phone's when there is none.
double screenWidth();

// The height a wrapped text takes in `width`, cut to the whole lines that fit in `limit`, so
// no line shows only in part.
double wrappedTextHeight(const QFont &font, const QString &text, double width, double limit);

// The system font at a size in points.
QFont systemFont(double points, bool bold = false);

} // namespace shop_module_cells
