#pragma once

#include "Share/Services/ShareData/ShareData.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/KorvaViewController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class ShareViewController;

// Lets a subclass or caller supply the content per platform row.
class ShareViewControllerDataSource
{
public:
    virtual ~ShareViewControllerDataSource() = default;
    // The content for the row `key` (1, 2, 3, 4, 5 or 7); null keeps shareData.
    virtual ShareDataPtr shareDataOfViewController(ShareViewController *controller, quint64 key) = 0;
};

// The row keys of the share screen, as the rows carry them.
enum ShareRowKey : quint64 {
    ShareRowKey_Dynamic = 0,
    ShareRowKey_WechatTimeLine = 1,
    ShareRowKey_WechatSession = 2,
    ShareRowKey_Qzone = 3,
    ShareRowKey_Sms = 4,
    ShareRowKey_Sina = 5,
    ShareRowKey_QQ = 7,
};

// The decisions of the share screen, without widgets: which rows show and what a row shares.
class ShareViewControllerLogic
{
public:
    struct Row
    {
        quint64 key;
        QString title; // the localisation key
        QString icon;
        // Shown beside the title: what the platform will not receive (a localisation key).
        QString detail = {};
    };
    // The micro-blog's web page fetches a picture by its address only: a picture share whose
    // picture has none goes there as its text and link.
    static bool sinaPageLosesPicture(const ShareData &data);
    // The rows in display order, by the content, the kit's installed tests and the SMS switch.
    static QList<Row> rows(const ShareData *data, bool supportSms);
    // The share platform number of a row key; -2 for the feed row or an unknown key.
    static qint64 platformForKey(quint64 key);
    // The request of a row for `data` (shareType other than 1), Qzone's rules included.
    static UMShareModel modelForKey(const ShareData &data, quint64 key);
    // The request recommending the application.
    static UMShareModel recommendModelForKey(quint64 key);
    // The configured store link, empty when none is configured.
    static QString storeLink();
};

// The share screen: a grouped list of platforms that sends one prepared content. Set
// shareData and supportSms before the view loads; the rest before a row is chosen.
class ShareViewController : public KorvaViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate
{
    Q_OBJECT
public:
    using CompletionBlock = std::function<void(qint64 platformType, const std::optional<platform::SocialShareError> &error)>;
    using ClickBlock = std::function<void(qint64 platformType)>;

    explicit ShareViewController(QObject *parent = nullptr);
    ~ShareViewController() override;

    ShareDataPtr shareData() const { return m_shareData; }
    void setShareData(const ShareDataPtr &data) { m_shareData = data; }
    // 1 recommends the application; any other value shares shareData. Callers set 2.
    quint64 shareType() const { return m_shareType; }
    void setShareType(quint64 type) { m_shareType = type; }
    ShareViewControllerDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(ShareViewControllerDataSource *source) { m_dataSource = source; }
    bool supportSms() const { return m_supportSms; }
    void setSupportSms(bool support) { m_supportSms = support; }
    bool sharePicOfUnUploadTrack() const { return m_sharePicOfUnUploadTrack; }
    void setSharePicOfUnUploadTrack(bool unUploaded) { m_sharePicOfUnUploadTrack = unUploaded; }
    // After every platform share, with the platform number and the kit's error.
    void setCompletionBlock(CompletionBlock block) { m_completionBlock = std::move(block); }
    void setQqShareClickBlock(ClickBlock block) { m_qqShareClickBlock = std::move(block); }
    void setQqZoneShareClickBlock(ClickBlock block) { m_qqZoneShareClickBlock = std::move(block); }
    UMShareAssistObejct *shareAssistObejct();

    // The feed post the row would compose.
    qint8 dynamicType() const;
    qint64 dynamicTargetId() const;
    QString dynamicText() const;

    void shareDynamic();
    void shareAppByTitle(quint64 key);
    void shareCustomContentByTitle(quint64 key);
    void shareElementHandler(const AKTableViewCellData &row);

    // The rows as built when the view loaded.
    QList<AKTableViewCellDataPtr> rowModels() const { return m_rows; }
    platform::TableView *tableView() const { return m_tableView.data(); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    void share(const UMShareModel &model, qint64 platformType);

    ShareDataPtr m_shareData;
    quint64 m_shareType = 0;
    ShareViewControllerDataSource *m_dataSource = nullptr;
    bool m_supportSms = false;
    bool m_sharePicOfUnUploadTrack = false;
    CompletionBlock m_completionBlock;
    ClickBlock m_qqShareClickBlock;
    ClickBlock m_qqZoneShareClickBlock;
    UMShareAssistObejct *m_shareAssistObejct = nullptr;
    QPointer<platform::TableView> m_tableView;
    QList<AKTableViewCellDataPtr> m_rows;
};
