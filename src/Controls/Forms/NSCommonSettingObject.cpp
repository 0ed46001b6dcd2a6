/*
 * Holds a settings row's values and measures its texts with the title and subtitle fonts the cell
 * uses, so that row height and layout agree.
 */
#include "Controls/Forms/NSCommonSettingObject.h"

#include "Base/Extensions/NullSafeCollections.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ViewUtilities.h"

NSCommonSettingObject::NSCommonSettingObject(const QVariantMap &dictionary)
{
    setTitle(zuzObjectForKey(dictionary, QStringLiteral("title")).toString());
    subTitle = zuzObjectForKey(dictionary, QStringLiteral("subTitle")).toString();
    canSelected = zuzObjectForKey(dictionary, QStringLiteral("canSelected")).toBool();
    accessoryType = zuzObjectForKey(dictionary, QStringLiteral("accessoryType")).toULongLong();
    cellType = zuzObjectForKey(dictionary, QStringLiteral("cellType")).toULongLong();
    accessoryValue = zuzObjectForKey(dictionary, QStringLiteral("accessoryValue"));
    menuId = zuzObjectForKey(dictionary, QStringLiteral("menuId")).toString();
}

void NSCommonSettingObject::setTitle(const QString &title)
{
    m_title = title;
    if (title.isEmpty())
        return;
    m_titleSize = TextSizing::sizeWithFont(title, KitStyle::font(FontRole::Headline), 300);
    // The title is drawn from 16, so 25 leaves 9 points before the subtitle: a title 80 wide ends
    // at 96 and left is 105.
    m_left = float(m_titleSize.width() + 25);
}

float NSCommonSettingObject::cellHeight()
{
    if (cellType != 3 || accessoryType != 2)
        return 44;
    // Stored for the cell's layout, which is why this method is not const. The 86 is the left
    // margin of 16 plus 70 kept free for the switch.
    m_subTitleSize = TextSizing::sizeWithFont(subTitle, KitStyle::font(FontRole::Body),
                                              float(platform::kDefaultWindowSize.width() - 86));
    return qMax(44.0f, float(m_titleSize.height() + 5 + m_subTitleSize.height() + 30));
}
