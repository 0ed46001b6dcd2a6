/*
 * Wraps a directory as a list row and builds the display summary from it, asking the store for the
 * counts each time instead of caching them.
 */
#include "Points/Services/Store/MyFolder.h"

#include "Points/Services/Store/KDInterestedPointManager.h"

std::shared_ptr<MyFolder> MyFolder::initWithItemDirectory(const KRDirectoryPtr &directory)
{
    auto folder = std::make_shared<MyFolder>();
    folder->m_directory = directory;
    return folder;
}

quint64 MyFolder::numberOfDirectory() const
{
    // manager() gives a fresh instance with its own context, so one summaryOf call on a folder
    // with a directory creates two.
    auto store = KDInterestedPointManager::manager();
    return store && m_directory ? store->numberOfSubDirectoriesInDirectory(m_directory) : 0;
}

quint64 MyFolder::numberOfURLs() const
{
    auto store = KDInterestedPointManager::manager();
    return store && m_directory ? store->numberOfItemsInDirectory(m_directory, false, false) : 0;
}

std::optional<FolderSummary> MyFolder::summaryOf(const std::shared_ptr<MyFolder> &folder)
{
    if (!folder)
        return std::nullopt;
    FolderSummary summary;
    summary.checked = folder->isChecked();
    summary.forbidden = folder->isForbidSelect();
    summary.hasDirectory = folder->directory() != nullptr;
    // Without a directory, name and counts keep their FolderSummary defaults; hasDirectory tells
    // that case from an empty folder.
    if (summary.hasDirectory) {
        summary.name = folder->directory()->name();
        summary.itemCount = folder->numberOfURLs();
        summary.folderCount = folder->numberOfDirectory();
    }
    return summary;
}
