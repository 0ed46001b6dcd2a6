#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextDocumentFragment>
#include <QUrl>

#include <functional>
#include <optional>

class QVBoxLayout;
class QPushButton;
class ActivityModelSelectViewController;

// The saved draft as read back: the outing, and the description the form was editing when it
// was saved, with its pictures; empty when the draft keeps its description as HTML.
class KRActivityDraftInfo : public KRActivityInfo
{
public:
    QTextDocumentFragment richDescription;
};

class ActivityModelSelectViewControllerDelegate
{
public:
    virtual ~ActivityModelSelectViewControllerDelegate() = default;
    // The draft and the system template come without id; the screen closes right after.
    virtual void activityModelSelectViewControllerSelectedActivity(ActivityModelSelectViewController *screen,
                                                                   const KRActivityBaseInfoPtr &outing) = 0;
};

// "我的模板": the system template, the user's draft and the outings the user published (from the
// local store, 10 a page, newest first); the chosen one goes to the delegate.
class ActivityModelSelectViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr const char *kModelCacheKey = "activityModelCacheKey";
    static constexpr const char *kModelPagePath = "/event_app/event_jieshao.htm";

    // The user's published outings as the local store gives them; tests swap it.
    struct PublishedSource
    {
        std::function<qint64()> count;
        // Newest first; nullopt when the page cannot be read.
        std::function<std::optional<QList<KRActivityBaseInfoPtr>>(qint32 start, qint32 length)> page;
        static PublishedSource standard();
    };

    explicit ActivityModelSelectViewController(QObject *parent = nullptr);
    ~ActivityModelSelectViewController() override;

    // Not owned.
    void setDelegate(ActivityModelSelectViewControllerDelegate *delegate) { m_delegate = delegate; }
    void setPublishedSource(PublishedSource source) { m_source = std::move(source); }

    // A new system template outing: no id, the cached template text as its description.
    static KRActivityInfoPtr modleActivityInfo();
    static QString cachedModelText();
    // "<user folder>/creatActivityDraft.draft" of the logged-in user; empty when nobody is logged in.
    static QString draftPath();
    // The draft of the current user (a KRActivityDraftInfo), or null when there is none or it
    // cannot be read. With richDescription, its rich description too.
    static KRActivityInfoPtr readDraft(QTextDocumentFragment *richDescription = nullptr);
    // The rich description an outing brings when it is a draft read back; empty otherwise.
    static QTextDocumentFragment richDescriptionOf(const KRActivityBaseInfoPtr &outing);
    // Replaces the current user's draft, with the rich description when one is being edited;
    // false (old draft kept) when it cannot be written.
    static bool writeDraft(const KRActivityInfo &outing, const QTextDocumentFragment &richDescription = {});
    // After a successful create started from a draft or the system template.
    static void removeDraft();
    // The page's address (HTTPS) on the configured public web site.
    static QUrl modelPageUrl();

    KRActivityInfoPtr draftInfo();
    KRActivityBaseInfoPtr selectedActivity() const { return m_selectedActivity; }
    void setSelectedActivity(const KRActivityBaseInfoPtr &outing) { m_selectedActivity = outing; }
    const QList<QList<KRActivityBaseInfoPtr>> &dataSourceArray() const { return m_dataSourceArray; }
    const QList<KRActivityBaseInfoPtr> &publishedSectionArray() const { return m_publishedSectionArray; }
    QList<KRActivityBaseInfoPtr> modleSection();
    qint64 currentPageIndex() const { return m_currentPageIndex; }
    bool allLoaded() const { return m_allLoaded; }
    QStringList sectionTitles() const;

    void requestActivityModelString();
    void setupDataSource();
    // False (nothing appended, page index kept) when the page could not be read.
    bool loadActivityWithPageIndex(qint64 pageIndex);
    void loadMore();
    void tapRightBar();
    void selectRow(int section, int row);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void reloadTable();
    void refreshLoadMore();

    ActivityModelSelectViewControllerDelegate *m_delegate = nullptr;
    PublishedSource m_source;
    QList<QList<KRActivityBaseInfoPtr>> m_dataSourceArray;
    QList<KRActivityBaseInfoPtr> m_modleSection;
    QList<KRActivityBaseInfoPtr> m_publishedSectionArray;
    KRActivityInfoPtr m_draftInfo;
    bool m_draftRead = false;
    KRActivityBaseInfoPtr m_selectedActivity;
    qint64 m_currentPageIndex = 1;
    bool m_allLoaded = false;
    QPointer<QWidget> m_table;
    QPointer<QVBoxLayout> m_rows;
    QPointer<QPushButton> m_loadMore;
};
