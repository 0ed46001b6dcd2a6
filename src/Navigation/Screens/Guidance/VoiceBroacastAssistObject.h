/*
 * Declares the model behind the voice broadcast settings, which keeps a full menu and a visible
 * one, both built when first asked for. The overloads without a dictionary argument work on the
 * visible menu, so their indexes match the table's rows, while the static ones work on whichever
 * dictionary they are given. The option lists are members, handed out by reference to fill the
 * choice screens and to translate between list positions and stored values.
 */
#pragma once

#include "Controls/Forms/NSCommonSettingObject.h"
#include "Core/Setting/BroadcastSettingPList.h"
#include "Platform/UI/TableView.h"

#include <QMap>
#include <QString>

#include <optional>

// The model of the voice broadcast settings: the menu resource "VoiceBroacast" (sections
// "part1" to "part4") filled with the current settings, and which rows are visible now.
class VoiceBroacastAssistObject
{
public:
    using Section = QList<NSCommonSettingObjectPtr>;
    using Dictionary = QMap<QString, Section>;

    // Sections count from 0 and keys from 1, so section 0 is "part1" and section 3 is "part4".
    static QString keyOfSection(int section) { return QStringLiteral("part%1").arg(section + 1); }

    const Dictionary &originalItemsDictionary();
    const Dictionary &currentItemsDictionary();
    // Passing no value drops the visible menu, and the next currentItemsDictionary call builds it
    // again from the full menu.
    void setCurrentItemsDictionary(std::optional<Dictionary> dictionary) { m_current = std::move(dictionary); }

    QVariant valueForMenuID(const QString &menuId);
    std::optional<QString> subTitleForMenuId(const QString &menuId);

    Section itemsForSection(int section) { return itemsForSection(section, currentItemsDictionary()); }
    NSCommonSettingObjectPtr itemAtIndexPath(const platform::IndexPath &indexPath)
    {
        return itemAtIndexPath(indexPath, currentItemsDictionary());
    }
    static Section itemsForSection(int section, const Dictionary &dictionary);
    static NSCommonSettingObjectPtr itemAtIndexPath(const platform::IndexPath &indexPath, const Dictionary &dictionary);
    void insertItemsAtSection(int section, Dictionary &dictionary);
    void updateItemsForMenuId(const QString &menuId, bool isOn);

    BroadcastSettingPList &sportDistances() { return m_sportDistances; }
    BroadcastSettingPList &sportTimes() { return m_sportTimes; }
    BroadcastSettingPList &routeDistances() { return m_routeDistances; }
    BroadcastSettingPList &labelDistances() { return m_labelDistances; }
    BroadcastSettingPList &labelTypes() { return m_labelTypes; }

    // The option list of the current sport data type; none for an unknown type.
    BroadcastSettingPList *sportListOfCurrentType();

private:
    // An absent value means not built yet, whereas an empty dictionary is a finished result and is
    // not built again.
    std::optional<Dictionary> m_original;
    std::optional<Dictionary> m_current;
    BroadcastSettingPList m_sportDistances{QStringLiteral("SportBroadcastDistances")};
    BroadcastSettingPList m_sportTimes{QStringLiteral("SportBroadcastTimes")};
    BroadcastSettingPList m_routeDistances{QStringLiteral("DepartureRouteDistances")};
    BroadcastSettingPList m_labelDistances{QStringLiteral("LabelDistances")};
    BroadcastSettingPList m_labelTypes{QStringLiteral("LabelTypes")};
};
