/*
 * Declares a table screen that keeps a user ID, the guide record loaded for it, the row models and
 * the header view, and that answers the table's calls about rows, heights and taps. The row models
 * are held by shared pointer, so each holder of one sees later changes to its text and frames. A
 * model's height is 0 until its updateFrame has run, so that call has to come before the height is
 * used.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Screens/Resume/OutingResumeCellFrameModel.h"
#include "Outings/Screens/Resume/OutingResumeHeaderView.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>


// A user's outdoor résumé: the leader summary above the three texts (footprint, leading
// style, other notes). The owner edits each text; everyone else reads. Loaded once.
class NewOutingResumeViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using CellModelPtr = std::shared_ptr<OutingResumeCellFrameModel>;

    explicit NewOutingResumeViewController(QObject *parent = nullptr);
    ~NewOutingResumeViewController() override;

    qint64 userId() const { return m_userId; }
    // Before the screen shows; also decides whether the résumé is the logged-in user's.
    void setUserId(qint64 userId);
    // Reads a stored flag that starts as false, so before a user ID is set the answer is that of a
    // reader, not of the owner.
    bool isMe() const { return m_isMe; }

    // Unset and empty are different states: the optional holds no list at all until one is
    // assigned, so test it before reading rows.
    const std::optional<QList<CellModelPtr>> &cellModelArray() const { return m_cellModelArray; }
    const GuideAuthenticationSpaceDtoPtr &authenticationSpaceDto() const { return m_authenticationSpaceDto; }
    // Can be null: the QPointer behind it starts empty and empties itself again when Qt deletes
    // the view.
    OutingResumeHeaderView *headerView() const { return m_headerView; }

    void loadData();
    void updateData();
    void outingAuthenticateGuideDetailResponse(qint32 code, const QString &message,
                                               const GuideAuthenticationSpaceDtoPtr &space);
    void setupDataAndView();
    void selectedCellModel(const CellModelPtr &model, platform::TableView *tableView, const platform::IndexPath &indexPath);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    qint64 m_userId = 0;
    bool m_isMe = false;
    std::optional<QList<CellModelPtr>> m_cellModelArray;
    GuideAuthenticationSpaceDtoPtr m_authenticationSpaceDto;
    QPointer<OutingResumeHeaderView> m_headerView;
    bool m_loadReplaced = false; // a load another read replaced, asked again when shown again
};
