#pragma once

#include "Outings/Services/Insurance/InsuranceRecords.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class UserDefaults;
}

// What the leader's insurance screens compute without widgets: the product card's height, the
// gift rules, the application form's rows and checks, and the success screen's texts.
namespace LeaderInsuranceLogic {

constexpr int kCardBaseHeight = 190;
constexpr int kOptionLineStep = 26;
constexpr int kNameMaxLength = 12;
constexpr int kTotalFreeDay = 200; // the monthly quota of person-days without review
// Reported through the container's success callback.
constexpr int kStateUnderReview = 1;
constexpr int kStateInsured = 2;

int cardHeight(const QXInsuranceBaseinfo *product);
QString giftRulesText();
QString termsAddress(const QString &webBaseUrl);

QString idCardText();   // "身份证"
QString passportText(); // "护照"
QString maleText();     // "男"
QString femaleText();   // "女"

// The six rows of the form. A row the user has set keeps its value when the history arrives
// late; every other row takes the earlier application's value.
class ApplicationForm
{
public:
    enum Row { Name = 0, CardKind, CardCode, Birthday, Sex, Mobile, RowCount };

    ApplicationForm();

    QString value(Row row) const;
    // A value set by the user (typed or chosen); an empty text clears the row.
    void setValue(Row row, const QString &text);
    bool isTouched(Row row) const { return m_touched.contains(row); }
    // The user typed in the row's field: the history no longer fills it.
    void markTouched(Row row) { m_touched.insert(row); }
    // Fills the rows the user has not set from an earlier application.
    void applyHistory(const KRActivityInsuranceApplyInfo &history);

    bool isIdCard() const { return value(CardKind) != passportText(); }
    // The document number's end of editing: stores it and, for a valid national ID, sets the
    // birthday and sex from it. Returns the message to show, if any.
    std::optional<QString> endEditingCardCode(const QString &text);
    // The mobile's end of editing: a plausible number is stored, another non-empty one
    // reported and left out.
    std::optional<QString> endEditingMobile(const QString &text);

    // The first failed check's message, or nothing when the entries may be sent.
    std::optional<QString> validationMessage() const;
    KRActivityInsuranceApplyInfo record(qint64 outingId, qint64 userId) const;

    QDate pickerStartDate() const { return m_birthdayDate; }
    void setBirthday(const QDate &date);

private:
    void store(Row row, const QString &text);

    QString m_values[RowCount];
    QSet<int> m_touched;
    QDate m_birthdayDate;
};

// The success screen.
QString successMessage(bool certifiedLeader, bool noExemption, qint64 totalFreeDay);
bool showsLeftDay(bool certifiedLeader, qint64 leftDay);
int reportedState(bool noExemption);
// Whether the logged-in user is a certified leader (certification status 3).
bool isAuthenticationLeader();

// The leaders' chat group: its number and join key are deployment settings in the defaults.
constexpr const char *kLeaderGroupNumberSetting = "kOutingLeaderGroupNumber";
constexpr const char *kLeaderGroupKeySetting = "kOutingLeaderGroupKey";
qint64 configuredGroupNumber(const platform::UserDefaults &defaults);
// The group-card address; nothing without a configured key.
std::optional<QUrl> groupCardUrl(const platform::UserDefaults &defaults, qint64 groupNumber);

} // namespace LeaderInsuranceLogic
