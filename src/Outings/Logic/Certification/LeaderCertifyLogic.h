#pragma once

#include "Outings/Services/Leader/GuideRecords.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The rules of the certification form without its widgets: how a draft and the server's
// copy merge, the format checks of the text rows and what a submission needs and sends.
namespace LeaderCertifyLogic {

enum class TextRow { Nickname, Name, Mobile, CardCode, Email, QQ };

// Field by field the draft wins where it has a value; then the stored application; then the
// account's nickname and phone. Gender falls back to 1, the card type is always 1.
GuideInfoPtr mergeDraft(const GuideInfoPtr &draft, const GuideInfoPtr &stored, const QString &accountNickname,
                        const QString &accountPhone);

// One optionally signed decimal integer, white space around it ignored; any length.
bool isPureInt(const QString &text);
// The red message of a non-empty text that fails its row's check; none for a good text, an
// empty one, or a row without check.
std::optional<QString> formatMessage(TextRow row, const QString &text);

// The message of the first missing item, in the order the form asks for them.
std::optional<QString> missingItemMessage(const GuideInfo &info, bool agreed);
// The application's "data": its dictionary as pretty-printed JSON.
QByteArray applicationData(const GuideInfo &info);

// Whether the status lets the user open the form, else the alert (title, message) to show.
struct Refusal
{
    QString title;
    QString message;
};
std::optional<Refusal> refusalForStatus(const GuideAuthenticationPtr &auth);

} // namespace LeaderCertifyLogic
