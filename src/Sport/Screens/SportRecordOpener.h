#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <functional>

class KorvaViewController;
class SportRecordDeleteListener;

// Opens one sport record from a list: the detail with its map for a record with points (read
// in full from the track store first), the picture card otherwise. The callback runs after
// the record was deleted there.
class SportRecordOpener
{
public:
    static void open(KorvaViewController *from, const KorvaTrackInfoPtr &record, std::function<void()> didDelete,
                     SportRecordDeleteListener *listener = nullptr);
};
