#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Core/DataBase/KRDirectory.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Upgrade/Services/ItemDirectory.h"
#include "Upgrade/Services/LegacyTrackRecords.h"

#include <QString>

#include <functional>
#include <optional>

// Moves, once, what an older version left on the device into the current stores, before
// the user interface starts: old tracks and sport records, the recording it left
// unfinished, the old folder trees and the old file records of attachments.
//
// Data is never dropped on the way: an old row is deleted only once what it became is
// stored, so a run that stops part-way is taken up again at the next launch.
class ContactMananger;

class TrackDataBaseUpdateTransfer
{
public:
    static inline const QString kFileInfoUpdatedKey = QStringLiteral("ollaadjjjfaae");
    static inline const QString kOldestTrackTreeFile = QStringLiteral("trackDirectoryTree.arc");
    static inline const QString kTrackTreeFile = QStringLiteral("trackDirectoryTreeV3.arc");
    static inline const QString kInterestPointTreeFile = QStringLiteral("interestPointDirectoryTreeV2.arc");
    // Per installation, for whichever user is logged in when they run.
    static inline const QString kAtMessageUpdatedKey = QStringLiteral("OldAtMeeageUpdateFlag");
    static inline const QString kMessageConvertedVersionKey = QStringLiteral("message_converted_version");

    // The places a run passes; the run goes on past each only while proceed answers yes.
    enum class Checkpoint {
        TrackStored,     // an old track is stored, its old rows not yet deleted
        TrackDeleted,    // its old rows are gone
        SportStored,     // an old sport record is stored, its rows not yet deleted
        BadDataRemoved,
        FileRecordsUpdated,
        TracksTreeCarried,
    };
    using Proceed = std::function<bool(Checkpoint)>;

    static bool oldVersionDataTransfered();
    // Runs on a high-priority background queue; the completion comes on the main queue.
    static void startUpdateWithCompletionBlock(std::function<void()> completion);
    // The run itself, on the caller's thread; false when proceed stopped it.
    static bool runUpdate(const Proceed &proceed = {});

    static QString trackDirectoryFileUrl();
    static QString intrestPointDirectoryFileUrl();

    static void removeBadDataWithStoreMark(qint16 storeMark);
    static void updateOldKorvaFileInfo();
    static KorvaFileInfoPtr upgradeFileInfo(const KorvaFileInfoPtr &info);
    static void updateDirectoryTree(const Proceed &proceed = {});
    static void transferItemsInDirectory(const ItemDirectoryPtr &node, const KRDirectoryPtr &target,
                                         DataBaseManager &manager);

    // The logged-in user's messages: the old @-mention texts rewritten once, in pages.
    static void updateOldAtMessage();
    // Whether the message was rewritten: a text message in the old mention form.
    static bool replacePreAtMessage(const KorvaIMMessagePtr &message, ContactMananger &contacts);
    static bool shouldConvertOldMessagesToVersion522();
    // The notices filed under the chatters of the old layout go to their own.
    static void convertOldMessageToVersion522();
    static void convertMessageByType(quint16 messageType, qint64 fromReceiver, qint64 toReceiver);

    // The text of an old @-mention ("@USER_<id>_<content>") in the current markup, given the
    // mentioned user's display name; none when the text is no such mention.
    static std::optional<QString> replacedPreAtText(const QString &text,
                                                    const std::function<QString(qint64 userId)> &displayName);
    // Whether notices still need refiling: no version stored, or one before 5.2.2.
    static bool shouldConvertOldMessagesToVersion(const QString &storedVersion);
    // Compares runs of digits by their value: 5.2.10 orders after 5.2.2.
    static int compareVersions(const QString &a, const QString &b);

private:
    // Nothing left for the message steps; a user without messages only gets the markers.
    static bool messagesTransfered();
    // What "message_converted_version" is set to.
    static QString convertedVersion();
    static bool transferOldTracks(const Proceed &proceed);
    static bool transferOldSports(const Proceed &proceed);
};
