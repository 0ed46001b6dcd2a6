/*
 * Turns a phone number into a "tel:" link for the desktop to open, and falls back to the clipboard
 * with a short message when the link is not taken.
 */
#include "Controls/Alerts/PhoneCallUtility.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

namespace PhoneCallUtility {

QUrl telUrl(const QString &number)
{
    QString digits = number.trimmed();
    digits.remove(u' ');
    return QUrl(QStringLiteral("tel:") + digits);
}

bool canCall(const QString &number)
{
    const QUrl url = telUrl(number);
    return url.isValid() && platform::Application::sharedApplication().canOpenURL(url);
}

bool callOrCopy(const QString &number, QWidget *messageOver)
{
    // A program may accept the link and still fail to open it, so both answers must be true before
    // the copy is skipped.
    if (canCall(number) && platform::Application::sharedApplication().openURL(telUrl(number)))
        return true;
    copyNumber(number, messageOver);
    return false;
}

void copyNumber(const QString &number, QWidget *messageOver)
{
    // Inner spaces stay here, unlike in telUrl: " 010 1234 " is copied as "010 1234" but dialled
    // as "tel:0101234".
    const QString shown = number.trimmed();
    if (shown.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(shown);
    const QString message = QStringLiteral("%1%2").arg(shown, KRLocalizedString(QStringLiteral("已复制到粘贴板")));
    if (messageOver)
        ViewProgress::showMessage(messageOver, message);
    else
        ViewProgress::showMessageOnKeyWindow(message);
}

} // namespace PhoneCallUtility
