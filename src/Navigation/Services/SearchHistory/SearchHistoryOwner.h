#pragma once

#include "Platform/Store/Predicate.h"
#include "Platform/Store/StoreContext.h"

#include <QString>
#include <QtGlobal>

// Whose search history is read and written: the logged-in user's id, 0 while nobody is
// logged in. Histories are kept per owner so that an account never sees another's searches.
namespace SearchHistoryOwner {

qint64 currentOwnerId();

// Each history keeps at most this many entries per owner; older ones are dropped.
constexpr qint64 kMaxItemsPerOwner = 50;

// The current owner's records of a history entity (by its "userId"); every query and change
// goes through it. Records from before histories had owners carry none and are seen by nobody.
platform::Predicate ownRecords();
// Deletes the current owner's records past the newest kMaxItemsPerOwner (by "updateTime").
void dropOldestBeyondLimit(const platform::StoreContextPtr &context, const QString &entity);

} // namespace SearchHistoryOwner
