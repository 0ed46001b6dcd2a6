#pragma once

#include "Base/Tasks/LongTask.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <optional>

class DynamicComposeImageView;
class KorvaTrackInfo;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;
class DynamicTypeView;
class QLabel;
class QPushButton;
class QTextEdit;

namespace platform {
class BarButtonItem;
}

// The screen on which the user writes a feed post: text with emoticons and a topic tag, up to
// six pictures or one video, a place, an attached object, and the two share toggles. "发送"
// checks the post, writes its media off the main thread and hands the post to the publishing
// queue; the screen itself keeps nothing. Always the root of its own presented stack.
class DynamicComposeViewController : public platform::ViewController, public platform::ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 86;
    static constexpr int kToolbarBarHeight = 46;

    explicit DynamicComposeViewController(QObject *parent = nullptr);
    ~DynamicComposeViewController() override;

    // Set by the opener before the screen is shown.
    void setDynamicInfo(const DynamicInfoPtr &post) { m_dynamicInfo = post; }
    DynamicInfoPtr dynamicInfo() const { return m_dynamicInfo; }
    void setImages(const QList<QImage> &images) { m_images = images; }
    void setFileInfo(const KorvaFileInfoPtr &file) { m_fileInfo = file; }
    // The share picture of a prepared post with imageType 1.
    void setFixedPicture(const QImage &picture) { m_fixedPicture = picture; }
    void setIssueCompletionAction(qint64 action) { m_issueCompletionAction = action; }
    qint64 issueCompletionAction() const { return m_issueCompletionAction; }
    // Before the view exists or at any time after: the tag's "#name# " leads the text.
    void setTagInfo(const TagInfoPtr &tag);
    TagInfoPtr tagInfo() const { return m_tagInfo; }

    DynamicComposeLogic::Kind kind() const { return m_kind; }
    QTextEdit *textView() const { return m_textView; }
    QLabel *placeholderLabel() const { return m_placeholder; }
    DynamicComposeImageView *imageView() const { return m_imageView; }
    DynamicTypeView *typeView() const { return m_typeView; }
    QWidget *toolbar() const { return m_toolbar; }
    QPushButton *placeButton() const { return m_placeButton; }
    QPushButton *pictureButton() const { return m_pictureButton; }
    QPushButton *emotionButton() const { return m_emotionButton; }
    QPushButton *tagButton() const { return m_tagButton; }
    QPushButton *trackButton() const { return m_trackButton; }
    QPushButton *wechatButton() const { return m_wechatButton; }
    QPushButton *qqZoneButton() const { return m_qqZoneButton; }
    platform::BarButtonItem *publishItem() const { return m_publishItem; }
    QWidget *emotionPan() const { return m_emotionPan; }
    bool isEmotionInput() const { return m_emotionInput; }
    std::optional<SiteInfo> currentPlace() const { return m_currentPlace; }

    // The actions behind the bar and the toolbar.
    void publish();
    void cancel();
    void toolbarPOIButtonClick();
    void toolbarPicButtonClick();
    void toolbarEmotionButtonClick();
    void toolbarTagButtonClick();
    void toolbarTrackButtonClick();
    void toolbarWechatButtonClick();
    void toolbarQQZoneButtonClick();

    // The place picker's answer: an empty name for no place.
    void didSelectPlace(const QString &name, const platform::LocationCoordinate2D &coordinate);
    // The track choice's answer: the post becomes a track post.
    void didChooseTrack(const KorvaTrackInfoPtr &track);
    // The emoticon panel's keys.
    void didSelectEmotionText(const QString &word);
    void emotionDeleteButtonClick();
    // The text view's edit rule: false when the edit is handled here instead (the tag).
    bool shouldChangeText(int position, int length, const QString &replacement);
    void updateImageViewHeight(double height);
    void keyboardFrameWillChange(const QRectF &endFrame, double duration);
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;

    // The checks of "发送"; messages only with `warn`.
    bool isOkWithWarning(bool warn);
    // The post as "发送" would build it now, with these files.
    DynamicInfoPtr newDynamicInfoWithFileInfos(const QList<KorvaFileInfoPtr> &files) const;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTextView();
    void buildImageView();
    void initTypeView();
    void buildToolbar();
    void layoutToolbar();
    void layoutContent();
    void updatePlaceholder();
    void colourTag();
    void setPlainText(const QString &text, int cursor);
    void lowerKeyboard();
    void setPublishing(bool publishing);
    // ownFiles: the files were written for this post alone, and go when it cannot be queued.
    void continueWithFiles(const QList<KorvaFileInfoPtr> &files, bool ownFiles);
    // False when the post could not be queued: the screen stays, with the failure shown.
    bool startPublishDynamicInfo(const DynamicInfoPtr &post);
    void closeScreen();
    QString composedText() const;

    DynamicInfoPtr m_dynamicInfo;
    QList<QImage> m_images;
    KorvaFileInfoPtr m_fileInfo;
    QImage m_fixedPicture;
    TagInfoPtr m_tagInfo;
    qint64 m_issueCompletionAction = 0;
    std::optional<SiteInfo> m_currentPlace;
    DynamicComposeLogic::Kind m_kind = DynamicComposeLogic::Kind::Plain;
    bool m_emotionInput = false;
    bool m_gridChanged = false; // the user added or removed media since the first sizing
    int m_handedInPictures = 0;
    bool m_publishing = false;
    LongTaskPtr m_preparing; // the media written for the post, before it is handed on
    double m_toolbarLift = 0;

    QPointer<platform::ScrollView> m_scrollView;
    QPointer<QTextEdit> m_textView;
    QPointer<QLabel> m_placeholder;
    DynamicComposeImageView *m_imageView = nullptr; // children of the view, which the screen owns
    DynamicTypeView *m_typeView = nullptr;
    QPointer<QWidget> m_toolbar;
    QPointer<QWidget> m_toolbarBar;
    QPointer<QPushButton> m_placeButton;
    QPointer<QPushButton> m_pictureButton;
    QPointer<QPushButton> m_emotionButton;
    QPointer<QPushButton> m_tagButton;
    QPointer<QPushButton> m_trackButton;
    QPointer<QPushButton> m_wechatButton;
    QPointer<QPushButton> m_qqZoneButton;
    QPointer<platform::BarButtonItem> m_publishItem;
    QPointer<QWidget> m_emotionPan;
    QList<platform::ObserverToken> m_observers;
};
