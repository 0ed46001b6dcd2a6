#pragma once

#include "Base/Dates/LocalZone.h"
#include "Sport/Services/QXStepObject.h"
#include "Sport/Services/SportAccount.h"
#include "support/PendariTest.h"

#include <QDateTime>
#include <QRect>

#include <optional>

class QWidget;
class QXSportTableHeaderCell;
class QXSportTableHeaderView;

namespace sport_test {

// A local wall-clock time ("yyyy-MM-dd HH:mm[:ss]") of the pinned zone, as UTC.
QDateTime at(const char *local);

// Logs a user in (or, with uid 0, out) for the sport features.
void logIn(qint64 uid, int height = 0, double weight = 0, const QString &nickName = QStringLiteral("walker"));
void logOut();

QXStepObjectPtr piece(const char *start, const char *end, qint64 steps, qint64 serverId = 0, qint64 owner = 0);

// The header page that fills the strip's window, the one the user sees; nothing when the strip
// shows none whole.
QXSportTableHeaderCell *pageInSight(const QXSportTableHeaderView &header);

// The part of a widget that it and its parents leave in sight, in its window's coordinates;
// empty when it or a parent is hidden.
QRect shownRect(const QWidget &widget);
// The whole widget in its window's coordinates.
QRect windowRect(const QWidget &widget);

} // namespace sport_test

// A fresh home with the file layout made, a pinned zone (Shanghai unless given) and a frozen
// clock.
class SportTest : public PendariTest
{
protected:
    explicit SportTest(const char *zone = "Asia/Shanghai") : m_zoneName(zone) {}
    void SetUp() override;
    void TearDown() override;

private:
    const char *m_zoneName;
    std::optional<LocalZone> m_zone;
};
