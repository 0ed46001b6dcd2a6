#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

class ExperiInfoDataManager;

// The one way writers record experience. Nothing happens unless a user is logged in; the
// day's totals (device time zone, start excluded, end included) are read and the grant saved
// in one store step, so grants racing on several threads never pass a cap; then the pending
// records go up. False when nothing was recorded.
namespace ExperienceAward {

struct Day
{
    QDateTime start;
    QDateTime end;
    qint64 userId = 0;
};

// Today's total of the type so far in, the value to grant (0 is a value) or nothing out.
using Rule = std::function<std::optional<qint64>(qint64 todayTotal)>;
// For rules that read more than one total: the store, under its lock, and the day.
using StoreRule = std::function<std::optional<qint64>(ExperiInfoDataManager &store, const Day &day)>;

enum class Cap {
    Type,          // the total over every subType and target of the type
    SubType,       // the total of the record's subType only
    TypeAndTarget, // the total of the record's target only
};

bool award(qint64 type, qint64 subType, qint64 targetId, Cap cap, const Rule &rule);
bool award(qint64 type, qint64 subType, qint64 targetId, const StoreRule &rule);
// min(step, cap - total) while the total is under the cap: the common daily rule.
Rule upTo(qint64 step, qint64 cap);
// The share grant of a share that succeeded (platform number of the share layer).
void awardShare(qint64 platformType, qint64 experienceType);

} // namespace ExperienceAward
