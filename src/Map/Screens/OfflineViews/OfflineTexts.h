#pragma once

#include "Controls/Style/Palette.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QXAlertView;
namespace platform {
class ViewController;
}

// What the offline map and terrain screens share: their texts filled from printf-style keys
// of the string table, the network rules they check before a download, and their drawings.
class OfflineTexts
{
public:
    // The localised key with each conversion (%@, %d, %ld, %lld, %llu, %f with its precision)
    // replaced by the next argument in turn; "%%" is a percent sign.
    static QString format(const QString &key, const QVariantList &args = {});

    // Whether the internet can be reached at all, and whether through Wi-Fi.
    static bool isReachable();
    static bool isReachableViaWiFi();
    // Reachable, and through Wi-Fi or with the Wi-Fi-only setting off.
    static bool isNetworkUsable();
    // Reachable, not on Wi-Fi and the Wi-Fi-only setting on.
    static bool wifiOnlyForbids();

    // A byte count as the screens show it.
    static QString sizeText(qint64 bytes);

    // The styled question "提示" with "取消" and "确定" over the screen's window; confirmed runs
    // only on "确定".
    static QXAlertView *confirm(platform::ViewController *screen, const QString &message,
                                std::function<void()> confirmed);
    // The plain alert "提示" with a single button.
    static void tell(platform::ViewController *screen, const QString &message, const QString &button);

    // An action sheet with the entries and "取消" last; chosen gets the entry's index.
    static void sheet(platform::ViewController *screen, const QString &title, const QStringList &entries,
                      std::function<void(int index)> chosen);

    static QColor green() { return Palette::color(PaletteRole::Brand); }
};
