#include "Platform/Device/AdvertisingIdentifier.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QUuid>

namespace platform {

QString AdvertisingIdentifier::advertisingIdentifier()
{
    return installationIdentifier(QStringLiteral("advertising-identifier"));
}

QString AdvertisingIdentifier::installationIdentifier(const QString &fileName)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const QString path = QDir(Paths::library()).filePath(fileName);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QUuid uuid = QUuid::fromString(QString::fromLatin1(existing.readAll().trimmed()));
        if (!uuid.isNull())
            return uuid.toString(QUuid::WithoutBraces).toUpper();
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Unkept, the identifier is made anew at the next start: nothing the user made is lost.
    if (!writeFileAtomically(path, made.toLatin1()))
        qCWarning(lcFoundation).noquote() << "cannot keep the installation identifier in" << path;
    return made;
}

} // namespace platform
