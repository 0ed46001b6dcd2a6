/*
 * Builds the voice broadcast menu from a JSON resource and the saved settings, and works out which
 * rows show at the moment. The full menu is read once into m_original; m_current is derived from
 * it on demand and holds either whole sections or just their first rows. Both dictionaries hold
 * shared pointers to the same row objects, so a value or subtitle changed through one is seen
 * through the other. Later changes in SettingManager are not picked up by rows already built, so
 * whoever changes a setting must update the row as well.
 */
#include "Navigation/Screens/Guidance/VoiceBroacastAssistObject.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVoiceBroadcastMenu, "pendari.navigation.voicemenu")

namespace {

// Wraps the integers in QVariant, the element type that the BroadcastSettingPList functions are
// given.
QVariantList numbers(const QList<qint64> &values)
{
    QVariantList list;
    for (qint64 v : values)
        list << QVariant(v);
    return list;
}

// The section's switch row decides whether its other rows show.
const QMap<QString, QString> kSectionOfSwitch{{QStringLiteral("menuId_2_1"), QStringLiteral("part2")},
                                              {QStringLiteral("menuId_3_1"), QStringLiteral("part3")},
                                              {QStringLiteral("menuId_4_1"), QStringLiteral("part4")}};

} // namespace

const VoiceBroacastAssistObject::Dictionary &VoiceBroacastAssistObject::originalItemsDictionary()
{
    if (m_original)
        return *m_original;
    // The empty dictionary is stored before the file is read, so a failed open leaves an empty
    // menu cached and later calls do not try again.
    m_original = Dictionary();
    QFile file(QStringLiteral(":/plist/VoiceBroacast.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcVoiceBroadcastMenu) << "no voice broadcast menu";
        return *m_original;
    }
    // Text that is not valid JSON ends up as an empty map here, so the loop adds nothing and no
    // warning is logged.
    const QVariantMap menu = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    for (auto it = menu.cbegin(); it != menu.cend(); ++it) {
        Section rows;
        for (const QVariant &entry : it.value().toList()) {
            auto row = std::make_shared<NSCommonSettingObject>(entry.toMap());
            row->setTitle(KRLocalizedString(row->title()));
            row->accessoryValue = valueForMenuID(row->menuId);
            // Text derived from the settings wins over the subtitle in the resource. Only when
            // there is none is the resource's own subtitle, if it has one, used as a key for
            // translation.
            if (const std::optional<QString> subTitle = subTitleForMenuId(row->menuId))
                row->subTitle = *subTitle;
            else if (!row->subTitle.isEmpty())
                row->subTitle = KRLocalizedString(row->subTitle);
            rows << row;
        }
        m_original->insert(it.key(), rows);
    }
    return *m_original;
}

// Derives the visible rows on the first call and keeps them until setCurrentItemsDictionary
// replaces or clears them.
const VoiceBroacastAssistObject::Dictionary &VoiceBroacastAssistObject::currentItemsDictionary()
{
    if (m_current)
        return *m_current;
    m_current = Dictionary();
    const Dictionary &all = originalItemsDictionary();
    // With the main switch off, the menu shrinks to the first row of "part1", which leaves a
    // single section with a single row.
    if (!SettingManager::defaultManager().isVoiceBroadcastOpen()) {
        const Section first = all.value(QStringLiteral("part1"));
        if (!first.isEmpty())
            m_current->insert(QStringLiteral("part1"), {first.first()});
        return *m_current;
    }
    // Section numbers are turned into keys by keyOfSection, so the resource keys have to run from
    // "part1" without gaps. With four sections, the numbers 0 to 3 give "part1" to "part4".
    for (int section = 0; section < all.size(); ++section)
        insertItemsAtSection(section, *m_current);
    return *m_current;
}

// The pointer refers to a member of this object, so the caller must not delete it or keep it
// longer than the object.
BroadcastSettingPList *VoiceBroacastAssistObject::sportListOfCurrentType()
{
    switch (SettingManager::defaultManager().sportDataBroadcastType()) {
    case 0:
        return &m_sportDistances;
    case 1:
        return &m_sportTimes;
    default:
        return nullptr;
    }
}

// Switch rows give a boolean and "menuId_2_2" gives its subtitle text. Other ids give an invalid
// QVariant, which reads as false through toBool.
QVariant VoiceBroacastAssistObject::valueForMenuID(const QString &menuId)
{
    const SettingManager &s = SettingManager::defaultManager();
    if (menuId == QLatin1String("menuId_1_1"))
        return s.isVoiceBroadcastOpen();
    if (menuId == QLatin1String("menuId_1_2"))
        return s.isGPSBroadcastOpen();
    if (menuId == QLatin1String("menuId_1_3"))
        return s.isPositionAlarmOpen();
    if (menuId == QLatin1String("menuId_2_1"))
        return s.isSportDataBroadcastOpen();
    if (menuId == QLatin1String("menuId_3_1"))
        return s.isDepartureRouteBroadcastOpen();
    if (menuId == QLatin1String("menuId_4_1"))
        return s.isLabelBroadcastOpen();
    if (menuId == QLatin1String("menuId_2_2")) {
        if (const auto type = subTitleForMenuId(menuId))
            return *type;
    }
    return {};
}

// No value means that the settings have nothing to say about this row, which is different from an
// empty text; the menu builder then falls back to the resource.
std::optional<QString> VoiceBroacastAssistObject::subTitleForMenuId(const QString &menuId)
{
    const SettingManager &s = SettingManager::defaultManager();
    if (menuId == QLatin1String("menuId_2_2")) {
        switch (s.sportDataBroadcastType()) {
        case 0:
            return KRLocalizedString(QStringLiteral("broacast_type_distance"));
        case 1:
            return KRLocalizedString(QStringLiteral("broacast_type_time"));
        default:
            return std::nullopt;
        }
    }
    if (menuId == QLatin1String("menuId_2_3")) {
        BroadcastSettingPList *list = sportListOfCurrentType();
        if (!list)
            return std::nullopt;
        // Comparing the pointer tells which list was returned, so that a distance is looked up
        // among the distances and an interval among the times.
        return list->titleForValue(list == &m_sportDistances ? s.sportDataBroadcastDistance() : s.sportDataBroadcastInterval());
    }
    if (menuId == QLatin1String("menuId_3_2"))
        return m_routeDistances.titleForValue(s.departureRouteDistance());
    if (menuId == QLatin1String("menuId_4_2"))
        return BroadcastSettingPList::valueStringOfValues(numbers(s.labelBroadcastDistances()));
    if (menuId == QLatin1String("menuId_4_3"))
        return m_labelTypes.titleStringOfValues(numbers(s.labelBroadcastTypes()));
    return std::nullopt;
}

VoiceBroacastAssistObject::Section VoiceBroacastAssistObject::itemsForSection(int section, const Dictionary &dictionary)
{
    // An unknown key gives an empty section, so callers need no separate check for it.
    return dictionary.value(keyOfSection(section));
}

NSCommonSettingObjectPtr VoiceBroacastAssistObject::itemAtIndexPath(const platform::IndexPath &indexPath,
                                                                    const Dictionary &dictionary)
{
    const Section rows = itemsForSection(indexPath.section, dictionary);
    // A row out of range gives a null pointer, and callers have to test for it.
    return indexPath.row >= 0 && indexPath.row < rows.size() ? rows.at(indexPath.row) : nullptr;
}

void VoiceBroacastAssistObject::insertItemsAtSection(int section, Dictionary &dictionary)
{
    const QString key = keyOfSection(section);
    const Section rows = originalItemsDictionary().value(key);
    if (rows.isEmpty())
        return;
    // The first section is shown whole; in the others the first row is taken as the switch that
    // reveals the rest. A section of three rows whose switch is off is inserted as one row.
    if (section == 0 || rows.first()->accessoryValue.toBool())
        dictionary.insert(key, rows);
    else
        dictionary.insert(key, {rows.first()});
}

// Folds or unfolds one section in the visible menu without touching the setting or the row's own
// value, which the caller has to write. If the visible menu is not built yet, nothing needs doing,
// since building it reads the switch values.
void VoiceBroacastAssistObject::updateItemsForMenuId(const QString &menuId, bool isOn)
{
    // Ids that do not fold a section, such as "menuId_1_2", are not in the map and give an empty
    // key.
    const QString key = kSectionOfSwitch.value(menuId);
    if (key.isEmpty() || !m_current)
        return;
    const Section rows = originalItemsDictionary().value(key);
    if (rows.isEmpty())
        return;
    m_current->insert(key, isOn ? rows : Section{rows.first()});
}
