#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A mark point's attachment record as the track files see it, read from and written to the
// archived form the mark point holds ("FileTicket", "file_type", "file_size", "filePath",
// "file_name").
struct MarkAttachment
{
    qint64 fileId = 0;   // server id, 0 when not uploaded
    qint32 fileType = 0; // 0 picture, 1 voice, 2 video, 3 track, 4 other
    qint64 fileSize = 0;
    QString storedName;
    QString storedPath; // absolute

    static std::optional<MarkAttachment> fromFileInfo(const std::optional<QVariantMap> &fileInfo);
    QVariantMap toFileInfo() const;

    // The stored name, else the last component of the stored path.
    QString fileName() const;
    // The stored path when a file is there, else the managed path of the server id when a
    // file is there; empty otherwise.
    QString localExistFilePath() const;
};
