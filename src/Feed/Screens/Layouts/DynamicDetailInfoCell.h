#pragma once

#include "Feed/Screens/Layouts/DynamicDetailCellModel.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

#include <functional>

class CommentLinkLabel;
class DynamicTypeView;
class KorvaIMProfileButton;
class KRButton;
class PictureGridView;
class QLabel;
namespace platform {
class ViewController;
}

// The first row of a post's detail screen: the post itself, placed at its model's frames. It
// keeps the publishing state of a queued post current while the queue works, republishes a
// failed post when the user confirms, opens the text's web links and topic, and hands every
// other tap to the detail screen through its callbacks.
class DynamicDetailInfoCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    using ImageTapBlock = std::function<void(int index)>;
    using TapBlock = std::function<void()>;

    explicit DynamicDetailInfoCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~DynamicDetailInfoCell() override;

    const DynamicDetailCellModelPtr &cellModel() const { return m_cellModel; }
    // Fills and places every view.
    void setCellModel(const DynamicDetailCellModelPtr &model);

    platform::ViewController *responderVC() const { return m_responderVC; }
    void setResponderVC(platform::ViewController *screen) { m_responderVC = screen; }
    void setImageTapBlock(ImageTapBlock block) { m_imageTapBlock = std::move(block); }
    void setUserProButtonDidPressed(TapBlock block) { m_userProButtonDidPressed = std::move(block); }
    void setTargetViewDidPressed(TapBlock block) { m_targetViewDidPressed = std::move(block); }
    void setRelationShipButtonDidPressed(TapBlock block) { m_relationShipButtonDidPressed = std::move(block); }

    // The publishing state shown: 3 (published) for a post with a server id or no queue task.
    qint64 dynamicIssueState() const;
    // State 3 hides the state button; 2 shows the failed picture, 0 and 1 the uploading one.
    void setStatusBtnWith(qint64 state);
    void statusBtnClick();
    // A tapped link of the text: 0 the topic tag, 1 a web address.
    void linkTapped(int linkType, const QString &linkText);

    PictureGridView *picGridView() const { return m_picGridView; }
    KorvaIMProfileButton *headButton() const { return m_head; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    CommentLinkLabel *textLabel() const { return m_textLabel; }
    DynamicTypeView *targetView() const { return m_targetView; }
    KRButton *locationButton() const { return m_locationButton; }
    KRButton *relationShipButton() const { return m_relationShipButton; }
    KRButton *statusButton() const { return m_statusButton; }
    // The state the button shows now (3 while hidden).
    qint64 shownIssueState() const { return m_shownState; }

private:
    void setupViews();
    void fillName(const DynamicInfo &post);

    DynamicDetailCellModelPtr m_cellModel;
    QPointer<platform::ViewController> m_responderVC;
    ImageTapBlock m_imageTapBlock;
    TapBlock m_userProButtonDidPressed;
    TapBlock m_targetViewDidPressed;
    TapBlock m_relationShipButtonDidPressed;

    QPointer<KorvaIMProfileButton> m_head;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_certifiedMark;
    QPointer<QLabel> m_dateLabel;
    QPointer<CommentLinkLabel> m_textLabel;
    QPointer<PictureGridView> m_picGridView;
    QPointer<DynamicTypeView> m_targetView;
    QPointer<KRButton> m_locationButton;
    QPointer<KRButton> m_relationShipButton;
    QPointer<KRButton> m_statusButton;
    qint64 m_shownState = 3;
};
