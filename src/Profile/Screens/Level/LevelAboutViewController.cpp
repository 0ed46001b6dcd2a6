/*
 * Runs the screen that explains levels and experience: a section with the user's progress row
 * above a section of explanation rows. It starts from the session's level so the table can show at
 * once, then asks for the user's details and reloads when they arrive. Success, failure and a
 * missing login all end in userInfoReplied(), which sets the points, the level and its threshold
 * together. The progress row is filled from those three fields whenever the table asks for it.
 */
#include "Profile/Screens/Level/LevelAboutViewController.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Screens/Level/LevelAboutCell.h"
#include "Profile/Logic/Level/LevelAboutLogic.h"

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Leaves no visible gap while staying above zero.
constexpr double kLevelScreenNoHeight = 0.00001;

// Gives 0 when nobody is logged in.
qint64 levelScreenLoggedInLevel()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    return user ? user->level : 0;
}

} // namespace

LevelAboutViewController::LevelAboutViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
    // The level comes first, since the threshold is derived from it; the two must change together.
    m_level = levelScreenLoggedInLevel();
    m_needExp = LevelAboutLogic::needExpForLevel(m_level);
}

QVariantMap LevelAboutViewController::cellDataWithTitle(const QString &title, const QString &detailText,
                                                        const QString &imageString)
{
    return LevelAboutLogic::cellData(title, detailText, imageString);
}

void LevelAboutViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QString::fromUtf8("等级与经验说明")));
    insetBelowTranslucentNavigationBar();
    // The rows are in place before the first reload, and the request goes out last, so its reply
    // finds a table that is already filled.
    m_dataArr = LevelAboutLogic::explanationRows();
    tableView()->reloadData();
    requestUserInfo();
}

void LevelAboutViewController::requestUserInfo()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    if (!user) {
        // Without a user there is nothing to ask for, so the failure path runs directly.
        userInfoReplied(false, {});
        return;
    }
    // The screen may be closed before the reply arrives; the guarded pointer is then null and the
    // reply is dropped.
    const QPointer<LevelAboutViewController> self(this);
    KorvaIMUserInfo::loadUserInfoById(user->uid, [self](qint32 code, const QString &, const std::optional<QVariantMap> &info) {
        if (self)
            self->userInfoReplied(code == 0 && info.has_value(), info.value_or(QVariantMap()));
    });
}

// A reply with exp 120 and level 3 shows 120 points against the threshold of level 3. If the level
// is absent or 0, the session's level is used with the same 120 points. On failure the points are
// 0.
void LevelAboutViewController::userInfoReplied(bool success, const QVariantMap &user)
{
    m_loaded = true;
    m_getExp = success ? user.value(QStringLiteral("exp")).toLongLong() : 0;
    // The threshold belongs to the level the row shows: the server's level when it sent one,
    // else the session's, never the last level celebrated (which may lag behind).
    const qint64 serverLevel = success ? user.value(QStringLiteral("level")).toLongLong() : 0;
    m_level = serverLevel > 0 ? serverLevel : levelScreenLoggedInLevel();
    m_needExp = LevelAboutLogic::needExpForLevel(m_level);
    tableView()->reloadData();
}

LevelProgressCell *LevelAboutViewController::levelProgessViewCell()
{
    // Built once, then taken back from the table's queue and refreshed.
    if (TableView *table = tableView()) {
        // When the queue has no such cell, m_progressCell keeps the one from before.
        if (auto *queued = qobject_cast<LevelProgressCell *>(
                table->dequeueReusableCellWithIdentifier(QString::fromLatin1(LevelProgressCell::kReuseIdentifier))))
            m_progressCell = queued;
    }
    if (!m_progressCell)
        m_progressCell = new LevelProgressCell;
    // Refreshed on every request, so a cell taken from the queue does not show the values from
    // before the reply.
    m_progressCell->setProgress(m_level, m_getExp, m_needExp);
    return m_progressCell;
}

int LevelAboutViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int LevelAboutViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? 1 : int(m_dataArr.size());
}

TableViewCell *LevelAboutViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return levelProgessViewCell();
    // The cast is unchecked and relies on this identifier being used for LevelAboutCell alone.
    auto *cell = static_cast<LevelAboutCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(LevelAboutCell::kReuseIdentifier)));
    if (!cell)
        cell = new LevelAboutCell;
    // value() returns an empty map for a row outside the list, which gives a blank cell.
    cell->setCellData(m_dataArr.value(indexPath.row));
    return cell;
}

double LevelAboutViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Fixed heights that go with the cells' own layouts: the progress row's points end at 60 of
    // 70, and an explanation's text starts at 42.5 of 105.
    return indexPath.section == 0 ? 70 : 105;
}

double LevelAboutViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? kLevelScreenNoHeight : 25;
}

double LevelAboutViewController::heightForFooterInSection(TableView *, int)
{
    return kLevelScreenNoHeight;
}
