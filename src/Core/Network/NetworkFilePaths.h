#pragma once

// Lets the HTTP engine write downloads by file id to the managed paths of the file layout.
// Start-up calls it once, after LocalFileManager::initFileDirectories.
void installNetworkFilePaths();
