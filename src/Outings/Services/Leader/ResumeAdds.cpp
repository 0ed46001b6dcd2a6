/*
 * Notes which résumé entries were sent without an answer yet, and compares a local entry with one
 * from the server. sent, answered and mayHaveArrived must build the same key for the same entry,
 * so all three go through key() and one shared store.
 */
#include "Outings/Services/Leader/ResumeAdds.h"

#include "Core/Network/RetryRecords.h"

#include <QCryptographicHash>

namespace {

UnansweredPosts &unansweredAdds()
{
    static UnansweredPosts posts(QStringLiteral("resumeAddsAwaitingAnswerSince"));
    return posts;
}

std::optional<qint64> seconds(const std::optional<QDateTime> &time)
{
    // Missing and invalid times both become nothing, so two entries without a time compare equal;
    // milliseconds are dropped.
    return time && time->isValid() ? std::optional<qint64>(time->toSecsSinceEpoch()) : std::nullopt;
}

// What the entry says, not the words themselves: the key is kept in the defaults.
QString key(const OutingResume &entry, qint64 uid)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The closing byte after each part keeps "ab", "c" apart from "a", "bc". Changing the parts or
    // their order changes the keys, and notes already stored would no longer be found.
    for (const QString &part : {entry.name, QString::number(seconds(entry.time).value_or(-1)), entry.address, entry.content,
                                QString::number(entry.certificate)}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\x1f", 1));
    }
    return QStringLiteral("%1:%2").arg(uid).arg(QString::fromLatin1(hash.result().toHex()));
}

} // namespace

bool ResumeAdds::sent(const OutingResume &entry, qint64 uid) { return unansweredAdds().sent(key(entry, uid)); }

void ResumeAdds::answered(const OutingResume &entry, qint64 uid) { unansweredAdds().answered(key(entry, uid)); }

bool ResumeAdds::mayHaveArrived(const OutingResume &entry, qint64 uid)
{
    return unansweredAdds().firstSent(key(entry, uid)).has_value();
}

bool ResumeAdds::isSameEntry(const OutingResume &local, const OutingResume &server)
{
    return server.resumeId > 0 && server.name == local.name && seconds(server.time) == seconds(local.time)
           && server.address == local.address && server.content == local.content
           && server.certificate == local.certificate;
}
