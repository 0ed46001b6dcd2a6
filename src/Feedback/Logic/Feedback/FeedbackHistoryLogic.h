#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Feedback/Services/Feedback/FeedBackInfo.h"

#include <QList>
#include <QString>

// The rules of the feedback history, without widgets: which stored records the list shows
// (the newest 10 × pageIndex, oldest of them at the top), what each pull asks for and when the
// top pull ("load older") is no longer offered.
class FeedbackHistoryLogic
{
public:
    static constexpr qint64 kPageSize = 10;
    static constexpr double kNoHeight = 0.00001;
    // The key under which the pull controls keep their last-refresh time.
    static QString refreshDateKey() { return QStringLiteral("FeedbackHistoryViewController"); }

    // What the screen does after a page answered.
    struct PageOutcome
    {
        bool showFailure = false; // "请求数据失败"
        bool hideTopPull = false; // for the rest of the screen's life
    };
    // What a pull asks for: a page to load, or the no-network message.
    struct PullRequest
    {
        bool offline = false; // "网络连接错误", nothing requested
        qint64 page = 0;
    };

    FeedbackHistoryLogic() = default;

    qint64 pageIndex() const { return m_pageIndex; }
    bool isTopPullHidden() const { return m_topPullHidden; }

    // Reads the store again: its count and the rows now shown. Records stored since the last
    // reload enter at their time position.
    void reload();
    qint64 storedCount() const { return m_storedCount; }
    // min(10 × pageIndex, stored count) as of the last reload.
    int numberOfRows() const { return int(m_rows.size()); }
    FeedBackInfoPtr recordAtRow(int row) const;
    const QList<FeedBackInfoPtr> &rows() const { return m_rows; }
    // The store range of row `row` when `shown` rows are listed: (shown - row - 1, 1).
    static StoreRange rangeForRow(int row, int shown) { return StoreRange{shown - row - 1, 1}; }
    static int rowCountFor(qint64 pageIndex, qint64 storedCount);

    // Stores the records of a page (the store merges by the server's id) and decides what the
    // screen shows. A failed page keeps "load older" offered.
    PageOutcome pageLoaded(const QList<FeedBackInfoPtr> &records, bool success);
    // The rule alone: a short page (9 or fewer) hides the top pull once the list can show every
    // stored record.
    static bool shouldHideTopPull(qint64 pageRecordCount, qint64 pageIndex, qint64 storedCount);

    // Top pull: one page older (pageIndex grows). Bottom pull: page 1 again, pageIndex kept.
    PullRequest topPull(bool reachable);
    PullRequest bottomPull(bool reachable) const;

    // The messages of the screen.
    static QString failedPageMessage();
    static QString offlineMessage();
    static QString failedSubmitMessage(const QString &message);

private:
    qint64 m_pageIndex = 1;
    bool m_topPullHidden = false;
    qint64 m_storedCount = 0;
    QList<FeedBackInfoPtr> m_rows;
};
