#pragma once

#include <QDateTime>
#include <QString>

// One elevation tile converted on its own (not as part of an area download).
struct ContourRegionFileInfo
{
    static constexpr int kConverted = 5;

    qint64 tifID = 0;
    QDateTime updateDate;
    int status = kConverted;
    QString address;
    QString storeID;
};
