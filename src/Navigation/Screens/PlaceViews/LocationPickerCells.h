#pragma once

#include "Base/Text/AttributedText.h"
#include "Navigation/Services/PlaceSearch/KRPoiInfo.h"
#include "Navigation/Screens/PlaceViews/PlaceLinesCell.h"
#include "Platform/UI/TableView.h"

#include <optional>

// A place with the keyword it was found by; its two lines are made once, when first read,
// with the keyword's first occurrence in green.
class KeyPoiInfo
{
public:
    explicit KeyPoiInfo(KRPoiInfoPtr poi) : m_poi(std::move(poi)) {}

    KRPoiInfoPtr poi() const { return m_poi; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    // Nothing when the place has no name, respectively no address.
    std::optional<AttributedText> attributedName();
    std::optional<AttributedText> attributedAddress();

    static AttributedText highlighted(const QString &text, const QString &key, const QFont &font, const QColor &color);

private:
    KRPoiInfoPtr m_poi;
    QString m_key;
    std::optional<std::optional<AttributedText>> m_name;
    std::optional<std::optional<AttributedText>> m_address;
};

using KeyPoiInfoPtr = std::shared_ptr<KeyPoiInfo>;

// A nearby place in the picker's own list; the place attached before shows in green.
class LocationPickerCell : public PlaceLinesCell
{
    Q_OBJECT
public:
    explicit LocationPickerCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void setPoi(const KRPoiInfoPtr &poi);
    void setSelectPoi(bool selected);
};

// A place of the keyword results, the keyword marked.
class SearchLocationCell : public PlaceLinesCell
{
    Q_OBJECT
public:
    explicit SearchLocationCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    void setKeyPoiInfo(const KeyPoiInfoPtr &info);
};
