/*
 * Shared helpers of the offline map screens: printf-style filling of localized patterns, network
 * checks that honour the Wi-Fi-only setting, small painted icons, and the alert, message and
 * action sheet dialogs. They keep no state of their own; reachability and the setting are read
 * afresh on each call. Dialog answers come back through the callbacks passed in.
 */
#include "Map/OfflineViews/OfflineTexts.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Extensions/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

// Scans the localized pattern once, copying plain text and replacing each placeholder with the
// next argument in order. For example, the pattern "%d of %.1f MB" with 3 and 12.34 gives "3 of
// 12.3 MB".
QString OfflineTexts::format(const QString &key, const QVariantList &args)
{
    const QString pattern = KRLocalizedString(key);
    QString out;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A percent sign that ends the pattern has nothing to convert and is kept as text.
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
        // Length modifiers are dropped: QVariant knows its own type, and integers are read as 64
        // bits anyway, so "%ld" and "%d" give the same text.
        while (j < pattern.size() && (pattern.at(j) == u'l' || pattern.at(j) == u'h' || pattern.at(j) == u'q'))
            ++j;
        // The pattern ended inside a placeholder, so the unfinished piece is copied as it stands.
        if (j >= pattern.size()) {
            out += pattern.mid(i);
            break;
        }
        const QChar conversion = pattern.at(j);
        // When arguments run out, an invalid QVariant stands in: it prints as nothing for "%@" and
        // as 0 for numbers.
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        if (conversion == u'@') {
            out += arg.toString();
        } else if (conversion == u'd' || conversion == u'i' || conversion == u'u') {
            out += QString::number(arg.toLongLong());
        } else if (conversion == u'f') {
            // Only the digits after the dot count here: "%.2f" leaves ".2" in spec and so 2
            // decimals. Without a dot it is 6, as in C; a bare dot means 0.
            const int dot = int(spec.indexOf(u'.'));
            const int precision = dot >= 0 ? spec.mid(dot + 1).toInt() : 6;
            out += QString::number(arg.toDouble(), 'f', precision);
        } else {
            // An unknown conversion is copied through and uses up no argument, so later
            // placeholders still get theirs.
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
    // Any connection will do unless the setting limits downloads to Wi-Fi.
    return isReachable() && (isReachableViaWiFi() || !SettingManager::defaultManager().downloadInWifiOnly());
}

bool OfflineTexts::wifiOnlyForbids()
{
    // True only when a connection exists and the setting alone blocks it. Offline, both this and
    // isNetworkUsable() are false, which lets a caller tell "no network" from "not on Wi-Fi".
    return isReachable() && !isReachableViaWiFi() && SettingManager::defaultManager().downloadInWifiOnly();
}

QString OfflineTexts::sizeText(qint64 bytes)
{
    return UnitOfFileSize::sizeStringWithSize(bytes);
}

QImage OfflineTexts::imageNamed(const QString &name)
{
    const int side = name == QLatin1String("map-gray") ? 90 : 20;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 20-unit box; s scales them, so it is 1 for the small icons and
    // 4.5 for the 90-pixel "map-gray".
    const double s = side / 20.0;
    if (name == QLatin1String("nav_search")) {
        p.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(8.5 * s, 8.5 * s), 5.5 * s, 5.5 * s);
        p.drawLine(QPointF(12.8 * s, 12.8 * s), QPointF(17.5 * s, 17.5 * s));
        // Names other than the search icon fall through to the folded map, so an unknown name
        // still gets a picture.
        return image;
    }
    // A folded map: three panels, the middle one darker; grey, or green for the map mode key.
    const QColor ink = name == QLatin1String("map_model_custom") ? green() : QColor(190, 190, 190);
    QPainterPath fold;
    fold.moveTo(2 * s, 4 * s);
    fold.lineTo(7 * s, 2 * s);
    fold.lineTo(13 * s, 4 * s);
    fold.lineTo(18 * s, 2 * s);
    fold.lineTo(18 * s, 16 * s);
    fold.lineTo(13 * s, 18 * s);
    fold.lineTo(7 * s, 16 * s);
    fold.lineTo(2 * s, 18 * s);
    fold.closeSubpath();
    p.setPen(QPen(ink, 1.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ink.lighter(130));
    p.drawPath(fold);
    p.drawLine(QPointF(7 * s, 2 * s), QPointF(7 * s, 16 * s));
    p.drawLine(QPointF(13 * s, 4 * s), QPointF(13 * s, 18 * s));
    return image;
}

QXAlertView *OfflineTexts::confirm(platform::ViewController *screen, const QString &message,
                                   std::function<void()> confirmed)
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), message,
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    // The alert holds its own copy of the callback, since it is answered after this function has
    // returned. An empty callback is allowed.
    alert->setOtherButtonAction([confirmed = std::move(confirmed)](AlertView *) {
        if (confirmed)
            confirmed();
    });
    // A null screen, or one whose view is not loaded yet, has no window to offer, so null is
    // passed.
    alert->showInWindow(screen && screen->isViewLoaded() ? screen->view()->window() : nullptr);
    return alert;
}

void OfflineTexts::tell(platform::ViewController *screen, const QString &message, const QString &button)
{
    // Only the heading is localized here; message and button are passed on as given.
    ViewControllerProgress::showMessageWithTitle(screen, KRLocalizedString(QStringLiteral("提示")), message, button);
}

void OfflineTexts::sheet(platform::ViewController *screen, const QString &title, const QStringList &entries,
                         std::function<void(int index)> chosen)
{
    auto *sheet = new platform::AlertController(title, QString(), platform::AlertController::Style::ActionSheet);
    // Entries are localization keys, and their position in the list is what `chosen` receives: the
    // second entry reports 1. The index is captured by value because the loop is over by the time
    // the user taps.
    for (int i = 0; i < entries.size(); ++i) {
        sheet->addAction({KRLocalizedString(entries.at(i)), platform::AlertAction::Style::Default,
                          [chosen, i](const platform::AlertAction &) {
                              if (chosen)
                                  chosen(i);
                          }});
    }
    // Cancel has no handler, so `chosen` is not called for it.
    sheet->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    screen->presentViewController(sheet, true);
}
