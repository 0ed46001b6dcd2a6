/*
 * Builds the message from localized count texts, joining the added and skipped parts when both
 * apply.
 */
#include "Tracks/Services/TrackPhotos/PhotoImportMessage.h"

#include "Platform/Foundation/Localization.h"

namespace {

using platform::keytext::text;

QString importCountText(const char *key, qsizetype count)
{
    return text(key).replace(QStringLiteral("%lu"), QString::number(count));
}

} // namespace

QString photoImportMessage(qsizetype added, qsizetype skipped)
{
    // Zero added and zero skipped also end here, reporting 0 photos added.
    if (skipped == 0)
        return importCountText("已添加%lu张照片", added);
    const QString missed = importCountText("%lu张照片无法放到轨迹上", skipped);
    if (added == 0)
        return missed;
    return importCountText("已添加%lu张照片", added) + text("，") + missed;
}
