#pragma once

#include "Controls/Style/KitFonts.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Icons/IconId.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

// What a feed post shares as, without widgets: the platform rows, the post's web page and the
// request of one platform.
class DynamicSharelistLogic
{
public:
    struct Platform
    {
        QString title; // the localisation key
        IconId icon;
        QString platformName; // the wrapper's platform name
    };
    static constexpr double kRowHeight = 52;
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Body);

    // All five, installed or not, in display order.
    static QList<Platform> platforms();
    // The wrapper's name of a row; empty for a row that is not one of the five.
    static QString platformNameForRow(int row);

    // "<web base>spaceindex/personal_dynamic.htm?userId=…&did=…", both ids enciphered with the
    // general key and escaped; an empty userId without a logged-in user.
    static QString postLink(const QString &webBase, std::optional<qint64> userId, qint64 dynamicId);
    // The same for the environment's web base and the logged-in user.
    static QString postLink(qint64 dynamicId);
    // "<name>:<text>"; a post without text says it published a video when its first file is
    // one, else nothing after the colon.
    static QString shareTitle(const DynamicInfo &post, const QString &userName);
    // The first of the post's files with a cached picture (a video by its cover, with the play
    // mark), else the application's logo.
    static QImage thumbnail(const DynamicInfo &post);
    // The server address of the post's first picture (a video's cover); empty without one.
    static QString pictureAddress(const DynamicInfo &post);
    // A video cover with the play mark centred on it, a third of its shorter side.
    static QImage coverWithPlayMark(const QImage &cover);
    // The web page request for the platform number, from the logged-in user's view.
    static UMShareModel model(const DynamicInfo &post, qint64 platformType);
};

// "动态分享": the platforms one feed post goes to as a web page. It stays open after a share;
// experience is granted for each share that went through, and for QQ and Qzone also at the tap.
class DynamicSharelistViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit DynamicSharelistViewController(const DynamicInfoPtr &dynamic, QObject *parent = nullptr);
    ~DynamicSharelistViewController() override;

    DynamicInfoPtr dynamic() const { return m_dynamic; }
    // Made on first use, bound to this screen.
    UMShareAssistObejct *shareAssistObject();
    // A new list of row models each time.
    QList<AKTableViewCellDataPtr> sharePlatforms() const;

    // Sends the post to the platform of that wrapper name; nothing for an unknown name.
    void shareToPlatform(const QString &platformName);

    int numberOfSectionsInTableView(platform::TableView *tableView) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    DynamicInfoPtr m_dynamic;
    QPointer<UMShareAssistObejct> m_shareAssistObject;
};
