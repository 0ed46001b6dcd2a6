#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// A telephone number the user tapped. The desktop calls only through a program that takes
// "tel:" links; where there is none, or it refuses the number, the number goes to the
// clipboard and a short message says so, for the user to dial it on a phone.
namespace PhoneCallUtility {

QUrl telUrl(const QString &number);
// Whether a program of the desktop takes the number's "tel:" link.
bool canCall(const QString &number);
// Hands the number to that program; when nothing takes it, copies it instead. True if handed.
bool callOrCopy(const QString &number, QWidget *messageOver);
// Puts the number on the clipboard and shows "<number>已复制到粘贴板" over the view (the key
// window's screen without one).
void copyNumber(const QString &number, QWidget *messageOver);

} // namespace PhoneCallUtility
