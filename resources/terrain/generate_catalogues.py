#!/usr/bin/env python3
"""Writes the terrain catalogues shipped with the application.

contour_tif.xml: the elevation tiles the file server offers, a regular grid of 85 x 43 tiles
of 0.75 degrees over the service area (3655 rows; the launch imports the catalogue again
until the store holds that many). loadnet.xml: the road-network blocks, 2-degree squares
around the covered cities, with the catalogue version of each row.

Run from this folder: python3 generate_catalogues.py
"""

COLUMNS, ROWS, STEP = 85, 43, 0.75
WEST, SOUTH = 72.0, 20.0
TILE_BYTES = 2884802  # a 1201 x 1201 grid of 16-bit heights

ROAD_VERSION = 1
ROAD_BLOCKS = [  # south-west corners
    (38.0, 115.0), (38.0, 117.0), (30.0, 120.0), (30.0, 118.0), (22.0, 113.0), (22.0, 111.0),
    (28.0, 102.0), (30.0, 103.0), (34.0, 108.0), (36.0, 116.0), (24.0, 117.0), (26.0, 118.0),
]


def fmt(value):
    return ("%.4f" % value).rstrip("0").rstrip(".")


def contour_rows():
    for row in range(ROWS):
        for column in range(COLUMNS):
            south = SOUTH + row * STEP
            west = WEST + column * STEP
            fid = 200000 + row * 1000 + column
            name = "N%05.2fE%06.2f.tif" % (south, west)
            yield ('  <row Fid="%d" TSize="%d" TName="%s" XMin="%s" XMax="%s" YMin="%s" YMax="%s"/>'
                   % (fid, TILE_BYTES, name, fmt(west), fmt(west + STEP), fmt(south), fmt(south + STEP)))


def road_rows():
    for index, (south, west) in enumerate(ROAD_BLOCKS):
        fid = 500001 + index
        yield ('  <row Fid="%d" TSize="%d" TName="road_%d.zip" XMin="%s" XMax="%s" YMin="%s" YMax="%s" version="%d"/>'
               % (fid, 3500000 + 125000 * index, fid, fmt(west), fmt(west + 2), fmt(south), fmt(south + 2),
                  ROAD_VERSION))


def write(path, rows):
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<catalogue>\n')
        for line in rows:
            out.write(line + "\n")
        out.write("</catalogue>\n")


if __name__ == "__main__":
    write("contour_tif.xml", contour_rows())
    write("loadnet.xml", road_rows())
