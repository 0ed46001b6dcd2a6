#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Outings/Screens/Certification/LeaderCertifyCellModel.h"
#include "Outings/Services/Leader/GuideRecords.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QPointer>
#include "Controls/Pickers/DatePickerView.h"
#include <QPushButton>

#include <functional>


// Adds one entry (a past outing) to a leader's résumé list, or changes or deletes one. The
// editor works on a copy and stores it on the server itself; the saved entry goes back through
// completeResumeBlock, a deletion through deleteResumeBlock.
class EditOutingResumeViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using ResumeBlock = std::function<void(EditOutingResumeViewController *editor, const OutingResumePtr &resume)>;

    enum Row { NameRow = 0, DateRow = 1, PlaceRow = 2, DescriptionRow = 3 };
    static constexpr qint64 kNameMaxLength = 25;
    static constexpr quint64 kContentMaxLength = 200;
    static constexpr double kCloseDelaySeconds = 1.0;

    // A new entry.
    explicit EditOutingResumeViewController(QObject *parent = nullptr);
    // A copy of an existing entry, with the delete button.
    static EditOutingResumeViewController *initWithOutingResume(const OutingResumePtr &resume);
    ~EditOutingResumeViewController() override;

    const OutingResumePtr &resume();
    bool isShowDeleteBtn() const { return m_isShowDeleteBtn; }
    bool isShowExitTips() const { return m_isShowExitTips; }
    void setCompleteResumeBlock(ResumeBlock block) { m_completeResumeBlock = std::move(block); }
    void setDeleteResumeBlock(ResumeBlock block) { m_deleteResumeBlock = std::move(block); }
    const QList<LeaderCertifyCellModelPtr> &cellModels() const { return m_cellModels; }
    const KorvaFileInfoPtr &photoInfo() const { return m_photoInfo; }
    bool isUploading() const { return m_uploadPhotoOperation != nullptr; }
    bool isRequesting() const { return m_requesting; }
    bool uploadFailed() const { return m_uploadFailed; }

    // Saves the entry. A new entry whose earlier add went unanswered (no reply, or a reply
    // without the entry), in this editor or an earlier one, is first looked for in the user's
    // own list: found, it is the saved entry and nothing is sent; when the list cannot be read
    // nothing is sent.
    void confirmBtnClick();
    void deleteBtnClick();
    void deleteResume();
    void uploadImageWithFileInfo(const KorvaFileInfoPtr &fileInfo);
    bool navigationControllerShouldPopBack() override;

    // What the field editors and choosers hand back.
    void setName(const QString &name);
    void setDate(const QDateTime &date);
    void setPlace(const QString &place);
    void setContent(const QString &content);
    // A picture chosen from the picker (a local file) or removed.
    void choosePhotoAtPath(const QString &path);
    void removePhoto();

    QPushButton *deleteButton() const { return m_deleteButton; }
    DatePickerView *datePickerView() const { return m_datePicker; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupData();
    void setupTableView();
    void refreshRow(Row row);
    void editName();
    void pickDate();
    void pickPlace();
    void editContent();
    void selectPhoto();
    void setRequesting(bool requesting);
    void findAddedEntry(const QVariantMap &parameters);
    void sendAdd(const QVariantMap &parameters);
    void addSaved(const OutingResumePtr &saved);
    void cancelUpload();
    void leave();

    OutingResumePtr m_resume;
    bool m_isShowDeleteBtn = false;
    bool m_isShowExitTips = false;
    bool m_requesting = false;
    bool m_saved = false;
    bool m_leaving = false;
    bool m_uploadFailed = false;
    ResumeBlock m_completeResumeBlock;
    ResumeBlock m_deleteResumeBlock;
    QList<LeaderCertifyCellModelPtr> m_cellModels;
    KorvaFileInfoPtr m_photoInfo;
    HttpOperationPtr m_uploadPhotoOperation;
    QStringList m_pickedFiles;
    QPointer<QPushButton> m_deleteButton;
    QPointer<QWidget> m_footer;
    QPointer<DatePickerView> m_datePicker;
};
