#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// The numbers of the level explanation: a level's threshold and how much of the bar is full.
namespace LevelAboutLogic {

// 120 for level 1, 480 for 2, L·(L+1)·110 up to 29 (and for 0 or less), L·(L−1)·110 from 30
// on; saturated instead of overflowing.
qint64 needExpForLevel(qint64 level);
// The filled part of a track of trackWidth: 0 without points or threshold, never less than 0
// nor more than the track (points past the threshold fill it).
double fillWidth(double trackWidth, qint64 getExp, qint64 needExp);
// The row dictionary with "title", "detailText" and "imageString".
QVariantMap cellData(const QString &title, const QString &detailText, const QString &imageString);
// The seven rows of what earns experience, in order.
QList<QVariantMap> explanationRows();

} // namespace LevelAboutLogic
