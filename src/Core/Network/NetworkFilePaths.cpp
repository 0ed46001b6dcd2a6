/*
 * Installs a resolver that asks LocalFileManager anew for each file, so no path is computed at
 * install time.
 */
#include "Core/Network/NetworkFilePaths.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Files/LocalFileManager.h"

void installNetworkFilePaths()
{
    HttpClientEngine::setManagedPathResolver(
        [](qint64 fileId, int fileType, int spec) { return LocalFileManager::pathForFile(fileId, fileType, spec); });
}
