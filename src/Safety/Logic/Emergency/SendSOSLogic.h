#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <optional>

// The texts and choices of the SOS screen that need no widgets.
class SendSOSLogic
{
public:
    // The three facts the SOS screen chooses its paths by.
    struct Facts
    {
        bool card = false; // the emergency information card is complete
        bool net = false;  // a data network is there
        bool mic = false;  // the hand-microphone link is connected
    };
    // The rows of the SOS tap, by the facts.
    enum class TapRow { MicNoCard = 1, NoMicNoCard = 2, All = 3, NetNoMic = 4, MicNoNet = 5, Nothing = 6 };
    static TapRow tapRow(const Facts &facts);

    // The second field of every entry with more than one field whose second field is not empty.
    static QStringList recipients(const QString &emergencyContactsNew);
    // The position a help may name: a valid fix that is not the empty 0,0; none without one.
    static std::optional<platform::LocationCoordinate2D> helpPosition(const std::optional<platform::Location> &fix);
    // The SOS text of the SMS; without a position it says so and has no link.
    static QString smsBody(const QString &realName, const QString &coordinateText, const QString &webBaseUrl,
                           const std::optional<platform::LocationCoordinate2D> &position);
    // "呼救成功！ %02d分%02d秒后可重新呼救".
    static QString coolDownText(qint32 count);

    // The help number of running hand-microphone help, kept beside "kShouldSendHelp" so a
    // screen opened later (or after a restart) sends its network call with the same number.
    static constexpr const char *kSendHelpIDKey = "kShouldSendHelpID";
    static qint64 storedHelpID(const platform::UserDefaults &defaults);
    static void setStoredHelpID(platform::UserDefaults &defaults, qint64 helpID);
};
