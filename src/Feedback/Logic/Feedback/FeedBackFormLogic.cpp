/*
 * Holds the choices made on a feedback form, checks the text and turns both into a record ready to
 * be stored. Button positions are translated into stored values when a choice is made, and the
 * number of table rows follows from the chosen kind. Form submissions and replies share one record
 * builder and differ in the fields set afterwards. The builders do not check the text themselves,
 * so checkText() has to come first.
 */
#include "Feedback/Logic/Feedback/FeedBackFormLogic.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>

namespace {

using platform::keytext::text;

// The users' chat group named at the end of the placeholder, the official group the about
// page names too; set per deployment.
constexpr const char *kFeedBackFormUserGroup = "245810736";

} // namespace

FeedBackFormLogic::TextCheck FeedBackFormLogic::checkText(const QString &text)
{
    // Line breaks count as blanks too: a text of empty lines says nothing either.
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    // Tested before the length, so three spaces are reported as blank and not as too short. An
    // empty text lands here too, because all_of is true for an empty range.
    if (blank)
        return TextCheck::Blank;
    // The limit itself is refused: 5 units are too short and 6 pass. Blanks around the words
    // count, and a character outside the basic plane counts as two, so three such emoji pass.
    if (text.size() <= kShortestRefusedLength)
        return TextCheck::TooShort;
    return TextCheck::Accepted;
}

QString FeedBackFormLogic::messageForCheck(TextCheck check)
{
    switch (check) {
    case TextCheck::Blank: return text("can_not_send_null_message");
    case TextCheck::TooShort: return text("请输入多于5个字符的内容！");
    case TextCheck::Accepted: break;
    }
    return {};
}

QStringList FeedBackFormLogic::kindTitles()
{
    return {text("错误异常"), text("产品建议"), text("其他相关")};
}

QStringList FeedBackFormLogic::timeFrameTitles()
{
    return {text("一天内"), text("三天内"), text("一周内"), text("不记得")};
}

qint32 FeedBackFormLogic::bugTypeAtIndex(qint64 index)
{
    // The cases follow the order of kindTitles(); reordering the buttons means changing both. Any
    // other index counts as the last kind.
    switch (index) {
    case 0: return FeedBackBugTypeError;
    case 1: return FeedBackBugTypeSuggestion;
    default: return FeedBackBugTypeOther;
    }
}

qint32 FeedBackFormLogic::errorTimeAtIndex(qint64 index)
{
    // Positions 0 to 3 become 1 to 4, in the order of timeFrameTitles(). An index outside is
    // pulled to the nearest end: -1 gives 1 and 9 gives 4.
    return qint32(std::clamp<qint64>(index, 0, 3) + 1);
}

QString FeedBackFormLogic::kindCaption()
{
    return text("请选择反馈类型");
}

QString FeedBackFormLogic::timeFrameCaption()
{
    return text("错误发生时间(准确的时间将极大促进问题的解决)");
}

QString FeedBackFormLogic::placeholder()
{
    return text("请对反馈内容进行详述，您的反馈将让维克萨途岚宝变得更好，欢迎加入我们的户外用户群：")
           + userGroupNumber();
}

QString FeedBackFormLogic::userGroupNumber()
{
    return QString::fromLatin1(kFeedBackFormUserGroup);
}

void FeedBackFormLogic::selectKindAtIndex(qint64 index)
{
    m_bugType = bugTypeAtIndex(index);
    m_hiddenErrorTime = m_bugType != FeedBackBugTypeError;
}

void FeedBackFormLogic::selectTimeFrameAtIndex(qint64 index)
{
    m_errorTime = errorTimeAtIndex(index);
}

void FeedBackFormLogic::reset()
{
    // These must match the member initialisers in the class, so that a reset form equals a new
    // one.
    m_bugType = FeedBackBugTypeError;
    m_errorTime = FeedBackErrorTimeDay;
    m_hiddenErrorTime = false;
}

int FeedBackFormLogic::numberOfRowsInSection(int section) const
{
    if (section == 0)
        return m_hiddenErrorTime ? 1 : 2;
    return section == 1 ? 1 : 0;
}

double FeedBackFormLogic::heightForRowInSection(int section) const
{
    return section == 0 ? kSelectorRowHeight : kTextRowHeight;
}

double FeedBackFormLogic::heightForHeaderInSection(int section) const
{
    return section == 1 ? kTextSectionHeaderHeight : kNoHeight;
}

FeedBackInfoPtr FeedBackFormLogic::newRecord(const QString &text)
{
    auto info = std::make_shared<FeedBackInfo>();
    if (AccountManager::hasLoggedIn()) {
        // The login flag alone does not guarantee a user record, so the pointer is tested too;
        // without one the id keeps its default.
        if (const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo())
            info->userID = user->uid;
    }
    // Zero marks a message written by the user; the history card takes any other value as coming
    // from the service.
    info->reportType = 0;
    info->content = text;
    info->creatTime = platform::Clock::now();
    info->uploadStatus = FeedBackUploadWaiting;
    info->attachInfo = FeedBackAttachInfo::current();
    return info;
}

FeedBackInfoPtr FeedBackFormLogic::newFeedback(const QString &text) const
{
    FeedBackInfoPtr info = newRecord(text);
    info->msgType = FeedBackMsgTypeFeedback;
    info->bugType = m_bugType;
    // Stored for every kind, even when the time-frame row is hidden; the history card shows it for
    // errors only.
    info->errorTime = m_errorTime;
    return info;
}

FeedBackInfoPtr FeedBackFormLogic::newReply(const QString &text)
{
    FeedBackInfoPtr info = newRecord(text);
    info->msgType = FeedBackMsgTypeFollowUp;
    return info;
}
