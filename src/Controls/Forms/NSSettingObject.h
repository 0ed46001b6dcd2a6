#pragma once

#include "Base/Text/AttributedText.h"
#include "Platform/UI/TableView.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class SettingCell;

// One form row: a title with an optional icon on the left and, by settingType, a value view on
// the right. Screens build these from dictionaries (property lists) and set content after.
class NSSettingObject
{
public:
    // Run by the screen with the configured cell.
    using SettingBlock = std::function<void(SettingCell *cell)>;
    // Run by the screen when the row is chosen.
    using ActionBlock = std::function<void()>;

    NSSettingObject() = default;
    // Keys "title", "icon", "menuId", "settingType", "rightOffset", "canEdit",
    // "showDisclosure", "settingBlock", "actionBlock"; a missing key leaves the default.
    explicit NSSettingObject(const QVariantMap &dictionary);

    QString title() const { return m_title; }
    // A non-empty title also measures where the value view starts (left).
    void setTitle(const QString &title);
    float left() const { return m_left; }

    // The row's height in points, 44 at least.
    float cellHeight() const;

    // Shown by the single-text value view in place of content when not empty.
    AttributedText attributedString;
    QString icon;
    QString menuId;
    // By kind: a text (1, 2), a file id text, an image or a profile with "picID" (3), a list of
    // image names (4), an NSLineInfo (5).
    QVariant content;
    bool canEdit = false;
    bool showDisclosure = false;
    float rightOffset = 0;
    // 0 none, 1 single text, 2 wrapped text, 3 avatar, 4 icons, 5 line sample; above 5 none.
    quint64 settingType = 0;
    std::optional<platform::IndexPath> indexPath;
    SettingBlock settingBlock;
    ActionBlock actionBlock;

private:
    QString m_title;
    float m_left = 0;
};

using NSSettingObjectPtr = std::shared_ptr<NSSettingObject>;

Q_DECLARE_METATYPE(NSSettingObject::SettingBlock)
Q_DECLARE_METATYPE(NSSettingObject::ActionBlock)
