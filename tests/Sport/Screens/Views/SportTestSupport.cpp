/*
 * Shared helpers for the sport tests: they turn local wall-clock text into UTC instants, replace
 * the account lookup with a fixed answer, measure widgets in window coordinates and build step
 * records. The fixture at the end sets the time zone before the base set-up and drops it last.
 * Since at() reads its text as local time, a test should call it only while that zone is in force.
 */
#include "Sport/Services/SportTestSupport.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/ScrollView.h"
#include "Sport/Screens/Views/QXSportTableHeaderCell.h"
#include "Sport/Screens/Views/QXSportTableHeaderView.h"
#include "Core/Files/LocalFileManager.h"

namespace sport_test {

QDateTime at(const char *local)
{
    const QString text = QString::fromLatin1(local);
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Seconds are optional: "2016-03-04 22:00" fails the first format and is read by the second as
    // 22:00:00.
    if (!t.isValid())
        t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    t.setTimeSpec(Qt::LocalTime);
    return t.toUTC();
}

void logIn(qint64 uid, int height, double weight, const QString &nickName)
{
    SportUserInfo user{uid, nickName, height, weight};
    // The lambda keeps its own copy of the user, so the answer outlasts this call and holds until
    // logIn() or logOut() replaces it.
    SportAccount::shared().loggedInUser = [user] { return std::optional<SportUserInfo>(user); };
}

void logOut()
{
    SportAccount::shared().loggedInUser = [] { return std::optional<SportUserInfo>(); };
}

QXSportTableHeaderCell *pageInSight(const QXSportTableHeaderView &header)
{
    const QRect window = header.contentView()->rect();
    // A page has to fill the content view exactly, so one caught halfway through a slide does not
    // count.
    for (QXSportTableHeaderCell *page : header.pages())
        if (page->isVisibleTo(header.contentView()) && page->geometry() == window)
            return page;
    return nullptr;
}

QRect windowRect(const QWidget &widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

QRect shownRect(const QWidget &widget)
{
    if (!widget.isVisibleTo(widget.window()))
        return {};
    QRect shown = windowRect(widget);
    // Cutting by each ancestor in turn leaves an empty rectangle for a widget scrolled out of its
    // parent.
    for (const QWidget *parent = widget.parentWidget(); parent; parent = parent->parentWidget())
        shown &= windowRect(*parent);
    return shown;
}

QXStepObjectPtr piece(const char *start, const char *end, qint64 steps, qint64 serverId, qint64 owner)
{
    auto p = QXStepObject::create();
    p->setStartTime(at(start));
    p->setEndTime(at(end));
    p->setStepCount(steps);
    // Derived from the steps alone: 1000 steps give a mileage of 680 and 40 calories.
    p->setTotalMileage(double(steps) * 0.68);
    p->setCaloriesExhausted(double(steps) * 0.04);
    p->setTotalTime(p->startTime().secsTo(p->endTime()));
    p->setServerId(serverId);
    p->setOwnerId(owner);
    return p;
}

} // namespace sport_test

void SportTest::SetUp()
{
    m_zone.emplace(m_zoneName);
    PendariTest::SetUp();
    LocalFileManager::initFileDirectories();
    LocalFileManager::createUserDirectoryForUser(0);
}

void SportTest::TearDown()
{
    // The clock stays frozen until the shared instances are gone: resumed earlier, the
    // delayed work of a test would fall due while they are being torn down.
    PendariTest::TearDown();
    platform::Clock::resume();
    m_zone.reset();
}
