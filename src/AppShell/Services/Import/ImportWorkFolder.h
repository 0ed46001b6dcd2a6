#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class ImportWorkFolder;
using ImportWorkFolderPtr = std::shared_ptr<ImportWorkFolder>;

// A folder of its own in the temporary directory for one imported file. A package's
// attachments wait here while the user looks at the track or chooses how to import it: they
// reach the attachment storage only when the import is confirmed, so a cancelled import
// leaves nothing behind. The folder goes at the latest with its last holder.
class ImportWorkFolder
{
public:
    // Null when the folder cannot be made.
    static ImportWorkFolderPtr create();
    ~ImportWorkFolder();
    ImportWorkFolder(const ImportWorkFolder &) = delete;
    ImportWorkFolder &operator=(const ImportWorkFolder &) = delete;

    QString path() const { return m_path; }

    // Points the marks' local attachments at the files of the package (file name to path in
    // this folder). A name the package does not hold binds to nothing, never to some other
    // local file of that name.
    static void bindLocalAttachments(const KorvaTrackDataPtr &data, const QHash<QString, QString> &packageFiles);

    // The import is confirmed: the attachments of the marks that lie in this folder move to
    // the storage of their type under free names, and the marks follow them. A mark whose file
    // cannot be moved loses its attachment. The folder is removed afterwards. The paths of the
    // files now in storage, for an import that fails after all to take back.
    QStringList moveAttachmentsIntoStorage(const KorvaTrackDataPtr &data);
    static void removeStoredAttachments(const QStringList &paths);

    // The import is over without keeping anything: the folder and what is left in it go now.
    void discard();

private:
    explicit ImportWorkFolder(QString path) : m_path(std::move(path)) {}
    bool holds(const QString &file) const;

    const QString m_path;
    QMutex m_mutex;
    bool m_discarded = false;
};
