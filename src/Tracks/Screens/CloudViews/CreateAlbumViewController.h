#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Forms/CommonSettingCell.h"
#include "Controls/Forms/NSCommonSettingObject.h"
#include "Controls/Forms/NSSettingObject.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"

#include <QImage>
#include <QPointer>

#include <memory>

class ButtonFootView;
class KRButton;
class CreateAlbumViewController;
namespace platform { class Switch; }

class CreateAlbumViewControllerDelegate
{
public:
    virtual ~CreateAlbumViewControllerDelegate() = default;
    // A new album was created; parameters as sent, with "albumId" the new album's id.
    virtual void createAlbumViewControllerDidUpdateAlbumWithParameters(CreateAlbumViewController *screen,
                                                                       const QVariantMap &parameters) = 0;
};

// The form that creates an album (operation type 1) or edits one (any other type): cover,
// name (at most 30 characters), description and the public switch, saved with "done".
class CreateAlbumViewController : public UIBaseTableViewController,
                                  public AlbumAssistObjectDelegate,
                                  public SettingTitleViewControllerDelegate,
                                  public SettingTextViewControllerDelegate,
                                  public CommonSettingCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kNameMaxLength = 30;
    static constexpr int kDescMaxLength = 300;

    explicit CreateAlbumViewController(QObject *parent = nullptr);
    ~CreateAlbumViewController() override;

    void setOperationType(qint32 type) { m_operationType = type; }
    qint32 operationType() const { return m_operationType; }
    bool isCreating() const { return m_operationType == 1; }
    // The album being edited, copied; its fields become the parameters.
    void setTrackAlbumData(const TrackAlbumDataPtr &album);
    // Held weakly: a QObject implementing CreateAlbumViewControllerDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    const QVariantMap &uploadParameters() const { return m_parameters; }
    quint64 privacy() const { return m_privacy; }
    bool isValidForSave() const;
    bool hasPendingCover() const { return !m_uploadImgData.isEmpty(); }
    // The cover's upload of the last "done", with its progress and a cancel.
    LongTaskPtr coverUpload() const { return m_coverUpload; }
    QString contentAtIndex(int row) const;
    // The name as saved: at most 30 UTF-16 units, cut where a character ends.
    static QString cutName(const QString &value);
    QPushButton *doneButton() const;
    // The share-to-feed check under "done" (create mode only; nothing when editing).
    KRButton *isShareButton() const;
    // Whether a created album is also posted to the feed: the last choice, at first yes.
    static bool isShareSelectedByDefault();

    // The cover picked by the user, as a JPEG or PNG file; uploaded only on "done".
    void setPickedCoverFile(const QString &path);
    void saveName(const QString &text);
    void saveDescription(const QString &text);
    void setPublic(bool on);
    void doneButtonClick();
    void tapIsSharedButton();

    void updateTrackAlbumFinishedAlbumId(AlbumAssistObject &object, qint64 albumId) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

    void accessoryValueChanged(CommonSettingCell *cell, bool on) override;

    // The form's rows as the "CreateAlbum" list gives them, their contents filled in.
    NSSettingObjectPtr settingRow(int row) const;
    NSCommonSettingObjectPtr publicRow() const { return m_publicRow; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void updateCheck();
    void initDatas();
    void refreshRows();
    void reloadTable();
    void sendUpdate();
    void uploadImage();
    void uploadImageFinished(qint64 fileId, bool success);
    QWidget *messageView();
    void postAlbumToFeed() const;
    void placeShareButton();
    AlbumAssistObject *albumAssistObject();

    qint32 m_operationType = 1;
    TrackAlbumDataPtr m_trackAlbumData;
    quint64 m_privacy = 0;
    QVariantMap m_parameters;
    QByteArray m_uploadImgData;
    LongTaskPtr m_coverUpload;
    QImage m_pickedImage;
    QList<NSSettingObjectPtr> m_rows; // cover, name, description
    NSCommonSettingObjectPtr m_publicRow;
    QPointer<ButtonFootView> m_footerView;
    QPointer<KRButton> m_isShareButton;
    QPointer<QObject> m_delegate;
    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
};
