/*
 * Stateless helpers for a call for help: they choose the row of the tap table, pick the SMS
 * recipients, word the texts and decide which position may be named. helpPosition() filters the
 * fix, and smsBody() takes its result, empty or not. The help number is the one thing that
 * outlasts a call, and it lives in the user defaults passed in.
 */
#include "Safety/Logic/Emergency/SendSOSLogic.h"

#include "Platform/Foundation/UserDefaults.h"

SendSOSLogic::TapRow SendSOSLogic::tapRow(const Facts &facts)
{
    // Without a card the network makes no difference; only the microphone decides.
    if (!facts.card)
        return facts.mic ? TapRow::MicNoCard : TapRow::NoMicNoCard;
    if (facts.net)
        return facts.mic ? TapRow::All : TapRow::NetNoMic;
    return facts.mic ? TapRow::MicNoNet : TapRow::Nothing;
}

QStringList SendSOSLogic::recipients(const QString &emergencyContactsNew)
{
    QStringList phones;
    if (emergencyContactsNew.isEmpty())
        return phones;
    // For example "A,123,1;B,,0;C" gives just "123": B has an empty second field and C has no
    // second field.
    for (const QString &entry : emergencyContactsNew.split(QLatin1Char(';'))) {
        const QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() > 1 && !fields.at(1).isEmpty())
            phones.append(fields.at(1));
    }
    return phones;
}

std::optional<platform::LocationCoordinate2D> SendSOSLogic::helpPosition(const std::optional<platform::Location> &fix)
{
    if (!fix)
        return std::nullopt;
    const platform::LocationCoordinate2D coordinate = fix->coordinate();
    // 0,0 is what an empty location reads as, never where a walker in need is.
    if (!coordinate.isValid() || (coordinate.latitude == 0 && coordinate.longitude == 0))
        return std::nullopt;
    return coordinate;
}

QString SendSOSLogic::smsBody(const QString &realName, const QString &coordinateText, const QString &webBaseUrl,
                              const std::optional<platform::LocationCoordinate2D> &position)
{
    if (!position) {
        const QString name = realName.isEmpty() ? QStringLiteral("我") : QStringLiteral("我是%1，").arg(realName);
        return QStringLiteral("【维克萨途岚宝】%1遇到紧急情况，请赶快前来救援，暂时无法获取我的位置").arg(name);
    }
    // The base address has to end with a slash, as "share/" follows it directly. "%f" writes six
    // decimals, so 30.5 becomes 30.500000.
    const QString link = QStringLiteral("%1share/share_station.htm?lng=%2&lat=%3")
                             .arg(webBaseUrl, QString::asprintf("%f", position->longitude),
                                  QString::asprintf("%f", position->latitude));
    const QString name = realName.isEmpty() ? QStringLiteral("我在") : QStringLiteral("我是%1，在").arg(realName);
    return QStringLiteral("【维克萨途岚宝】%1 (%2)遇到紧急情况，请赶快前来救援，地址链接为:%3").arg(name, coordinateText, link);
}

QString SendSOSLogic::coolDownText(qint32 count)
{
    // Both parts are padded to two digits: 125 seconds read as 02 and 05.
    return QStringLiteral("呼救成功！ %1分%2秒后可重新呼救")
        .arg(count / 60, 2, 10, QLatin1Char('0'))
        .arg(count % 60, 2, 10, QLatin1Char('0'));
}

qint64 SendSOSLogic::storedHelpID(const platform::UserDefaults &defaults)
{
    return defaults.objectForKey(QString::fromLatin1(kSendHelpIDKey)).toLongLong();
}

void SendSOSLogic::setStoredHelpID(platform::UserDefaults &defaults, qint64 helpID)
{
    // Zero is written as an empty QVariant, which toLongLong() reads back as 0.
    defaults.setObject(helpID ? QVariant(helpID) : QVariant(), QString::fromLatin1(kSendHelpIDKey));
}
