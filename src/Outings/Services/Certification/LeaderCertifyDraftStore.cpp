#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Device/SecureStore.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Paths.h"

#include <tuple>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <filesystem>

using platform::CipherDirection;
using platform::Crypto;
using platform::SecureStore;

namespace {
const QString kDraftFormat = QStringLiteral("EditingGuideInfo%1");
const QString kKeyItem = QStringLiteral("EditingGuideInfoKey");
const QByteArray kMagic = QByteArrayLiteral("PGD1");
constexpr int kBlock = 8;
constexpr int kDigest = 16;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        bytes[i] = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

std::optional<QByteArray> draftKey(bool create)
{
    if (auto key = SecureStore::defaultStore().dataForItem(kKeyItem); key && key->size() == kBlock)
        return key;
    if (!create)
        return std::nullopt;
    const QByteArray key = randomBytes(kBlock);
    if (!SecureStore::defaultStore().setData(key, kKeyItem))
        return std::nullopt;
    return key;
}
} // namespace

QString LeaderCertifyDraftStore::draftPath(qint64 userId)
{
    return QDir(platform::Paths::documents()).filePath(kDraftFormat.arg(userId));
}

GuideInfoPtr LeaderCertifyDraftStore::readDraft(qint64 userId)
{
    QFile file(draftPath(userId));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray stored = file.readAll();
    const auto key = draftKey(false);
    if (!key || !stored.startsWith(kMagic) || stored.size() < kMagic.size() + kBlock * 2)
        return nullptr;
    const QByteArray iv = stored.mid(kMagic.size(), kBlock);
    const auto plain = Crypto::desCbc(stored.mid(kMagic.size() + kBlock), *key, iv, CipherDirection::Decrypt);
    if (!plain || plain->size() < kDigest || Crypto::md5(plain->mid(kDigest)) != plain->left(kDigest))
        return nullptr;
    const auto archive = platform::KeyedArchiver::unarchive(plain->mid(kDigest));
    if (!archive || archive->typeId() != QMetaType::QVariantMap)
        return nullptr;
    return GuideInfo::initWithCoder(archive->toMap());
}

bool LeaderCertifyDraftStore::writeDraft(qint64 userId, const GuideInfo &info)
{
    const auto key = draftKey(true);
    if (!key)
        return false;
    const QByteArray archive = platform::KeyedArchiver::archivedData(info.encodeWithCoder());
    const QByteArray iv = randomBytes(kBlock);
    const auto cipher = Crypto::desCbc(Crypto::md5(archive) + archive, *key, iv, CipherDirection::Encrypt);
    if (!cipher)
        return false;
    QDir().mkpath(platform::Paths::documents());
    // Made owner-only from the start, then moved over the old draft in one step.
    const QString path = draftPath(userId);
    const QString temporary = path + QStringLiteral(".tmp");
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = kMagic + iv + *cipher;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    std::error_code error;
    if (written)
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (!written || error) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

std::optional<qint64> LeaderCertifyDraftStore::picturesNamingFile(const FileReferenceRegistry::File &wanted)
{
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    if (!user || !QFile::exists(draftPath(user->uid)))
        return 0; // signing out removes the drafts
    // A draft that is there but cannot be read may name it.
    const GuideInfoPtr draft = readDraft(user->uid);
    if (!draft)
        return std::nullopt;
    qint64 count = 0;
    for (qint64 id : {draft->picture_handler, draft->picture_front, draft->picture_back}) {
        if (id != 0 && FileReferenceRegistry::sameFile(wanted, {id, 0, QString()}))
            ++count;
    }
    return count;
}

void LeaderCertifyDraftStore::removeDraft(qint64 userId)
{
    QFile::remove(draftPath(userId));
}

void LeaderCertifyDraftStore::removeAllDrafts()
{
    QDir documents(platform::Paths::documents());
    for (const QString &name : documents.entryList({QStringLiteral("EditingGuideInfo*")}, QDir::Files))
        documents.remove(name);
    std::ignore = SecureStore::defaultStore().removeItem(kKeyItem); // the drafts it opened are gone
}
