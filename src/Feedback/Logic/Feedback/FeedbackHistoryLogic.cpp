#include "Feedback/Logic/Feedback/FeedbackHistoryLogic.h"

#include "Platform/Foundation/Localization.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"

#include <algorithm>
#include <limits>

int FeedbackHistoryLogic::rowCountFor(qint64 pageIndex, qint64 storedCount)
{
    return int(std::clamp<qint64>(std::min(kPageSize * pageIndex, storedCount), 0, std::numeric_limits<int>::max()));
}

void FeedbackHistoryLogic::reload()
{
    auto store = FeedBackInfoDataManager::manager();
    m_storedCount = store->countOfeedBackInfo();
    const int shown = rowCountFor(m_pageIndex, m_storedCount);
    // One read of the newest `shown` rows, ascending: the same rows as reading row r at
    // rangeForRow(r, shown) one by one.
    m_rows = shown > 0 ? store->feedbackInfosSortByCreatTimeInRange(StoreRange{0, shown}) : QList<FeedBackInfoPtr>();
}

FeedBackInfoPtr FeedbackHistoryLogic::recordAtRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

bool FeedbackHistoryLogic::shouldHideTopPull(qint64 pageRecordCount, qint64 pageIndex, qint64 storedCount)
{
    return pageRecordCount < kPageSize && kPageSize * pageIndex >= storedCount;
}

FeedbackHistoryLogic::PageOutcome FeedbackHistoryLogic::pageLoaded(const QList<FeedBackInfoPtr> &records, bool success)
{
    PageOutcome outcome;
    if (!success) {
        // The older records the store already holds still show for the page asked for.
        outcome.showFailure = true;
        reload();
        return outcome;
    }
    auto store = FeedBackInfoDataManager::manager();
    bool stored = true;
    for (const FeedBackInfoPtr &record : records)
        stored = store->saveFeedBackInfo(record) && stored;
    // The page shows what the store holds: a record it refused is missing, and says so.
    outcome.showFailure = !stored;
    reload();
    if (!m_topPullHidden && shouldHideTopPull(records.size(), m_pageIndex, m_storedCount)) {
        m_topPullHidden = true;
        outcome.hideTopPull = true;
    }
    return outcome;
}

FeedbackHistoryLogic::PullRequest FeedbackHistoryLogic::topPull(bool reachable)
{
    if (!reachable)
        return PullRequest{true, 0};
    ++m_pageIndex;
    return PullRequest{false, m_pageIndex};
}

FeedbackHistoryLogic::PullRequest FeedbackHistoryLogic::bottomPull(bool reachable) const
{
    if (!reachable)
        return PullRequest{true, 0};
    return PullRequest{false, 1};
}

QString FeedbackHistoryLogic::failedPageMessage()
{
    return KRLocalizedString(QStringLiteral("请求数据失败"));
}

QString FeedbackHistoryLogic::offlineMessage()
{
    return KRLocalizedString(QStringLiteral("网络连接错误"));
}

QString FeedbackHistoryLogic::failedSubmitMessage(const QString &message)
{
    return message.isEmpty() ? KRLocalizedString(QStringLiteral("提交失败")) : message;
}
