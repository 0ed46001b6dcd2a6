#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class UploadCertificatePhotoViewController;

// The three identity photos and their uploads. The form keeps it for its own lifetime and
// hands it to every photo screen it pushes, so the photos, and the uploads still running,
// outlive a screen that was left. Every finished upload reports the three file ids as they
// then stand (0 for a slot not uploaded) to uploadCompleteBlock.
class CertificatePhotoSet
{
public:
    enum Slot { Front = 0, Back = 1, Handle = 2 };
    using UploadCompleteBlock = std::function<void(UploadCertificatePhotoViewController *screen, qint64 frontId,
                                                   qint64 backId, qint64 handleId)>;

    CertificatePhotoSet(qint64 frontPhotoId, qint64 backPhoto, qint64 handlePhoto);
    ~CertificatePhotoSet();
    CertificatePhotoSet(const CertificatePhotoSet &) = delete;
    CertificatePhotoSet &operator=(const CertificatePhotoSet &) = delete;

    const KorvaFileInfoPtr &photoInfo(Slot slot) const { return m_slots[slot].info; }
    bool isUploading(Slot slot) const { return m_slots[slot].operation != nullptr; }
    bool uploadFailed(Slot slot) const { return m_slots[slot].failed; }
    qint64 fileIdOf(Slot slot) const;

    // Replaces the slot's photo by a local file (which the set then owns) and uploads it.
    void setPickedPhoto(Slot slot, const QString &path);
    // Uploads the slot's local photo, only when it has no id yet.
    void upload(Slot slot);

    UploadCompleteBlock uploadCompleteBlock;
    // The screen showing the set, told after every change.
    QPointer<UploadCertificatePhotoViewController> screen;

private:
    struct PhotoSlot
    {
        KorvaFileInfoPtr info;
        bool failed = false;
        HttpOperationPtr operation;
    };
    void changed();

    std::array<PhotoSlot, 3> m_slots;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
using CertificatePhotoSetPtr = std::shared_ptr<CertificatePhotoSet>;

// "上传证件照片": the identity card's front and back and the hand-held photo. Each photo is
// uploaded as soon as it is picked; a failed upload says so on its photo, and a tap there
// uploads it again. "确定" closes the screen once all three are uploaded.
class UploadCertificatePhotoViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using Slot = CertificatePhotoSet::Slot;
    static constexpr Slot Front = CertificatePhotoSet::Front;
    static constexpr Slot Back = CertificatePhotoSet::Back;
    static constexpr Slot Handle = CertificatePhotoSet::Handle;
    using UploadCompleteBlock = CertificatePhotoSet::UploadCompleteBlock;

    static constexpr double kHeaderHeight = 65;
    static constexpr double kExampleRowHeight = 105;

    UploadCertificatePhotoViewController(qint64 frontPhotoId, qint64 backPhoto, qint64 handlePhoto,
                                         QObject *parent = nullptr);
    explicit UploadCertificatePhotoViewController(const CertificatePhotoSetPtr &photos, QObject *parent = nullptr);
    static UploadCertificatePhotoViewController *initWithFrontPhotoId(qint64 frontPhotoId, qint64 backPhoto,
                                                                      qint64 handlePhoto)
    {
        return new UploadCertificatePhotoViewController(frontPhotoId, backPhoto, handlePhoto);
    }
    ~UploadCertificatePhotoViewController() override;

    void setUploadCompleteBlock(UploadCompleteBlock block) { m_photos->uploadCompleteBlock = std::move(block); }
    const CertificatePhotoSetPtr &photos() const { return m_photos; }

    const KorvaFileInfoPtr &frontPhotoInfo() const { return m_photos->photoInfo(Front); }
    const KorvaFileInfoPtr &backPhotoInfo() const { return m_photos->photoInfo(Back); }
    const KorvaFileInfoPtr &handlePhotoInfo() const { return m_photos->photoInfo(Handle); }
    // The set tells the screen after every change.
    void photosChanged();

    // A picked photo for a slot: shown at once and uploaded.
    void photoPicked(Slot slot, const QString &path);
    // Uploads the slot's local photo again.
    void uploadImageWithFileInfo(Slot slot);
    void photoRequireBtnClick();
    void rightBtnClick();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;

    static Slot slotAt(const platform::IndexPath &indexPath);

protected:
    void viewDidLoad() override;

private:
    void choosePhoto(Slot slot);

    CertificatePhotoSetPtr m_photos;
};
