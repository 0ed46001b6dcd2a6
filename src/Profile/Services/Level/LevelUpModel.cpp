/*
 * Turns a level-up reply into a plain model and filters its awards for display on request. A
 * missing or non-numeric value reads as 0, because that is what QVariant's conversions fall back
 * to.
 */
#include "Profile/Services/Level/LevelUpModel.h"

LevelUpModel LevelUpModel::fromReply(const QVariantMap &reply)
{
    LevelUpModel model;
    model.level = reply.value(QStringLiteral("level")).toInt();
    model.registerDays = reply.value(QStringLiteral("days")).toInt();
    model.trackNum = reply.value(QStringLiteral("trackCount")).toInt();
    model.outingNum = reply.value(QStringLiteral("joinOutingCount")).toInt();
    model.dynamicNum = reply.value(QStringLiteral("communityDynamicCount")).toInt();
    model.beatPersent = double(reply.value(QStringLiteral("per")).toFloat());
    // Entries that are not maps are skipped, so awards can be shorter than the reply's list.
    for (const QVariant &entry : reply.value(QStringLiteral("awards")).toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            model.awards.append(AwardOfLevelArchivement::initWithDictionary(entry.toMap()));
    return model;
}

QList<AwardPtr> LevelUpModel::shownAwards() const
{
    return AwardSplit::fromAwards(awards).shown;
}
