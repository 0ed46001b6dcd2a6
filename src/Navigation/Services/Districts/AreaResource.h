#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The area resource shared by the area tree and the district table ("area", JSON), and the
// old index table ("area", property list). Parsed once per path; tests point the paths at
// their own files.
//
// A row marked "retired" is an area abolished or renamed since: tracks and profiles stored
// before still carry its id. Such rows answer lookups by id only, so the table as the
// choosers and the name lookups read it leaves them out.
class AreaResource
{
public:
    static constexpr const char *kDefaultAreaPath = ":/navigation/area.json";
    static constexpr const char *kDefaultOldIndexPath = ":/navigation/plist/area.json";

    struct RetiredArea
    {
        QVariantMap object;    // the row as it stands in the resource
        QList<qint64> parents; // ids of the areas above it, the top-level one first
    };

    // The top-level array without the retired rows; nothing when the file is missing, no
    // JSON or not an array.
    static std::optional<QVariantList> areaData();
    // The retired rows of the area resource by id.
    static QHash<qint64, RetiredArea> retiredAreas();
    static std::optional<QVariantList> oldIndexData();

    // Changes whenever the paths change, so what is built from the resource can be kept.
    static quint64 generation();
    static void setAreaPath(const QString &path);
    static void setOldIndexPath(const QString &path);

    // What one path parses into.
    struct Parsed
    {
        std::optional<QVariantList> current;
        QHash<qint64, RetiredArea> retired;
    };

private:
    static Parsed load(const QString &path);
};
