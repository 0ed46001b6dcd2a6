#pragma once

#include "Core/Files/FileReferenceRegistry.h"
#include "Outings/Services/Leader/GuideRecords.h"

#include <QString>

// The unfinished certification application of each user, "EditingGuideInfo<uid>" in the
// documents folder. It holds the person's name, phone and identity card number, so the file is
// the application's archive enciphered under a key kept in the secure store, readable by the
// owner only; it is removed after a successful application and when the user signs out.
class LeaderCertifyDraftStore
{
public:
    static QString draftPath(qint64 userId);
    // None when there is no draft, or it cannot be read or deciphered.
    static GuideInfoPtr readDraft(qint64 userId);
    // Replaces the draft as a whole; false leaves the old one.
    static bool writeDraft(qint64 userId, const GuideInfo &info);
    static void removeDraft(qint64 userId);
    // Every user's draft and the key.
    static void removeAllDrafts();
    // The file registry's check: the certificate photos of the logged-in user's draft naming
    // the file; nothing when the draft is there but cannot be read.
    static std::optional<qint64> picturesNamingFile(const FileReferenceRegistry::File &file);
};
