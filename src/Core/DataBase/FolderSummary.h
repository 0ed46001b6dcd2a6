#pragma once

#include <QString>

// What a folder row shows of a folder of a track or interest point list.
struct FolderSummary
{
    QString name;
    quint64 itemCount = 0;
    quint64 folderCount = 0;
    bool checked = false;
    bool forbidden = false;
    // False for a folder record whose directory is gone: the row shows no text.
    bool hasDirectory = true;
};
