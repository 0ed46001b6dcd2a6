/*
 * Implements the helpers shared by the offline screens: filling printf-style patterns, deciding
 * whether a download may use the present network, and showing questions, notices and action
 * sheets. The texts and patterns pass through KRLocalizedString here, apart from the messages, the
 * button of tell and the title of sheet, which callers hand over finished. The network answers are
 * computed afresh on each call from the reachability status and the Wi-Fi-only setting; nothing is
 * cached.
 */
#include "Map/Screens/OfflineViews/OfflineTexts.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

// Scans the pattern once, copying plain text and replacing conversions. For "%.2f MB" and 3.14159,
// spec becomes ".2", the conversion is 'f', and the result is "3.14 MB".
QString OfflineTexts::format(const QString &key, const QVariantList &args)
{
    const QString pattern = KRLocalizedString(key);
    QString out;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A lone percent sign at the very end has no conversion after it and is kept as text.
        if (c != u'%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern.at(i + 1) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Flags, width and precision, then length modifiers, then the conversion.
        int j = i + 1;
        QString spec;
        while (j < pattern.size() && (pattern.at(j).isDigit() || pattern.at(j) == u'.' || pattern.at(j) == u'-'))
            spec += pattern.at(j++);
        while (j < pattern.size() && (pattern.at(j) == u'l' || pattern.at(j) == u'h' || pattern.at(j) == u'q'))
            ++j;
        // The pattern ended inside a conversion, as in "50%.", so the rest is copied unchanged.
        if (j >= pattern.size()) {
            out += pattern.mid(i);
            break;
        }
        const QChar conversion = pattern.at(j);
        // When the arguments run out, an invalid QVariant stands in: empty text for %@, 0 for the
        // number conversions.
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        if (conversion == u'@') {
            out += arg.toString();
        } else if (conversion == u'd' || conversion == u'i' || conversion == u'u') {
            out += QString::number(arg.toLongLong());
        } else if (conversion == u'f') {
            const int dot = int(spec.indexOf(u'.'));
            // Six decimals without a precision, as printf does; "%.0f" gives none.
            const int precision = dot >= 0 ? spec.mid(dot + 1).toInt() : 6;
            out += QString::number(arg.toDouble(), 'f', precision);
        } else {
            // An unknown conversion is copied as it stands, and the continue skips ++next, so it
            // uses up no argument.
            out += pattern.mid(i, j - i + 1);
            i = j;
            continue;
        }
        ++next;
        i = j;
    }
    return out;
}

bool OfflineTexts::isReachable()
{
    return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
}

bool OfflineTexts::isReachableViaWiFi()
{
    return InternetReachability().currentReachabilityStatus() == InternetReachability::ReachableViaWiFi;
}

bool OfflineTexts::isNetworkUsable()
{
    return isReachable() && (isReachableViaWiFi() || !SettingManager::defaultManager().downloadInWifiOnly());
}

bool OfflineTexts::wifiOnlyForbids()
{
    // With no connection both this and isNetworkUsable() are false, which lets a caller tell
    // "offline" from "forbidden by the setting".
    return isReachable() && !isReachableViaWiFi() && SettingManager::defaultManager().downloadInWifiOnly();
}

QString OfflineTexts::sizeText(qint64 bytes)
{
    return UnitOfFileSize::sizeStringWithSize(bytes);
}

QXAlertView *OfflineTexts::confirm(platform::ViewController *screen, const QString &message,
                                   std::function<void()> confirmed)
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), message,
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    alert->setOtherButtonAction([confirmed = std::move(confirmed)](AlertView *) {
        if (confirmed)
            confirmed();
    });
    // The view is only asked for once it is loaded; otherwise the alert gets a null window.
    alert->showInWindow(screen && screen->isViewLoaded() ? screen->view()->window() : nullptr);
    return alert;
}

void OfflineTexts::tell(platform::ViewController *screen, const QString &message, const QString &button)
{
    ViewControllerProgress::showMessageWithTitle(screen, KRLocalizedString(QStringLiteral("提示")), message, button);
}

void OfflineTexts::sheet(platform::ViewController *screen, const QString &title, const QStringList &entries,
                         std::function<void(int index)> chosen)
{
    auto *sheet = new platform::AlertController(title, QString(), platform::AlertController::Style::ActionSheet);
    for (int i = 0; i < entries.size(); ++i) {
        // Each action keeps its own copy of chosen and its index; the cancel action below has no
        // handler, so cancelling never calls chosen.
        sheet->addAction({KRLocalizedString(entries.at(i)), platform::AlertAction::Style::Default,
                          [chosen, i](const platform::AlertAction &) {
                              if (chosen)
                                  chosen(i);
                          }});
    }
    sheet->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    screen->presentViewController(sheet, true);
}
