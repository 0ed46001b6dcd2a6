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
// Each step writes, checks the write, sets its marker and only then removes the old: a step
// refused or stopped at any point is finished at the next launch, with nothing lost and
// nothing twice.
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
    // The old recording being handed to the recorder: its local id and whether the recorder
    // holds all of it. Set before the first point goes over, cleared once its rows are gone.
    static inline const QString kRecordingHandOverKey = QStringLiteral("legacyRecordingHandOver");
    // The folders of an old tree are stored; only its archive is left to delete.
    static inline const QString kTrackTreeCarriedKey = QStringLiteral("legacyTrackTreeCarried");
    static inline const QString kPointTreeCarriedKey = QStringLiteral("legacyPointTreeCarried");

    // The places a run passes; the run goes on past each only while proceed answers yes.
    enum class Checkpoint {
        RecordingHandedOver, // the recorder holds an old recording, its marker not yet set
        TrackStored,         // an old track is stored (or handed over and marked), its rows not yet deleted
        TrackDeleted,        // its old rows are gone
        SportStored,         // an old sport record is stored, its rows not yet deleted
        BadDataRemoved,
        FileRecordStored,    // one track or point with upgraded file records is stored
        FileRecordsUpdated,
        MessagesStored,      // one page of rewritten mentions or one notice move is stored
        FolderCreated,       // one folder of an old tree is stored
        TracksTreeCarried,   // the track tree's folders are stored, its marker not yet set
        PointsTreeCarried,
    };
    using Proceed = std::function<bool(Checkpoint)>;

    static bool oldVersionDataTransfered();
    // Runs on a high-priority background queue; the completion comes on the main queue.
    static void startUpdateWithCompletionBlock(std::function<void()> completion);
    // The run itself, on the caller's thread; false when proceed stopped it.
    static bool runUpdate(const Proceed &proceed = {});

    static QString trackDirectoryFileUrl();
    static QString intrestPointDirectoryFileUrl();

    // Each answers whether every write it made was stored; its marker is set only then.
    [[nodiscard]] static bool removeBadDataWithStoreMark(qint16 storeMark);
    [[nodiscard]] static bool updateOldKorvaFileInfo(const Proceed &proceed = {});
    static KorvaFileInfoPtr upgradeFileInfo(const KorvaFileInfoPtr &info);
    static bool updateDirectoryTree(const Proceed &proceed = {});
    // Carrying again what a stopped run carried in part reuses the folders it made: the n-th
    // child folder of a name goes to the n-th folder of that name in the target.
    [[nodiscard]] static bool transferItemsInDirectory(const ItemDirectoryPtr &node, const KRDirectoryPtr &target,
                                                       DataBaseManager &manager, const Proceed &proceed = {});

    // The logged-in user's messages: the old @-mention texts rewritten once, in pages.
    [[nodiscard]] static bool updateOldAtMessage(const Proceed &proceed = {});
    // Whether the message was rewritten: a text message in the old mention form.
    static bool replacePreAtMessage(const KorvaIMMessagePtr &message, ContactMananger &contacts);
    static bool shouldConvertOldMessagesToVersion522();
    // The notices filed under the chatters of the old layout go to their own.
    [[nodiscard]] static bool convertOldMessageToVersion522(const Proceed &proceed = {});
    [[nodiscard]] static bool convertMessageByType(quint16 messageType, qint64 fromReceiver, qint64 toReceiver);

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
    // Carries one archived tree and deletes its archive; false when proceed stopped it.
    static bool carryTree(const QString &file, const QString &carriedKey, DataBaseManager &store,
                          const KRDirectoryPtr &top, Checkpoint carried, const Proceed &proceed);
};
