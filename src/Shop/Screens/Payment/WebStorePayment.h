#pragma once

#include <QString>
#include <QUrl>

namespace platform {
class ViewController;
}

// Pay links of the web store's pages: "Trevanos.Alipays://…" and "trevanos.korvapays://…"
// with korva_pay_type 1 (Alipay) or 2 (WeChat Pay). Only a page of the maker's own origin may
// ask; the result address loads in the web page screen that asked.
class WebStorePayment
{
public:
    // The route's handler; true when the link was taken (a refused one shows its message).
    static bool payWebStoreOrder(platform::ViewController *from, const QUrl &payLink, const QUrl &pageUrl);
    // The link as the page wrote it (a whole link the web view carried in its path, or the
    // address itself).
    static QString linkText(const QUrl &payLink);
};
