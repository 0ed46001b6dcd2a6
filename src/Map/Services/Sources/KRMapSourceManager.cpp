/*
 * Builds the list of map sources from a fixed table of built-ins and the user's catalogue file,
 * and writes each later change back. The merge runs once per process behind a once flag; its
 * result is copied into the manager, whose constructor then saves it. The list copies share the
 * source objects, so an edit in place shows in each of them, while an added or removed source
 * changes the manager's own list alone. Changes go through memory first, then save(), and are
 * undone in memory when the write fails.
 */
#include "Map/Services/Sources/KRMapSourceManager.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLoggingCategory>

#include <mutex>
#include <tuple>

Q_LOGGING_CATEGORY(lcMapSources, "pendari.map.sources")

namespace {

// Plain numbers keep the table below free of QColor objects; color() makes the real colour when a
// source is built.
struct Rgb
{
    int red, green, blue;
};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kBlue{47, 49, 248};
constexpr Rgb kGreen{31, 156, 7};
constexpr Rgb kOrange{249, 175, 85};

struct BuiltIn
{
    const char *uuid;
    const char *name;
    // True when the name is a key to look up in the translations; false when it is shown as
    // written.
    bool localized;
    double maxZoom;
    quint32 system;
    qint64 tileSize;
    const char *urlTemplate; // nullptr for the platform map's own map types
    Rgb contour;
    Rgb roadNet;
};

// The catalogue order is fixed: screens and stored choices rely on it.
const BuiltIn kBuiltIns[] = {
    {"10005", "谷歌混合卫星图", true, 20, 1, 512,
     "http://mt2.google.cn/vt/lyrs=y&hl=zh-CN&gl=cn&x={x}&y={y}&z={z}&scale=2", kCyan, kOrange},
    {"10012", "谷歌卫星图", true, 19, 1, 512,
     "http://mt2.google.cn/vt/lyrs=s&hl=zh-CN&gl=cn&x={x}&y={y}&z={z}&scale=2", kCyan, kOrange},
    {"10006", "谷歌地形图", true, 20, 1, 512,
     "http://mt2.google.cn/vt/lyrs=t,r&hl=zh-CN&gl=cn&x={x}&y={y}&z={z}&scale=2", kBlue, kGreen},
    {"10000", "高德地图", true, 20, 1, 0, nullptr, kBlue, kGreen},
    {"10001", "高德卫星", true, 20, 1, 0, nullptr, kCyan, kOrange},
    {"10002", "OpenStreetMap", false, 18, 0, 256, "http://tile.openstreetmap.org/{z}/{x}/{y}.png", kBlue, kGreen},
    {"10003", "OpenCycleMap（等高线地图）", true, 18, 0, 256,
     "http://tile.opencyclemap.org/cycle/{z}/{x}/{y}.png", kBlue, kGreen},
    {"10004", "谷歌城市交通图", true, 20, 1, 512,
     "https://mt2.google.cn/vt/lyrs=m&hl=zh-CN&gl=cn&x={x}&y={y}&z={z}&scale=2", kBlue, kGreen},
    {"10007", "OCM+Landscape地形图", true, 18, 0, 256,
     "http://tile3.opencyclemap.org/landscape/{z}/{x}/{y}.png", kBlue, kGreen},
    {"10008", "徒步+骑行", true, 18, 0, 256, "http://tiles.wmflabs.org/hikebike/{z}/{x}/{y}.png", kBlue, kGreen},
};

// One table colour serves two line styles by its alpha: 1 for highlighted contours and 0.5 for
// normal ones.
QColor color(const Rgb &rgb, double alpha)
{
    QColor result(rgb.red, rgb.green, rgb.blue);
    result.setAlphaF(float(alpha));
    return result;
}

// The merged catalogue of this process (reset with the other shared instances in tests).
struct MergedCatalogue
{
    // A once flag cannot be set back, so reading the file again takes a new MergedCatalogue
    // object.
    std::once_flag once;
    QList<KRMapSourcePtr> sources;
};

// A catalogue that cannot be read as a whole is copied aside before anything replaces it, so
// the user's own sources in it can still be recovered.
void keepDamagedCatalogue(const QString &path)
{
    const QString stamp = platform::Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString copy = path + QStringLiteral(".damaged-") + stamp;
    // Two damaged files within the same second would get the same name, and QFile::copy() refuses
    // to overwrite. The suffixes -1, -2 and so on are tried until a name is free.
    for (int n = 1; QFileInfo::exists(copy); ++n)
        copy = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::copy(path, copy))
        qCWarning(lcMapSources).noquote() << "kept the damaged catalogue as" << QFileInfo(copy).fileName();
    else
        qCWarning(lcMapSources).noquote() << "could not keep the damaged catalogue" << QFileInfo(path).fileName();
}

// Starts from fresh built-ins, lays the stored settings over them and appends the user's own
// sources. It runs inside the once call of defaultMapSources(), so it must not call that method or
// create a manager, which would wait on the same flag.
QList<KRMapSourcePtr> mergeCatalogue()
{
    QList<KRMapSourcePtr> builtIns = KRMapSourceManager::builtInMapSources();
    QList<KRMapSourcePtr> stored;
    // Stays 0 when the file is absent, unreadable or has no version, which counts as older than
    // 1.6.
    float version = 0;
    const QString path = KRMapSourceManager::catalogueFilePath();
    if (QFile::exists(path)) {
        QString error;
        QFile file(path);
        // A file that cannot be opened is treated like one that cannot be decoded: no root, and
        // the built-ins alone are used.
        const std::optional<QVariant> root = file.open(QIODevice::ReadOnly)
            ? platform::KeyedArchiver::unarchive(file.readAll(), &error)
            : std::nullopt;
        bool damaged = false;
        if (!root || root->typeId() != QMetaType::QVariantMap) {
            qCWarning(lcMapSources) << "unreadable" << path << error << "- using the built-in sources";
            damaged = true;
        } else {
            const QVariantMap map = root->toMap();
            version = map.value(QStringLiteral("version")).toString().toFloat();
            for (const QVariant &entry : map.value(QStringLiteral("mapSources")).toList()) {
                // One bad entry does not cost the others: it is skipped, the rest is still read,
                // and the file counts as damaged so that a copy is kept.
                if (entry.typeId() == QMetaType::QVariantMap) {
                    stored.append(KRMapSource::decode(entry.toMap()));
                } else {
                    qCWarning(lcMapSources) << "skipping a catalogue entry that is not a source";
                    damaged = true;
                }
            }
        }
        // This must happen during the merge, because the manager's constructor saves over the file
        // right after it.
        if (damaged)
            keepDamagedCatalogue(path);
    }

    QList<KRMapSourcePtr> setAside;
    // The inner loop does not stop at the first match. If the file holds an id twice, both entries
    // are applied in file order, so the later one wins, and both are set aside.
    for (const KRMapSourcePtr &builtIn : builtIns) {
        for (const KRMapSourcePtr &source : stored) {
            if (source->uuid() != builtIn->uuid())
                continue;
            // Older catalogues stored built-ins with settings that no longer apply.
            if (version >= 1.6f)
                KRMapSourceManager::resetOrigenolMapSource(*builtIn, *source);
            // Set aside whatever the version, or the built-in would be listed a second time. With
            // version 1.5 the stored entry is dropped and the table's values stand.
            setAside.append(source);
        }
    }
    // The new list holds the same objects as builtIns, so the settings applied above are already
    // in it.
    QList<KRMapSourcePtr> result = builtIns;
    for (const KRMapSourcePtr &source : stored) {
        // A stored source marked as built-in whose id is no longer in the table is left out here,
        // so a retired built-in disappears from the list.
        if (!setAside.contains(source) && !source->isSystemMapSource())
            result.append(source);
    }
    return result;
}

} // namespace

QList<KRMapSourcePtr> KRMapSourceManager::builtInMapSources()
{
    QList<KRMapSourcePtr> sources;
    for (const BuiltIn &entry : kBuiltIns) {
        auto source = std::make_shared<KRMapSource>(QString::fromLatin1(entry.uuid));
        const QString name = QString::fromUtf8(entry.name);
        source->setName(entry.localized ? KRLocalizedString(name) : name);
        source->setMinZoomScale(1);
        source->setMaxZoomScale(entry.maxZoom);
        source->setCoordinateSystem(entry.system);
        source->setTileSize(entry.tileSize);
        // Without a template the string stays null, which encode() stores as null.
        if (entry.urlTemplate)
            source->setTileUrlTemplate(QString::fromUtf8(entry.urlTemplate));
        source->setIsSystemMapSource(true);
        source->setContourHighLightColor(color(entry.contour, 1));
        source->setContourNorColor(color(entry.contour, 0.5));
        source->setTrackNetColor(color(entry.roadNet, 1));
        sources.append(source);
    }
    return sources;
}

// Falls back to the platform's documents folder when the file manager gives no directory; an empty
// one would make the path relative to the working directory.
QString KRMapSourceManager::catalogueFilePath()
{
    QString documents = LocalFileManager::documentDirectory();
    if (documents.isEmpty())
        documents = platform::Paths::documents();
    return QDir(documents).filePath(kCatalogueFileName);
}

QList<KRMapSourcePtr> KRMapSourceManager::defaultMapSources()
{
    MergedCatalogue &catalogue = platform::Shared<MergedCatalogue>::instance();
    // Callers on several threads wait here until the first one has finished the merge, then all
    // read the finished list.
    std::call_once(catalogue.once, [&] { catalogue.sources = mergeCatalogue(); });
    return catalogue.sources;
}

// Name, id, template and the built-in mark stay as the table has them, so a new tile address in
// the table reaches users with an old catalogue. A zero size or zoom means nothing was stored:
// with a table maximum of 20, a stored 17 gives 17 and a stored 0 leaves 20.
void KRMapSourceManager::resetOrigenolMapSource(KRMapSource &builtIn, const KRMapSource &stored)
{
    if (stored.tileSize() != 0)
        builtIn.setTileSize(stored.tileSize());
    if (stored.minZoomScale() != 0)
        builtIn.setMinZoomScale(stored.minZoomScale());
    if (stored.maxZoomScale() != 0)
        builtIn.setMaxZoomScale(stored.maxZoomScale());
    // Copied without a test because 0 is a real value here, used by several rows of the table, and
    // cannot stand for missing.
    builtIn.setCoordinateSystem(stored.coordinateSystem());
    // A stored entry marked as built-in answers no colour when none was saved, and then the
    // table's colour stays.
    if (const auto c = stored.contourNorColor())
        builtIn.setContourNorColor(c);
    if (const auto c = stored.contourHighLightColor())
        builtIn.setContourHighLightColor(c);
    if (const auto c = stored.trackNetColor())
        builtIn.setTrackNetColor(c);
}

KRMapSourceManager::KRMapSourceManager() : KRMapSourceManager(catalogueFilePath()) {}

// The list comes from the shared merge whatever the path is; the path says where save() writes.
// Both members are set before the body runs, which save() needs.
KRMapSourceManager::KRMapSourceManager(const QString &path) : m_path(path), m_sources(getMapSouce())
{
    // Brings the file up to the current built-ins; a refused write leaves the old file, which
    // reads the same, and the next change writes it again.
    std::ignore = save();
}

KRMapSourceManager &KRMapSourceManager::defaultManager()
{
    return platform::Shared<KRMapSourceManager>::instance();
}

QList<KRMapSourcePtr> KRMapSourceManager::getMapSouce() const
{
    // This is the list as merged at the first read. Sources added or removed since then show in
    // allMapSources().
    return defaultMapSources();
}

KRMapSourcePtr KRMapSourceManager::getMapSourceWithId(const QString &uuid) const
{
    for (const KRMapSourcePtr &source : m_sources) {
        if (source->uuid() == uuid)
            return source;
    }
    return nullptr;
}

// The listed object is kept and overwritten field by field, because others hold pointers to it.
// Pass the edit in a separate object, such as one from copy(): the old values are recorded here,
// so whatever was already set on the listed object counts as old.
bool KRMapSourceManager::addOrUpdateMapSource(const KRMapSourcePtr &source)
{
    if (!source)
        return false;
    if (KRMapSourcePtr existing = getMapSourceWithId(source->uuid())) {
        const KRMapSourcePtr before = existing->copy();
        existing->copyPropertiesFromSourceObject(*source);
        if (save()) {
            // Posted after the write has succeeded, so observers do not see an edit that is then
            // rolled back.
            platform::NotificationCenter::defaultCenter().post(MapSourceDidUpdateNote{existing}, existing.get());
            return true;
        }
        existing->copyPropertiesFromSourceObject(*before);
        return false;
    }
    // The caller's object itself joins the list, so later changes to it show in the list and reach
    // the file with the next save.
    m_sources.append(source);
    if (save())
        return true;
    m_sources.removeOne(source);
    return false;
}

// A removed built-in is gone for this run, but the next merge starts from the whole table and
// lists it again with its shipped settings.
bool KRMapSourceManager::removeMapSourceWithId(const QString &uuid)
{
    const KRMapSourcePtr existing = getMapSourceWithId(uuid);
    if (!existing)
        return save(); // nothing to remove; the file is still brought up to date
    // The position is remembered so that a failed write puts the source back in the same place;
    // existing keeps the object alive meanwhile.
    const qsizetype at = m_sources.indexOf(existing);
    m_sources.removeAt(at);
    if (save())
        return true;
    m_sources.insert(at, existing);
    return false;
}

// Writes the whole list each time, under the current version, so that the next merge accepts the
// stored settings of built-ins.
bool KRMapSourceManager::save() const
{
    QVariantList sources;
    for (const KRMapSourcePtr &source : m_sources)
        sources.append(source->encode());
    const QVariantMap root{{QStringLiteral("mapSources"), sources}, {QStringLiteral("version"), kCatalogueVersion}};
    QString error;
    // The result is not checked: if the folder cannot be made, the write below fails and reports
    // it.
    QDir().mkpath(QFileInfo(m_path).path());
    if (platform::KeyedArchiver::archiveRootObject(root, m_path, &error))
        return true;
    qCWarning(lcMapSources) << "could not write the map source catalogue" << error;
    return false;
}
