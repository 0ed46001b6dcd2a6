#include "Profile/Logic/Search/UserSearchLogic.h"

#include "Platform/Foundation/Localization.h"

namespace {

const QString kUserSearchEllipsis = QStringLiteral("...");

} // namespace

KorvaIMUserInfoPtr UserSearchLogic::userOf(const NSTrackUserInfo &found)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = found.userId;
    user->setPicID(found.icon);
    user->nickName = found.nickname;
    user->userName = found.username;
    user->setGender(found.gender);
    user->level = found.level;
    user->userSettingInfo = UserSettingInfo::initWithDictionary(found.userSettingInfo.toMap());
    return user;
}

QString UserSearchLogic::countLine(const NSTrackUserInfo &found)
{
    QString line = KRLocalizedString(QStringLiteral("%zd条轨迹，%zd个活动，%zd条动态"));
    const qint64 counts[] = {found.trackCount, qint64(found.releaseOutingCount) + found.partakeOutingCount,
                             found.dynamicCount};
    for (qint64 count : counts) {
        const qsizetype at = line.indexOf(QStringLiteral("%zd"));
        if (at < 0)
            break;
        line.replace(at, 3, QString::number(count));
    }
    return line;
}

QString UserSearchLogic::rowText(const QString &displayName, const QString &userName)
{
    return displayName.trimmed() + QStringLiteral("(%1)").arg(userName.trimmed());
}

LeaderNameLine UserSearchLogic::highlighted(const LeaderNameLine &line, const QString &text, const QString &key,
                                            const QColor &color)
{
    if (key.isEmpty() || line.runs.isEmpty())
        return line;
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return line;
    const LeaderNameRun &name = line.runs.first();
    qsizetype shown = name.text.size();
    if (name.text != text && name.text.endsWith(kUserSearchEllipsis))
        shown -= kUserSearchEllipsis.size();
    if (at + key.size() > shown || name.text.left(shown) != text.left(shown))
        return line;

    LeaderNameLine result = line;
    QList<LeaderNameRun> runs;
    if (at > 0)
        runs.append({name.text.left(at), name.font, name.color});
    runs.append({name.text.mid(at, key.size()), name.font, color});
    if (at + key.size() < name.text.size())
        runs.append({name.text.mid(at + key.size()), name.font, name.color});
    result.runs.removeFirst();
    for (qsizetype i = runs.size() - 1; i >= 0; --i)
        result.runs.prepend(runs.at(i));
    return result;
}
