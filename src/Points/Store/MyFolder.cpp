/*
 * Wraps one directory handle and asks the shared point store for both counts on each call, so
 * nothing is cached here; without a store or a directory the answer is 0.
 */
#include "Points/Store/MyFolder.h"

#include "Points/Store/KDInterestedPointManager.h"

std::shared_ptr<MyFolder> MyFolder::initWithItemDirectory(const KRDirectoryPtr &directory)
{
    auto folder = std::make_shared<MyFolder>();
    folder->m_directory = directory;
    return folder;
}

quint64 MyFolder::numberOfDirectory() const
{
    auto store = KDInterestedPointManager::manager();
    return store && m_directory ? store->numberOfSubDirectoriesInDirectory(m_directory) : 0;
}

quint64 MyFolder::numberOfURLs() const
{
    auto store = KDInterestedPointManager::manager();
    return store && m_directory ? store->numberOfItemsInDirectory(m_directory, false, false) : 0;
}
