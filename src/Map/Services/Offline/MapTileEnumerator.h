#pragma once

#include "Map/Services/Tiles/KRMapTile.h"

#include <optional>

// Walks the tiles of a task from its first, in download order.
class MapTileEnumerator
{
public:
    virtual ~MapTileEnumerator() = default;
    virtual std::optional<KRMapTile> nextObject() = 0;
};
