#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class KorvaFileInfo;
using KorvaFileInfoPtr = std::shared_ptr<KorvaFileInfo>;

// One attachment file: the server's file id once uploaded, the local path while it lives only
// on the device, its type code (LocalFileManager::FileType), size and name. Uploaders make it
// from a local path, give it the id the server returned, and the file then moves to the
// managed path of that id so that later readers find it by id.
class KorvaFileInfo
{
public:
    static constexpr const char *kArchiveClassName = "KorvaFileInfo";

    KorvaFileInfo() = default;
    virtual ~KorvaFileInfo() = default;

    static KorvaFileInfoPtr initWithFileAtPath(const QString &path, qint32 type);
    static KorvaFileInfoPtr initWithFileId(qint64 fileId, qint32 type);
    // The binary record consumed from the front of data.
    static KorvaFileInfoPtr initByExtractingDataFromData(QByteArray &data);
    // The keyed-archive form; a KorvaFileDto when the archive says so. Null for a non-map.
    static KorvaFileInfoPtr fromArchive(const QVariant &archive);

    virtual KorvaFileInfoPtr copy() const;
    // A copy that points at a local copy of the same server file (a downloaded one).
    KorvaFileInfoPtr copyWithLocalPath(const QString &path) const;

    qint64 fileID() const { return m_fileID; }
    qint32 fileType() const { return m_fileType; }
    qint32 fileSize() const { return m_fileSize; }
    void setFileSize(qint32 size) { m_fileSize = size; }

    // The path of a local copy that exists now: the stored path, else the managed path of the
    // id and type; empty when there is none.
    QString filePath() const;
    QString localExistFilePath() const { return filePath(); }
    QString fileName() const;                      // last component of filePath
    QString oldFileName() const { return m_storedName; } // as received from the server
    QString storedPath() const { return m_storedPath; }
    // The contents of the local copy, shared while someone still holds them; null without one.
    std::shared_ptr<const QByteArray> fileData() const;
    bool isValid() const { return m_fileID != 0 || !filePath().isEmpty(); }

    // Takes the server's id and moves the local file to the managed path of that id. The
    // stored path follows only a move that succeeded, so the record never points at a file
    // that is not there. True when the record now points at the managed path.
    bool setWithFileIDAndMoveFileToManagedPath(qint64 fileId);
    // As the move, but the local file is copied: the caller removes the original once the
    // record naming the copy is stored. The original's path when a copy was made, else empty.
    QString setWithFileIDAndCopyFileToManagedPath(qint64 fileId);
    // Back to a local file without server id, for a record whose new state was not stored.
    void setLocalFilePath(const QString &path)
    {
        m_fileID = 0;
        m_storedPath = path;
    }

    // For videos: the local file, else the download address of the id; empty otherwise.
    QUrl localOrCloudVideoURL() const;

    // The binary record appended to out; false, with nothing appended, when the stored name
    // is too long for the form.
    bool appendData(QByteArray &out) const;
    QByteArray makeData() const; // empty when appendData refuses
    virtual QVariantMap getDictionary() const;
    virtual QVariantMap encode() const;
    virtual void decode(const QVariantMap &archive);
    QString description() const;

    bool operator==(const KorvaFileInfo &other) const;

protected:
    void copyInto(KorvaFileInfo &target) const;
    void setFileID(qint64 fileId) { m_fileID = fileId; }
    void setFileType(qint32 type) { m_fileType = type; }
    void setStoredName(const QString &name) { m_storedName = name; }

    static QString homeRelativePath(const QString &path);
    static QString pathFromArchive(const QString &value);

private:
    qint64 m_fileID = 0;
    QString m_storedPath;
    QString m_storedName;
    qint32 m_fileType = 0;
    qint32 m_fileSize = 0;
    mutable std::weak_ptr<const QByteArray> m_fileData;
};
