#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Device/WebView.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <optional>

// "队伍直播": the maker's live page of a team, in a web view. While the team allows its live
// page to be shared, a share button sends the page's link to a platform; the button follows
// the team's flag while the screen is open.
class TeamLiveViewController : public KorvaViewController, public platform::WebViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kFailureMessageDelay = 0.5;

    explicit TeamLiveViewController(QObject *parent = nullptr);
    ~TeamLiveViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const { return m_teamInfo; }
    // Before the screen shows.
    void setTeamInfo(const KorvaIMTeamInfoPtr &team) { m_teamInfo = team; }
    // The live page link, made once on first use.
    QString urlString();
    // The share text for the team.
    QString shareText() const;
    // The picture a share carries: the team's cached picture, or "icon_team_default".
    QImage shareThumbnail() const;

    void setupRightNaviButton();
    void setupWebView();
    void shareBtnClick();
    void contentViewDidSelectedAtPlatform(const QString &platformName);
    platform::WebView *webView() const { return m_webView; }

    // platform::WebViewDelegate
    bool shouldStartLoadWithRequest(platform::WebView &webView, const platform::WebNavigation &navigation) override;
    void webViewDidFinishLoad(platform::WebView &webView) override;
    void didFailLoadWithError(platform::WebView &webView, int code, const QString &description) override;

signals:
    // After each finished or failed load of the main page.
    void pageLoadEnded(bool succeeded);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    KorvaIMTeamInfoPtr m_teamInfo;
    std::optional<QString> m_urlString;
    QPointer<platform::WebView> m_webView;
};
