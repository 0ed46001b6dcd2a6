#pragma once

#include "Core/DataBase/FolderSummary.h"
#include "Core/DataBase/KRDirectory.h"

#include <optional>

// A folder as a row of the folder lists, with its selection marks.
class MyFolder
{
public:
    static std::shared_ptr<MyFolder> initWithItemDirectory(const KRDirectoryPtr &directory);

    KRDirectoryPtr directory() const { return m_directory; }
    void setDirectory(const KRDirectoryPtr &directory) { m_directory = directory; }
    bool isChecked() const { return m_isChecked; }
    void setIsChecked(bool checked) { m_isChecked = checked; }
    bool isForbidSelect() const { return m_isForbidSelect; }
    void setIsForbidSelect(bool forbid) { m_isForbidSelect = forbid; }

    // Counted anew on each call: direct sub-folders, and direct items without sub-folders.
    quint64 numberOfDirectory() const;
    quint64 numberOfURLs() const;

    // What its row shows; nullopt for no folder.
    static std::optional<FolderSummary> summaryOf(const std::shared_ptr<MyFolder> &folder);

private:
    KRDirectoryPtr m_directory;
    bool m_isChecked = false;
    bool m_isForbidSelect = false;
};

using MyFolderPtr = std::shared_ptr<MyFolder>;
