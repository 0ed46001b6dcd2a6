/*
 * Supplies the about page with its row titles, web page links, contact lines and testers' menu
 * choices. It holds no state: links are joined from the base URL in the defaults passed in, and
 * menu choices are recognised by comparing localised titles.
 */
#include "Feedback/Logic/About/AboutAppLogic.h"

#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"

QStringList AboutAppLogic::rowTitles()
{
    // The order must follow the Row enum, because pageForRow() picks a page by the same index.
    return {KRLocalizedString(QStringLiteral("common_questions")), KRLocalizedString(QStringLiteral("go_to_score")),
            KRLocalizedString(QStringLiteral("维克萨途岚宝使用教程"))};
}

QString AboutAppLogic::webPageUrl(const platform::UserDefaults &defaults, const QString &path)
{
    // Read at the tap: the testers' console may have switched the environment meanwhile.
    return defaults.stringForKey(kWebBaseUrlSetting) + path;
}

AboutAppLogic::WebPage AboutAppLogic::pageForRow(const platform::UserDefaults &defaults, int row)
{
    switch (row) {
    case CommonQuestions:
        return {webPageUrl(defaults, QStringLiteral("app/index_question_category.htm")), false};
    case Tutorial:
        return {webPageUrl(defaults, QStringLiteral("app/index_course_category.htm")), true};
    // GoToScore and an index outside the rows both end here, so an empty url means there is no
    // page to load.
    default:
        return {};
    }
}

AboutAppLogic::WebPage AboutAppLogic::updateLogPage(const platform::UserDefaults &defaults)
{
    return {webPageUrl(defaults, QStringLiteral("app/index_update_log_i.htm")), true};
}

AboutAppLogic::Contact AboutAppLogic::contactFromText(const QString &text)
{
    // "a:b:c" gives the label "a:" and the value "c"; "abc" gives "abc:" and "abc". split()
    // returns at least one part even for empty text, so first() and last() have something to read.
    const QStringList parts = text.split(QLatin1Char(':'));
    return {QStringLiteral("%1:").arg(parts.first()), parts.last()};
}

QStringList AboutAppLogic::contactKeys()
{
    return {QStringLiteral("qq_info"), QStringLiteral("wechat_info"), QStringLiteral("sina_info")};
}

QString AboutAppLogic::recordingDraftsTitle()
{
    return KRLocalizedString(QStringLiteral("查看轨迹草稿"));
}

QString AboutAppLogic::serverConsoleTitle()
{
    return KRLocalizedString(QStringLiteral("切换网络环境"));
}

QString AboutAppLogic::eventTestTitle()
{
    return KRLocalizedString(QStringLiteral("活动测试"));
}

AboutAppLogic::DeveloperChoice AboutAppLogic::developerChoiceForTitle(const QString &title)
{
    // The menu must take its button titles from these same functions, or the comparison ends in
    // None.
    if (title == recordingDraftsTitle())
        return DeveloperChoice::RecordingDrafts;
    if (title == serverConsoleTitle())
        return DeveloperChoice::ServerConsole;
    if (title == eventTestTitle())
        return DeveloperChoice::EventTest;
    return DeveloperChoice::None;
}
