#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

#include <functional>

class QAbstractButton;

// A post's bar: the view count at the left, and praise, comment and share at the right, whose
// taps go to the host's completions; the host does the praising, commenting and sharing.
class DynamicViewerCountCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    using ButtonBlock = std::function<void(const DynamicInfoPtr &post, QAbstractButton *button)>;

    static constexpr double kCounterLeft = 11;
    static constexpr double kCounterWidth = 150;
    static constexpr double kButtonWidth = 30;
    static constexpr double kRightMargin = 8;

    explicit DynamicViewerCountCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    const DynamicInfoPtr &dynamicInfo() const { return m_dynamicInfo; }
    // Shows the post's view count and praise; the praise button leaves its in-progress look.
    void setDynamicInfo(const DynamicInfoPtr &post);

    void setZanButtonDidPressed(ButtonBlock block) { m_zanButtonDidPressed = std::move(block); }
    void setCommentButtonDidPressed(ButtonBlock block) { m_commentButtonDidPressed = std::move(block); }
    void setShareButtonDidPressed(ButtonBlock block) { m_shareButtonDidPressed = std::move(block); }

    KRButton *browseNumBtn() const { return m_browseNumBtn; }
    DynamicRowActionButton *praiseBtn() const { return m_praiseBtn; }
    DynamicRowActionButton *commentBtn() const { return m_commentBtn; }
    DynamicRowActionButton *shareBtn() const { return m_shareBtn; }

    void praiseBtnClick();
    void commentBtnClick();
    void shareBtnClick();

    void layoutSubviews() override;

private:
    void setupSubViews();

    DynamicInfoPtr m_dynamicInfo;
    ButtonBlock m_zanButtonDidPressed;
    ButtonBlock m_commentButtonDidPressed;
    ButtonBlock m_shareButtonDidPressed;
    QPointer<KRButton> m_browseNumBtn;
    QPointer<DynamicRowActionButton> m_praiseBtn;
    QPointer<DynamicRowActionButton> m_commentBtn;
    QPointer<DynamicRowActionButton> m_shareBtn;
};
