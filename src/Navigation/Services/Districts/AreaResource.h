#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The area resource shared by the area tree and the district table ("area", JSON), and the
// old index table ("area", property list). Parsed once per path; tests point the paths at
// their own files.
class AreaResource
{
public:
    static constexpr const char *kDefaultAreaPath = ":/navigation/area.json";
    static constexpr const char *kDefaultOldIndexPath = ":/navigation/plist/area.json";

    // The top-level array; nothing when the file is missing, no JSON or not an array.
    static std::optional<QVariantList> areaData();
    static std::optional<QVariantList> oldIndexData();

    // Changes whenever the paths change, so what is built from the resource can be kept.
    static quint64 generation();
    static void setAreaPath(const QString &path);
    static void setOldIndexPath(const QString &path);

private:
    static std::optional<QVariantList> load(const QString &path);
};
