/*
 * Gives an object that watches the downloader a set of callbacks with empty bodies, so it
 * overrides just those it needs. MapDownloader keeps the delegate as a plain pointer and does not
 * own it, so clear it with setDelegate(nullptr) before the delegate is destroyed.
 */
#pragma once

#include "Map/Services/Offline/MapDownloadTaskProvider.h"

class MapDownloader;

// Follows the tile queue; every method is optional.
class MapDownloaderDelegate
{
public:
    virtual ~MapDownloaderDelegate() = default;
    virtual void willStartTask(MapDownloader &, const MapDownloadTaskPtr &) {}
    virtual void didFinishedTask(MapDownloader &, const MapDownloadTaskPtr &) {}
    virtual void taskDidFailed(MapDownloader &, const MapDownloadTaskPtr &, const QString &error) {}
    virtual void didAddProvider(MapDownloader &, const MapDownloadTaskProviderPtr &) {}
    virtual void willDeleteProvider(MapDownloader &, const MapDownloadTaskProviderPtr &) {}
    virtual void deleteProgressChanged(MapDownloader &, const MapDownloadTaskProviderPtr &, float progress) {}
    virtual void didDeleteProvider(MapDownloader &, const MapDownloadTaskProviderPtr &) {}
};
