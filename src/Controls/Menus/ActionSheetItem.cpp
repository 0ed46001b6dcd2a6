/*
 * Builds the data of one sheet row and works out its height. Each text setter measures its string
 * at once and keeps the result, so size() only adds up stored heights.
 */
#include "Controls/Menus/ActionSheetItem.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"

namespace {
QColor grey(float white)
{
    return QColor::fromRgbF(white, white, white, 1);
}
} // namespace

ActionSheetItem::ActionSheetItem()
    : m_titleTextColor(grey(0.2f))
    , m_detailTitleTextColor(grey(0.5f))
{
}

ActionSheetItem::ActionSheetItem(const QString &title)
    : ActionSheetItem(title, grey(0.2f), true)
{
}

ActionSheetItem::ActionSheetItem(const QString &title, const QColor &titleTextColor, bool enable)
    : ActionSheetItem()
{
    setTitle(title);
    m_titleTextColor = titleTextColor;
    m_enable = enable;
}

QSizeF ActionSheetItem::measure(const QString &text, double fontSize)
{
    if (text.isEmpty())
        return {};
    // Leaves 70 points of the screen's width free: a 375-point screen wraps text at 305.
    const float width = float(MenuSupport::screenWidth() - 70);
    return TextSizing::boundingSize(text, TextSizing::systemFontOfSize(fontSize), QSizeF(width, 0));
}

void ActionSheetItem::setTitle(const QString &title)
{
    m_title = title;
    m_titleTextSize = measure(title, kTitleFontSize);
}

void ActionSheetItem::setDetailTitle(const QString &detailTitle)
{
    m_detailTitle = detailTitle;
    m_detailTitleTextSize = measure(detailTitle, kDetailFontSize);
}

QSizeF ActionSheetItem::size() const
{
    float height = float(m_titleTextSize.height()) + 28;
    // An empty detail measures as a default QSizeF, whose height is -1, hence the test for above
    // zero. A 20-point title gives 48; a 15-point detail makes it 65.
    if (m_detailTitleTextSize.height() > 0)
        height += float(m_detailTitleTextSize.height()) + 2;
    return QSizeF(MenuSupport::screenWidth(), height);
}
