#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QTextDocument;

namespace platform {
class AlertController;
}

// Links in an outing description are text anybody can write: a tap asks before anything
// opens, web pages get the user's identity only on the maker's own web origin, and nothing
// but web pages and telephone numbers is taken.
class DescriptionLinks
{
public:
    // What a tapped href may open: an http or https page, or a telephone number ("tel:").
    static std::optional<QUrl> tappableUrl(const QString &href);
    // https on the environment's web host (with or without "www.") and port exactly.
    static bool carriesUserAuth(const QUrl &url);

    // Turns web addresses and telephone numbers of the plain text into links; text that is a
    // link already is left alone.
    static void detectLinks(QTextDocument *document);

    // Asks, and on "是" opens the page over the current screen or calls the number. The
    // question, or nothing for a link that may not be opened. A number where nothing can call
    // is copied at once, and one the caller refuses is copied after the question.
    static platform::AlertController *linkTapped(const QString &href);
    static void open(const QUrl &url);
};
