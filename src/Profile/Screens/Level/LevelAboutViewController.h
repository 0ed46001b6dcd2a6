/*
 * Declares a table screen whose text rows are described by variant maps and whose progress cell is
 * held apart from them. The level, the points and the threshold start at 0, so hasLoaded() is what
 * tells an answered 0 from one still waiting for the reply.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class LevelProgressCell;

// "等级与经验说明": the logged-in user's level and points against the threshold of that
// level, and the seven ways to earn experience.
class LevelAboutViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit LevelAboutViewController(QObject *parent = nullptr);

    // Static, so a row's map can be made without a screen at hand.
    static QVariantMap cellDataWithTitle(const QString &title, const QString &detailText, const QString &imageString);

    const QList<QVariantMap> &dataArr() const { return m_dataArr; }
    qint64 getExp() const { return m_getExp; }
    qint64 needExp() const { return m_needExp; }
    qint64 level() const { return m_level; }
    // Whether the user's points have been answered (either way).
    bool hasLoaded() const { return m_loaded; }
    LevelProgressCell *levelProgessViewCell();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void requestUserInfo();
    void userInfoReplied(bool success, const QVariantMap &user);

    QList<QVariantMap> m_dataArr;
    qint64 m_getExp = 0;
    qint64 m_needExp = 0;
    qint64 m_level = 0;
    bool m_loaded = false;
    // A QPointer, so it turns null by itself once the cell is deleted, for instance along with its
    // table; test it before use.
    QPointer<LevelProgressCell> m_progressCell;
};
