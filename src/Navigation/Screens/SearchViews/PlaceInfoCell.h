#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"

#include <QString>

// One suggested place: its name, and its city followed by its district when it has one.
class PlaceInfoCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("PlaceInfoCell");

    explicit PlaceInfoCell(QWidget *parent = nullptr);
    const PlaceInfo &placeInfo() const { return m_placeInfo; }
    void setPlaceInfo(const PlaceInfo &place);

private:
    PlaceInfo m_placeInfo;
};
