/*
 * Works out where each part of a post's first detail row goes, before any view is involved.
 * contextForDynamic() collects what depends on the screen, the account, the contacts and the
 * clock; setDynamic() then needs only the post and those values. The parts below the head are
 * stacked with a running y that moves on only for parts the post has. A part left out keeps an
 * empty frame, which DynamicDetailInfoCell reads as a sign to hide it.
 */
#include "Feed/Screens/Layouts/DynamicDetailCellModel.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Menus/MenuSupport.h"
#include "Account/Services/AccountManager.h"
#include "Controls/Buttons/KRButton.h" // completes the card header's button pointers
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Layouts/FeedTextMeasure.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"

#include <algorithm>
#include <cmath>

DynamicDetailCellModelPtr DynamicDetailCellModel::initWithDynamic(const DynamicInfoPtr &post)
{
    // Without a post the context holds just the width, and the model ends up with empty frames and
    // height 0.
    return initWithDynamic(post, post ? contextForDynamic(*post) : Context{MenuSupport::screenWidth(), false, {}});
}

DynamicDetailCellModelPtr DynamicDetailCellModel::initWithDynamic(const DynamicInfoPtr &post, const Context &context)
{
    auto model = std::make_shared<DynamicDetailCellModel>();
    model->setDynamic(post, context);
    return model;
}

DynamicDetailCellModel::Context DynamicDetailCellModel::contextForDynamic(const DynamicInfo &post)
{
    Context context;
    context.screenWidth = MenuSupport::screenWidth();
    // A post without an author counts as 0, which the test below rejects, so no add-friend button
    // appears for it.
    const qint64 author = post.extInfo && post.extInfo->creater ? post.extInfo->creater->uid : 0;
    if (AccountManager::hasLoggedIn()) {
        const auto me = AccountManager::loggedInUserInfo();
        // True only for a known author who is neither the user nor a friend. If the user's own
        // info is missing, the author is taken to be someone else.
        context.showsRelationShip = author > 0 && (!me || me->uid != author)
                                    && !ContactMananger::manager()->isUserOfIdMyFriend(author);
    }
    context.dateText = post.issueTime.isValid() ? DateUtility::dynamicTimeString(post.issueTime) : QString();
    return context;
}

// The cell shows this same string that setDynamic() measures; building it differently in one place
// would make the text and its frame disagree.
QString DynamicDetailCellModel::contentText(const DynamicInfo &post)
{
    QString text = post.tagInfo ? post.tagInfo->tagFullString().value_or(QString()) : QString();
    if (!post.text.isEmpty())
        text += post.text;
    return text;
}

void DynamicDetailCellModel::resetFrame()
{
    m_height = 0;
    m_userProfileButtonFrame = m_nickNameLabelFrame = m_dateFrame = m_textFrame = m_picGridFrame = QRectF();
    m_targetFrame = m_locationFrame = m_relationShipFrame = m_statusBtnFrame = QRectF();
}

void DynamicDetailCellModel::setDynamic(const DynamicInfoPtr &post, const Context &context)
{
    m_dynamic = post;
    m_context = context;
    resetFrame();
    if (!post)
        return;
    const double w = context.screenWidth;
    const double column = w - 20; // from x 10
    m_userProfileButtonFrame = QRectF(10, 15, 40, 40);
    if (context.showsRelationShip)
        m_relationShipFrame = QRectF(w - 70, 20, 60, 30);
    // 0 when there is no add-friend button, so the name then gets the full width.
    const double relationWidth = m_relationShipFrame.width();
    const double statusWidth = post->dynamicId > 0 ? 20 : 30;
    // The status button sits left of the add-friend button, or at the screen's edge without one.
    // At width 375 a published post has it at x 305 - 10 - 20 = 275 with the button and at 345
    // without.
    const double right = context.showsRelationShip ? m_relationShipFrame.x() : w;
    m_statusBtnFrame = QRectF(right - 10 - statusWidth, 15, statusWidth, 40);

    const QString nickName = post->extInfo && post->extInfo->creater ? post->extInfo->creater->nickName : QString();
    if (!nickName.isEmpty()) {
        const double h = FeedTextMeasure::singleLineSize(nickName, TextSizing::systemFontOfSize(kNameFontSize)).height();
        // Ends at the head's vertical middle.
        m_nickNameLabelFrame = QRectF(55, 35 - h, column - relationWidth - 60, h);
    }
    if (!context.dateText.isEmpty()) {
        const QSizeF size = FeedTextMeasure::singleLineSize(context.dateText, TextSizing::systemFontOfSize(kDateFontSize));
        m_dateFrame = QRectF(m_nickNameLabelFrame.x(), m_nickNameLabelFrame.bottom() + 2, std::min(size.width(), column),
                             size.height());
    }

    // The head ends at 55, plus a gap of 10. Each part below adds its height and another 10: a
    // text measured at 40 gets a frame from 65 to 108 and moves y to 118.
    double y = 65;
    const QString text = contentText(*post);
    if (!text.isEmpty()) {
        const double h = FeedTextMeasure::emoticonTextSize(text, kContentFontSize, column).height();
        m_textFrame = QRectF(10, y, column, h + 3);
        y = m_textFrame.bottom() + 10;
    }
    if (!post->files.isEmpty()) {
        // Only a lone picture has a height of its own; with several files 0 is passed and the
        // count decides.
        const double single = post->files.size() == 1 ? DynamicListFrame::singlePictureHeight(post->files.first(), column) : 0;
        const double grid = PictureGridView::heightForPictureCount(int(post->files.size()), kPictureSpacing, column,
                                                                   std::ceil(single));
        m_picGridFrame = QRectF(10, y, column, grid);
        y = m_picGridFrame.bottom() + 10;
    }
    // std::monostate stands for a post with nothing attached, so no card is laid out.
    if (post->extInfo && !std::holds_alternative<std::monostate>(post->extInfo->typeInfo)) {
        m_targetFrame = QRectF(10, y, column, DynamicTypeViewBase::kHeight);
        y += DynamicTypeViewBase::kHeight + 10;
    }
    if (post->site && !post->site->siteName.isEmpty()) {
        m_locationFrame = QRectF(10, y, column, 11);
        y += 21;
    }
    // Includes the gap under the last part; a post with none of the optional parts gives 65.
    m_height = y;
}
