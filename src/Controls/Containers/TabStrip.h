#pragma once

#include <QColor>
#include <QRectF>

class KRButton;
class QWidget;
namespace platform {
class ScrollView;
}

// The strip of tab buttons with a sliding underline that the slide switch and the slide tab
// view share.
namespace TabStrip {

inline constexpr double kHeight = 36;
inline constexpr double kInset = 20; // the first tab's left edge
inline constexpr double kMinimumItemWidth = 40;

platform::ScrollView *make(QWidget *owner);
// The tabs and the underline of an earlier set-up go; the scroll view's own parts stay.
void clear(platform::ScrollView *strip, QWidget *&underline);
// The tab button with this tag, made in the tab's place on first use.
KRButton *button(platform::ScrollView *strip, int tag, const QRectF &frame, const QColor &normal,
                 const QColor &selected);
QWidget *addUnderline(platform::ScrollView *strip);

} // namespace TabStrip
