#pragma once

#include <QString>

#include <initializer_list>
#include <variant>

// Fills a printf-style text from the string tables ("%lld小时前", "%02d:%02d", "%@ %@").
// Integers take d/i/u with optional l/ll, flags "0" and "-", a width and a minimum digit
// count; doubles take f; texts take @ or s; "%%" is a percent sign. Arguments are matched in
// order and a conversion of the wrong kind takes the argument as that kind, so a translated
// text can never read beyond what the caller passed.
using FormatArg = std::variant<qint64, double, QString>;

QString formatText(const QString &format, std::initializer_list<FormatArg> args);
