#pragma once

#include "Controls/Views/BottomView.h"
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Model/PointScreenNotes.h"
#include "Points/Screens/PointsStyle.h"

// The attachment browser of one interest point: a strip of three thumbnails (previous,
// current, next) to step with (it pages over its own list of files) and, for a point of the
// local store, a button that saves the current picture to the album or deletes the current
// attachment from the point. A photo on the device is shared with the watermark of the point.
class InterestAttachmentBrowserViewController : public FileInfoBrowserViewController,
                                                public FileInfoBrowserViewControllerDelegate,
                                                public BottomViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kBottomHeight = PointsStyle::kAttachmentBarHeight;

    explicit InterestAttachmentBrowserViewController(QObject *parent = nullptr);

    QList<KorvaFileInfoPtr> FileInfoArrray() const { return m_fileInfoArray; }
    void setFileInfoArrray(const QList<KorvaFileInfoPtr> &files) { m_fileInfoArray = files; }
    InterestPointDataPtr pointData() const { return m_pointData; }
    void setPointData(const InterestPointDataPtr &point) { m_pointData = point; }
    bool isLocalInterest() const { return m_isLocalInterest; }
    void setIsLocalInterest(bool local) { m_isLocalInterest = local; }
    BottomView *bottomView() const { return m_bottomView; }

    quint64 numberOfFileInfo() override { return quint64(m_fileInfoArray.size()); }
    KorvaFileInfoPtr fileInfoAtIndex(quint64 index) override { return m_fileInfoArray.value(qsizetype(index)); }

    void actionItemClick();
    void buttonClickWith(KRWebImageButton *button) override;
    void actionSheetClickedButtonAtIndex(int tag, qint64 index);
    void setFullScreenMode(bool fullScreen) override;
    void gotoItemAtIndex(quint64 index) override;
    void changeTheBottomSmallImage(quint64 index);
    qint32 checkCurrentAttachmentType() const;
    void deleteCurrentAttachment();
    // Removes the current attachment from the point, its file and the store.
    void deleteNow();
    static QList<KorvaFileInfoPtr> getPicFileArrayFromFileArr(const QList<KorvaFileInfoPtr> &files);
    void configButton(KRWebImageButton *button, const KorvaFileInfoPtr &fileInfo);
    // A point lies on no track: the watermark gets a mark point of the point's own place.
    TrackPointDataPtr watermarkPointAtIndex(quint64 index) override;
    static TrackPointDataPtr watermarkPointOfInterestPoint(const InterestPointData &point);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void currentItemDidChange() override;

private:
    void saveCurrentPicture();

    QList<KorvaFileInfoPtr> m_fileInfoArray;
    InterestPointDataPtr m_pointData;
    bool m_isLocalInterest = false;
    QPointer<BottomView> m_bottomView;
};
