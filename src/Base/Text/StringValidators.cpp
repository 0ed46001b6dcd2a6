#include "Base/Text/StringValidators.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Extensions/NullObject.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The whole text must match, as the server's own checks do. ASCII digits only: "\d" would
// also take full-width and other scripts' digits, which the server refuses.
bool matchesWhole(const QString &text, const QString &pattern)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(text).hasMatch();
}

// Weights and check characters of GB 11643-1999 (ISO 7064 MOD 11-2), by the sum's remainder.
constexpr int kIdWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr char16_t kIdCheckCharacters[11] = {u'1', u'0', u'X', u'9', u'8', u'7', u'6', u'5', u'4', u'3', u'2'};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool StringValidators::isValidIDNumber(const QString &text)
{
    if (text.size() != 18)
        return false;
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral(
        "[1-9][0-9]{5}[1-9][0-9]{3}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])[0-9]{3}[0-9X]")));
    if (!shape.match(text).hasMatch())
        return false;
    if (!QDate(text.mid(6, 4).toInt(), text.mid(10, 2).toInt(), text.mid(12, 2).toInt()).isValid())
        return false; // 0230 fits the pattern but is nobody's birthday
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (text[i].unicode() - u'0') * kIdWeights[i];
    return text[17] == QChar(kIdCheckCharacters[sum % 11]);
}

std::optional<QDateTime> StringValidators::birthdayOfIDNumber(const QString &text)
{
    if (!isValidIDNumber(text))
        return std::nullopt;
    return DateUtility::dateFromFormatedString(text.mid(6, 8), QStringLiteral("yyyyMMdd"));
}

int StringValidators::genderOfIDNumber(const QString &text)
{
    if (!isValidIDNumber(text))
        return 0;
    return (text[16].unicode() - u'0') % 2 == 1 ? 1 : 2;
}

bool StringValidators::validateIdentityCard(const QString &text)
{
    return !text.isEmpty() && matchesWhole(text, QStringLiteral("([0-9]{14}|[0-9]{17})([0-9]|[xX])"));
}

bool StringValidators::isValidMobile(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("1(3[0-9]|4[0-9]|5[0-35-9]|6[0-9]|7[0-9]|8[0-9]|9[0-9])[0-9]{8}")));
    return pattern.match(text).hasMatch();
}

bool StringValidators::isValidMobilePhoneNumber(const QString &text)
{
    return text.size() >= 9 && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

bool StringValidators::validateEmail(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")));
    return pattern.match(text).hasMatch();
}

bool StringValidators::isValidateQQ(const QString &text)
{
    return matchesWhole(text, QStringLiteral("[1-9][0-9]{4,10}"));
}

bool StringValidators::isCJKUnifiedIdeograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF)       // the basic block
           || (c >= 0x3400 && c <= 0x4DBF)    // extension A
           || (c >= 0x20000 && c <= 0x2A6DF)  // B
           || (c >= 0x2A700 && c <= 0x2EE5F)  // C, D, E, F and I
           || (c >= 0x30000 && c <= 0x323AF); // G and H
}

bool StringValidators::isChinese(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    return !codes.isEmpty() && std::all_of(codes.begin(), codes.end(), [](uint c) { return isCJKUnifiedIdeograph(c); });
}

bool StringValidators::includeChinese(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    return std::any_of(codes.begin(), codes.end(), [](uint c) { return isCJKUnifiedIdeograph(c); });
}

bool StringValidators::isValidNumberString(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

bool StringValidators::isValidFloatNumberString(const QString &text)
{
    return matchesWhole(text, QStringLiteral("[0-9]+\\.?[0-9]*"));
}

bool StringValidators::isValidPassword(const QString &text)
{
    return !text.isEmpty();
}

bool StringValidators::isValidPassword6(const QString &text)
{
    return text.size() >= 6 && text.size() <= 16;
}

bool StringValidators::isValidString(const QVariant &value)
{
    if (isNullObject(value) || value.metaType().id() != QMetaType::QString)
        return false;
    return isValidString(value.toString());
}

bool StringValidators::isValidString(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != u' '; });
}

bool StringValidators::isContainsString(const QString &text, const QString &part)
{
    return !part.isEmpty() && text.contains(part);
}
