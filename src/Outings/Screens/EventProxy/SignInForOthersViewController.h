#pragma once

#include "Controls/Pickers/PickerPopupView.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Outings/Screens/EventProxy/EntryScoreTableViewCell.h"
#include "Outings/Services/EventProxy/SignForOthersRecordCoreData.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>

namespace platform {
class Location;
struct Notification;
}

// A volunteer signs other participants in at a sign-in point within 200 m: by their personal
// or phone number, or by scanning their user card. Each sign-in is stored, sent at once, and
// listed newest first with its upload state; the event watcher re-sends what did not go.
class SignInForOthersViewController : public UIBaseTableViewController,
                                      public EntryScoreTableViewCellDelegate,
                                      public PickerPopupViewDelegate
{
    Q_OBJECT
public:
    explicit SignInForOthersViewController(QObject *parent = nullptr);
    ~SignInForOthersViewController() override;

    KROutdoorActivityInfoPtr activityInfo() const { return m_activityInfo; }
    // Set once, before the screen shows.
    void setActivityInfo(const KROutdoorActivityInfoPtr &event);

    bool isActivityOnGoing() const { return m_isActivityOnGoing; }
    bool isLocationEnable() const { return m_isLocationEnable; }
    const QList<KRActivitySingPointPtr> &currentSignPoints() const { return m_currentSignPoints; }
    const QList<SignForOthersRecordModelPtr> &recordArray() const { return m_recordArray; }
    EntryScoreTableViewCell *entryScoreCell() const { return m_entryScoreCell; }
    PickerPopupView *pointChooser() const { return m_pointChooser; }
    bool isNeedHighlightCell() const { return m_isNeedHighlightCell; }

    // The entry row.
    void entryScoreTableViewCellDidConfirmText(EntryScoreTableViewCell *cell, const QString &text) override;
    void entryScoreTableViewCellQREntryBtnClicked(EntryScoreTableViewCell *cell) override;
    // The scanner's text, as read.
    void getQRmessagstr(const QString &text);
    // The point chooser.
    void pickerPopupViewDidSelectedRow(qint64 row) override;

    // Appends the next page of the event's records; the number it brought.
    int loadRecord();
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    void didUpdateLocationHandler();
    void applicationWillEnterForegroundHandler();
    void signForOtherRecordDidUpdateNoteHandle(const QList<SignForOthersRecordModelPtr> &updated);

    // Table.
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

    // The delete question's answer for a listed record: Yes removes it here and in the store.
    void deleteRecord(const SignForOthersRecordModelPtr &record);

protected:
    void viewDidLoad() override;

private:
    void setupLocation();
    void acceptFix(const platform::Location &fix);
    void beginRecord(const SignForOthersRecordModelPtr &record);
    void confirmSignPoint();
    void saveAndUploadSignPoint(const KRActivitySingPointPtr &point);
    void uploadRecord(const SignForOthersRecordModelPtr &record);
    void markUploaded(const QString &recordId);
    void flashCell(platform::TableViewCell *cell);
    void showMessage(const QString &text);
    void showNotice(const QString &title);

    KROutdoorActivityInfoPtr m_activityInfo;
    bool m_isActivityOnGoing = false;
    bool m_isLocationEnable = false;
    QDateTime m_fixTime; // when the latest usable fix was taken
    QList<KRActivitySingPointPtr> m_currentSignPoints;
    SignForOthersRecordModelPtr m_currentSignModel;
    QList<SignForOthersRecordModelPtr> m_recordArray;
    std::shared_ptr<SignForOthersRecordCoreData> m_recordCoreData;
    QPointer<EntryScoreTableViewCell> m_entryScoreCell;
    QPointer<PickerPopupView> m_pointChooser;
    QList<KRActivitySingPointPtr> m_chooserPoints;
    bool m_isNeedHighlightCell = false;
    bool m_allLoaded = false;
};
