/*
 * Turns a dictionary into the model of one form row and works out the measures that depend on its
 * text. The title goes through setTitle because its measured width gives the left edge of the
 * value view, and cellHeight later subtracts that edge to find the room for wrapped text. So the
 * title, rightOffset and content have to be in place before the height is asked for.
 */
#include "Controls/Forms/NSSettingObject.h"

#include "Base/Extensions/NullSafeCollections.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ViewUtilities.h"

NSSettingObject::NSSettingObject(const QVariantMap &dictionary)
{
    setTitle(zuzObjectForKey(dictionary, QStringLiteral("title")).toString());
    icon = zuzObjectForKey(dictionary, QStringLiteral("icon")).toString();
    menuId = zuzObjectForKey(dictionary, QStringLiteral("menuId")).toString();
    settingType = zuzObjectForKey(dictionary, QStringLiteral("settingType")).toULongLong();
    rightOffset = zuzObjectForKey(dictionary, QStringLiteral("rightOffset")).toFloat();
    canEdit = zuzObjectForKey(dictionary, QStringLiteral("canEdit")).toBool();
    showDisclosure = zuzObjectForKey(dictionary, QStringLiteral("showDisclosure")).toBool();
    const QVariant setting = zuzObjectForKey(dictionary, QStringLiteral("settingBlock"));
    // The blocks travel as their own metatypes; a value of another type leaves the block empty,
    // and calling an empty std::function throws.
    if (setting.canConvert<SettingBlock>())
        settingBlock = setting.value<SettingBlock>();
    const QVariant action = zuzObjectForKey(dictionary, QStringLiteral("actionBlock"));
    if (action.canConvert<ActionBlock>())
        actionBlock = action.value<ActionBlock>();
}

void NSSettingObject::setTitle(const QString &title)
{
    m_title = title;
    // Returns before measuring, so m_left stays as it was: 0 on a new row.
    if (title.isEmpty())
        return;
    m_left = float(TextSizing::sizeWithFont(title, KitStyle::font(FontRole::Headline), 300).width() + 50);
}

float NSSettingObject::cellHeight() const
{
    constexpr float kFloor = 44;
    if (settingType == 3)
        return 80;
    if (settingType == 2 && content.typeId() == QMetaType::QString && !content.toString().isEmpty()) {
        // The same span SettingCell::layoutSubviews gives the value view, taken at the default
        // window width: for a width of 400, m_left 110 and rightOffset 0 it is 260.
        const double width = platform::kDefaultWindowSize.width() - m_left - (30 - rightOffset);
        const double text = TextSizing::sizeWithFont(content.toString(), KitStyle::font(FontRole::Text),
                                                     float(qMax(1.0, width)))
                                .height();
        // A text 20 high gives 40 and is raised to 44; one 60 high gives 80.
        return qMax(kFloor, float(text + 20));
    }
    return kFloor;
}
