#pragma once

#include "Outings/Services/Leader/GuideRecords.h"

#include <QString>

// Adds of résumé entries whose answer never came (a dropped connection, an ended process): the
// server may hold the entry. Kept across screens and launches by the user and what the entry
// says, so that before the same entry is added again the user's list on the server is searched
// for it, whichever editor adds it.
namespace ResumeAdds {
// Just before the add goes out. False when the note could not be stored: the add must not go
// then, or a lost answer would bring a second entry.
[[nodiscard]] bool sent(const OutingResume &entry, qint64 uid);
// Once an answer was read, or the entry was found on the server.
void answered(const OutingResume &entry, qint64 uid);
bool mayHaveArrived(const OutingResume &entry, qint64 uid);
// The server's entry is this one (what it says, with a server id).
bool isSameEntry(const OutingResume &local, const OutingResume &server);
} // namespace ResumeAdds
