#pragma once

#include "Platform/Device/Location.h"
#include "Outings/Logic/EventProxy/SignForOthersRecordModel.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The decisions of signing in others, apart from the screen.
namespace SignInForOthersLogic {

inline constexpr double kSignRadiusMetres = 200;   // exactly 200 m is out
inline constexpr double kFreshFixSeconds = 60;     // an older fix no longer tells where the volunteer stands
inline constexpr int kMaxEntryLength = 32;
inline constexpr int kPageSize = 20;

// The screen's title for the event's running state.
QString titleForGoingState(qint8 goingState);

// A typed entry: the message that refuses it, or nothing when it makes a record.
std::optional<QString> entryRefusal(const QString &text);
// A record of a typed entry (kept as entered): a phone number when it reads as one, else a
// personal number.
SignForOthersRecordModelPtr recordForTypedText(const QString &text);

// A scanned card: a record when the text is a user card of our own hosts, else nothing.
SignForOthersRecordModelPtr recordForScannedText(const QString &text);
// The nick name the card carries after its first "nickName=", percent-decoded; the user id
// as text when the card carries none.
QString displayNameOfCard(const QString &text, qint64 userId);

// A fix that may choose points: both coordinates non-zero.
bool isUsableFix(const platform::Location &fix);
// Taken no longer than kFreshFixSeconds before now (a fix without a time counts from when it
// arrived).
bool isFreshFix(const QDateTime &fixTime, const QDateTime &now);
// The event's points less than kSignRadiusMetres from the fix, in the event's order.
QList<KRActivitySingPointPtr> pointsNear(const KROutdoorActivityInfo &event, const platform::Location &fix);
// "<group name> <point name>", as the chooser and the record show a point.
QString pointText(const KRActivitySingPoint &point);

// Fills in where and when a record was made, and by whom.
void stampRecord(SignForOthersRecordModel &record, const KRActivitySingPoint &point, qint64 activityId,
                 qint64 creatorId, const QDateTime &time);

} // namespace SignInForOthersLogic
