#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Checks of what the user typed before it goes to the server: identity numbers, mobile
// numbers, e-mail, QQ numbers, Chinese names, numbers and passwords. Every rule must match the
// whole text.
class StringValidators
{
public:
    // An 18-character citizen identity number with a real birth date and the check character
    // of GB 11643 (ISO 7064 MOD 11-2); only an upper-case "X" stands for 10.
    static bool isValidIDNumber(const QString &text);
    // Midnight of the birthday in the device's time zone; nothing unless isValidIDNumber.
    static std::optional<QDateTime> birthdayOfIDNumber(const QString &text);
    // 1 male, 2 female (the 17th digit odd or even); 0 unless isValidIDNumber.
    static int genderOfIDNumber(const QString &text);
    // 15 or 18 characters: digits, the last one a digit, "x" or "X"; no checksum.
    static bool validateIdentityCard(const QString &text);

    // 11 digits of a mainland mobile number: 13x to 19x, but for the unused 154.
    static bool isValidMobile(const QString &text);
    // At least 9 characters, digits only.
    static bool isValidMobilePhoneNumber(const QString &text);
    // name@domain.tld, the top-level domain two letters or more.
    static bool validateEmail(const QString &text);
    static bool isValidMailAddress(const QString &text) { return validateEmail(text); }
    // 5 to 11 digits without a leading zero.
    static bool isValidateQQ(const QString &text);

    // One or more characters, every one a CJK unified ideograph (the basic block and its
    // extensions, also beyond the basic plane).
    static bool isChinese(const QString &text);
    // At least one CJK unified ideograph.
    static bool includeChinese(const QString &text);

    static bool isValidNumberString(const QString &text);      // "123"
    static bool isValidFloatNumberString(const QString &text); // "12", "12.", "12.5"; not ".5"
    static bool isValidPassword(const QString &text);          // not empty
    static bool isValidPassword6(const QString &text);         // 6 to 16 characters

    // False for nothing, the null marker, the empty text and text of spaces only (a tab or a
    // line break is content).
    static bool isValidString(const QVariant &value);
    static bool isValidString(const QString &text);
    // The argument occurs in the text; an empty or null argument is never found.
    static bool isContainsString(const QString &text, const QString &part);

    // The codes of CJK unified ideographs, U+4E00 to U+9FFF and the extension blocks.
    static bool isCJKUnifiedIdeograph(char32_t code);
};
