#pragma once

#include "Map/Services/Sources/KRMapSource.h"

#include <QList>
#include <QString>

// Posted on the main thread after a source of the catalogue took an edit and was saved, with
// that source as object. The catalogue's object is the one the maps show, changed in place, so
// no switch tells them: this note does.
inline const QString kKRMapSourceDidUpdateNote = QStringLiteral("KRMapSourceDidUpdateNotification");
struct MapSourceDidUpdateNote
{
    static const QString &name() { return kKRMapSourceDidUpdateNote; }
    KRMapSourcePtr source;
};

// The catalogue of map sources: the built-ins in their fixed order, then the user's own,
// kept in "MapSource.conf" in the documents folder. Called on the main thread.
class KRMapSourceManager
{
public:
    static inline const QString kCatalogueFileName = QStringLiteral("MapSource.conf");
    static inline const QString kCatalogueVersion = QStringLiteral("1.6");
    static inline const QString kDefaultMapSourceId = QStringLiteral("10005");

    KRMapSourceManager(); // the catalogue file in the documents folder
    explicit KRMapSourceManager(const QString &path);

    static KRMapSourceManager &defaultManager();

    // The built-ins merged with the stored catalogue: read once, then the same list.
    static QList<KRMapSourcePtr> defaultMapSources();
    // The ten built-ins as they ship, new objects on every call.
    static QList<KRMapSourcePtr> builtInMapSources();
    // The built-in takes the user's tile size, zoom range, coordinate system and colours.
    static void resetOrigenolMapSource(KRMapSource &builtIn, const KRMapSource &stored);
    static QString catalogueFilePath();

    QString path() const { return m_path; }
    QList<KRMapSourcePtr> getMapSouce() const;
    QList<KRMapSourcePtr> allMapSources() const { return m_sources; }
    KRMapSourcePtr getMapSourceWithId(const QString &uuid) const;
    // Each change is written at once; when the file is not written the list in memory is put
    // back as it was, so what is listed is what the next launch reads. A saved edit of a listed
    // source posts MapSourceDidUpdateNote.
    [[nodiscard]] bool addOrUpdateMapSource(const KRMapSourcePtr &source);
    [[nodiscard]] bool removeMapSourceWithId(const QString &uuid);
    [[nodiscard]] bool save() const;

private:
    QString m_path;
    QList<KRMapSourcePtr> m_sources;
};
