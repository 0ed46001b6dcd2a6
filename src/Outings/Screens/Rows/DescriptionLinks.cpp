/*
 * Finds web addresses and telephone numbers in a description and decides what a tap on one may do.
 * detectLinks() only writes anchors into the document; nothing is judged until linkTapped() passes
 * the href through tappableUrl(), so detected links and the writer's own meet the same check
 * there. What passes is put to the user as a question, except a number where nothing can call, and
 * open() then calls the number or shows the page.
 */
#include "Outings/Screens/Rows/DescriptionLinks.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/PhoneCallUtility.h"
#include "Controls/Navigation/ViewControllerUtility.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The address alternative stands first and takes a whole address, so a mobile number inside its
// path is not matched a second time. The digit checks on both sides keep longer runs out: 11
// digits can match, the same 11 in the middle of a 16-digit order number do not.
const QRegularExpression &descriptionLinkPattern()
{
    // Web addresses with a scheme or a leading "www.", and mainland mobile and landline
    // numbers standing on their own.
    static const QRegularExpression pattern(
        QStringLiteral("(?<url>(?:https?://|www\\.)[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+)"
                       "|(?<tel>(?<![\\d])(?:\\+?86[- ]?)?1[3-9]\\d{9}(?![\\d])|(?<![\\d])0\\d{2,3}-\\d{7,8}(?![\\d]))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

std::optional<QUrl> DescriptionLinks::tappableUrl(const QString &href)
{
    // Strict parsing turns a malformed address down instead of repairing it into one the user did
    // not see.
    const QUrl url(href.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // User info before the host is refused because it can make an address read like one host while
    // it leads to another.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()
        && url.userInfo().isEmpty())
        return url;
    if (scheme == QLatin1String("tel")) {
        // Only the path is matched, 3 to 20 digits or hyphens after an optional plus: "110"
        // passes, "10" and "*100" do not.
        static const QRegularExpression digits(QStringLiteral("^\\+?[0-9\\-]{3,20}$"));
        if (digits.match(url.path()).hasMatch())
            return url;
    }
    return std::nullopt;
}

bool DescriptionLinks::carriesUserAuth(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && QWebViewController::isOwnPageOrigin(url);
}

void DescriptionLinks::detectLinks(QTextDocument *document)
{
    if (!document)
        return;
    struct Found
    {
        int position;
        int length;
        QString href;
    };
    QList<Found> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (auto it = descriptionLinkPattern().globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            QString href;
            if (!match.captured(QStringLiteral("url")).isEmpty()) {
                QString address = match.captured(QStringLiteral("url"));
                // The pattern also takes punctuation that ends the sentence, so it is cut here,
                // and the linked length below is the shortened size.
                while (!address.isEmpty() && QStringLiteral(".,;:!?)'").contains(address.back()))
                    address.chop(1);
                href = address.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("https://") + address
                                                                                      : address;
                found.append({block.position() + int(match.capturedStart()), int(address.size()), href});
            } else {
                QString number = match.captured(QStringLiteral("tel"));
                number.remove(u' ');
                // The space leaves the href but stays in the linked length: "+86 13800000000"
                // marks 15 characters and gives "tel:+8613800000000".
                found.append({block.position() + int(match.capturedStart()), int(match.capturedLength()),
                              QStringLiteral("tel:") + number});
            }
        }
    }
    for (const Found &f : found) {
        QTextCursor cursor(document);
        // charFormat() describes the character before the cursor, so one past the start asks about
        // the link's first character.
        cursor.setPosition(f.position + 1);
        if (cursor.charFormat().isAnchor())
            continue; // the writer's own link stays as written
        cursor.setPosition(f.position);
        cursor.setPosition(f.position + f.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(f.href);
        format.setForeground(Palette::color(PaletteRole::Link));
        format.setFontUnderline(true);
        cursor.mergeCharFormat(format);
    }
}

platform::AlertController *DescriptionLinks::linkTapped(const QString &href)
{
    const std::optional<QUrl> url = tappableUrl(href);
    if (!url)
        return nullptr;
    const bool call = url->scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0;
    if (call && !PhoneCallUtility::canCall(url->path())) {
        // Nothing here can call: the number is copied for a phone instead of offered.
        platform::ViewController *screen = ViewControllerUtility::currentViewController();
        PhoneCallUtility::copyNumber(url->path(), screen ? screen->view() : nullptr);
        return nullptr;
    }
    const QString question = call ? KRLocalizedString(QStringLiteral("是否拨打电话？"))
                                  : KRLocalizedString(QStringLiteral("是否打开链接？"));
    const QString shown = call ? url->path() : url->toDisplayString();
    // Copied into the callback, since the answer comes after this method has returned.
    const QUrl target = *url;
    return UIAlertViewUtility::showYesOrNoWithMsg(question, shown, [target](int index) {
        if (index == 1)
            open(target);
    });
}

void DescriptionLinks::open(const QUrl &url)
{
    platform::ViewController *from = ViewControllerUtility::currentViewController();
    if (url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0) {
        PhoneCallUtility::callOrCopy(url.path(), from ? from->view() : nullptr);
        return;
    }
    // Checked before the web screen is created, so none is left without an owner.
    if (!from)
        return;
    auto *screen = QWebViewController::initWithUrl(url.toString(), carriesUserAuth(url));
    if (platform::NavigationController *navigation = from->navigationController()) {
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, true);
        return;
    }
    from->presentViewController(screen, true);
}
