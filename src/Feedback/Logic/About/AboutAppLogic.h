#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class UserDefaults;
}

// The about page's decisions, without widgets: its rows and what each opens, the contact
// lines of its footer, the heights that follow the width, and the testers' menu.
class AboutAppLogic
{
public:
    enum Row : int { CommonQuestions = 0, GoToScore = 1, Tutorial = 2 };
    static constexpr int kRowCount = 3;
    static constexpr double kRowHeight = 44;

    // The row titles, in row order, localised.
    static QStringList rowTitles();

    // A help page of the maker's web site: the web base URL the defaults hold at the moment
    // joined to the path with no separator, and whether the page is told who the user is.
    struct WebPage
    {
        QString url;
        bool withUserAuth = false;
    };
    static QString webPageUrl(const platform::UserDefaults &defaults, const QString &path);
    // The page a row opens; none (an empty url) for the review row, which leaves for the store.
    static WebPage pageForRow(const platform::UserDefaults &defaults, int row);
    static WebPage updateLogPage(const platform::UserDefaults &defaults);

    // A contact line "label:value": the label is the part before the first colon followed by a
    // colon, the value the part after the last colon; a text without a colon is both.
    struct Contact
    {
        QString label;
        QString value;
    };
    static Contact contactFromText(const QString &text);
    // The localisation keys of the footer's three lines, in order.
    static QStringList contactKeys();

    static double headerHeightForWidth(double width) { return width * 0.5 + 10; }
    static double footerHeightForWidth(double width) { return width * 0.5; }

    // The testers' menu: the choice its button title names (localised titles).
    enum class DeveloperChoice { None = 0, RecordingDrafts = 1, ServerConsole = 2, EventTest = 3 };
    static DeveloperChoice developerChoiceForTitle(const QString &title);
    static QString recordingDraftsTitle();
    static QString serverConsoleTitle();
    static QString eventTestTitle();
};
