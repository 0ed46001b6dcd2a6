#pragma once

#include <QtGlobal>

// Whose search history is read and written: the logged-in user's id, 0 while nobody is
// logged in. Histories are kept per owner so that an account never sees another's searches.
namespace SearchHistoryOwner {

qint64 currentOwnerId();

// Each history keeps at most this many entries per owner; older ones are dropped.
constexpr qint64 kMaxItemsPerOwner = 50;

} // namespace SearchHistoryOwner
