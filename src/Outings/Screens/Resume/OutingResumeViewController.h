/*
 * Declares a table screen that is its own data source and the delegate of its cells. The list it
 * owns holds layouts and not raw outings, so an outing enters through
 * outingResumeLayoutFromOutingResume, and the editor's results come in through the add, edit and
 * remove methods.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Screens/Resume/OutingResumeCell.h"
#include "Outings/Screens/Resume/OutingResumeHeaderView.h"
#include "Outings/Screens/Resume/OutingResumeLayout.h"

#include <QList>
#include <QPointer>

// A leader's résumé as a list of past outings on a time line, newest additions on top, under
// the leader summary. The owner adds entries and edits or deletes each one.
class OutingResumeViewController : public UIBaseTableViewController, public OutingResumeCellDelegate
{
    Q_OBJECT
public:
    explicit OutingResumeViewController(QObject *parent = nullptr);
    ~OutingResumeViewController() override;

    qint64 customerId() const { return m_customerId; }
    // Before the screen loads.
    void setCustomerId(qint64 customerId) { m_customerId = customerId; }
    // True when the signed-in user is the customer on show; decides on the add button and on the
    // edit button of each layout at the time it is built.
    bool isMe() const;
    const QList<OutingResumeLayoutPtr> &items() const { return m_items; }
    // Null before the first answer and after a failed one. Edits made on this screen change
    // items() but not the list inside this record.
    const GuideAuthenticationSpaceDtoPtr &authenticationSpaceDto() const { return m_authenticationSpaceDto; }
    OutingResumeHeaderView *headerView() const { return m_headerView; }

    void rightBarButtonItemClick();
    void loadData();
    void updateData();
    // A cancelled code leaves the list untouched; any other failure empties it.
    void outingAuthenticateGuideDetailResponse(qint32 code, const QString &message,
                                               const GuideAuthenticationSpaceDtoPtr &space);
    OutingResumeLayoutPtr outingResumeLayoutFromOutingResume(const OutingResumePtr &resume) const;
    QList<OutingResumeLayoutPtr> outingResumeLayoutsFromOutingResumes(const std::optional<QList<OutingResumePtr>> &resumes) const;
    // The position of the first entry with the id, or -1.
    qsizetype indexOfResumeId(qint64 resumeId) const;
    void addOutingResume(const OutingResumePtr &resume);
    // May fill in certificateData on the entry passed in.
    void editOutingResume(const OutingResumePtr &resume);
    void removeOutingResume(const OutingResumePtr &resume);

    void didClickImage(OutingResumeCell *cell, KRImageView *imageView) override;
    void didClickEdit(OutingResumeCell *cell, TouchButton *button) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void pushEditor(const OutingResumePtr &resume);

    qint64 m_customerId = 0;
    // Holds no null layouts; several methods rely on this.
    QList<OutingResumeLayoutPtr> m_items;
    GuideAuthenticationSpaceDtoPtr m_authenticationSpaceDto;
    // Weak, as the table view is given the header and may delete it first.
    QPointer<OutingResumeHeaderView> m_headerView;
    bool m_loadReplaced = false; // a load another read replaced, asked again when shown again
};
