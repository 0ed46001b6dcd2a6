#pragma once

#include "Platform/Device/PhotoLibrary.h"

#include <QList>
#include <QString>

// The asset entry of the picker: a library asset with the picker's own flags.
struct PVAssetModel
{
    enum class MediaType { Photo = 0, LivePhoto = 1, PhotoGif = 2, Video = 3, Audio = 4 };

    platform::PhotoAsset asset;
    MediaType type = MediaType::Photo;
    bool isSelected = false;
    // "m:ss" on video cells.
    QString timeLength;

    static PVAssetModel modelWithAsset(const platform::PhotoAsset &asset);
    // The duration text of a video cell: "0:07", "12:30", "1:02:05".
    static QString timeLengthText(double seconds);
    bool isVideo() const { return type == MediaType::Video; }
    bool isGif() const { return type == MediaType::PhotoGif; }
};

// The album entry: one album under the picker's filter, its entries and how many of them are
// in the current selection.
struct PVAlbumModel
{
    QString name;
    int count = 0;
    // The fetch result: the album with the filter its entries were read under.
    platform::PhotoCollection collection;
    platform::PhotoFetchOptions options;
    QList<PVAssetModel> models;
    QList<PVAssetModel> selectedModels;
    int selectedCount = 0;

    // Takes the selection and counts this album's assets among it.
    void setSelectedModels(const QList<PVAssetModel> &selection);
};
