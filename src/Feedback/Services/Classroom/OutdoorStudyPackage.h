#pragma once

#include <QString>

// The outdoor classroom's lesson pages on disk: the folder "OutdoorStudy" in the Documents
// folder, whose existence means a package is installed, and the server file id it came from.
// A package is unpacked into a new folder beside it that takes its place only once every
// entry is written, so a failed or interrupted unpacking leaves the installed package as it
// was and never counts as installed. Any thread; one install at a time.
class OutdoorStudyPackage
{
public:
    static inline const QString kFolderName = QStringLiteral("OutdoorStudy");
    // Inside the package folder, written before it is swapped in, so the id always names the
    // pages beside it.
    static inline const QString kFileIdFileName = QStringLiteral(".fileid");

    struct InstallResult
    {
        bool ok = false;
        QString error; // for the log; never shown
    };

    static QString folderPath();
    static bool isInstalled();
    // 0: none, or an installation that did not record it.
    static qint64 installedFileId();

    // Unpacks the zip at zipPath into a new folder and swaps it in for the installed package,
    // then records fileId. The zip is deleted in every case, and so is the new folder when
    // anything fails.
    static InstallResult install(const QString &zipPath, qint64 fileId);

    // Folders left by an unpacking that never ended (a crash, a kill): removed.
    static void removeLeftovers();
};
