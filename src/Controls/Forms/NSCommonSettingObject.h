#pragma once

#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// One common settings row: a title, a grey subtitle and a right-hand accessory (nothing, a
// disclosure indicator or a switch).
class NSCommonSettingObject
{
public:
    NSCommonSettingObject() = default;
    // Keys "title", "subTitle", "canSelected", "accessoryType", "cellType", "accessoryValue",
    // "menuId".
    explicit NSCommonSettingObject(const QVariantMap &dictionary);

    QString title() const { return m_title; }
    // A non-empty title is measured (titleSize, left).
    void setTitle(const QString &title);
    float left() const { return m_left; }
    QSizeF titleSize() const { return m_titleSize; }
    // Set by cellHeight for a switch row with the subtitle under the title.
    QSizeF subTitleSize() const { return m_subTitleSize; }

    // 44 points, or the measured height of a switch row with the subtitle under the title.
    float cellHeight();

    QString subTitle;
    bool canSelected = false;
    // 0 nothing, 1 disclosure indicator, 2 switch.
    quint64 accessoryType = 0;
    // 3 puts the subtitle under the title; anything else on the title's line.
    quint64 cellType = 0;
    // For a switch, a value whose Boolean value is its state.
    QVariant accessoryValue;
    QString menuId;

private:
    QString m_title;
    float m_left = 0;
    QSizeF m_titleSize;
    QSizeF m_subTitleSize;
};

using NSCommonSettingObjectPtr = std::shared_ptr<NSCommonSettingObject>;
