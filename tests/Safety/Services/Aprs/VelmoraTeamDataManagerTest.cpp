/*
 * Checks how received and sent packets are stored, merged, counted, marked and deleted in the
 * database. The small builders make packets with fixed times and positions, the tests pass them to
 * the static methods of VelmoraTeamDataManager, and the results are read back through its queries.
 * The fixture prepares the file directories and records deletion and read-change notes in
 * m_posted, which tests clear when they want to look at one step alone. Identity runs through two
 * keys: storeID names a record, while sender and help number together name a help call.
 */
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"

namespace {

// Times are minutes after 08:00 UTC on one fixed day, so at(100) is 09:40 and sorting by time
// follows the argument.
QDateTime at(int minutes) { return QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(minutes) * 60); }

platform::Location fix(double latitude, double longitude, int minutes)
{
    return platform::Location({latitude, longitude}, 1500, 0, 0, 0, 0, at(minutes));
}

// Each call builds a new packet without a storeID, as if it had just come off the air. Two results
// with the same sender and helpID can therefore be matched only by those two values. The default
// sender 9 is the one the ignore checks use.
std::shared_ptr<AprsHelp> receivedHelp(qint64 helpID, int minutes, qint64 sender = 9)
{
    auto help = std::make_shared<AprsHelp>();
    help->senderId = sender;
    help->helpID = helpID;
    help->needFoward = true;
    help->nickName = QStringLiteral("Wu");
    help->positions = {fix(30, 103, minutes)};
    help->time = at(minutes);
    help->isReceivedMessage = true;
    return help;
}

// The received flag is left untouched here, and the queries for sent packets pick these up.
std::shared_ptr<AprsPosition> sentPosition(int minutes)
{
    auto position = std::make_shared<AprsPosition>();
    position->senderId = 1;
    position->extType = 2;
    position->positions = {fix(40, 116, minutes)};
    position->time = at(minutes);
    return position;
}

// The object pointer is kept for comparing addresses and is not dereferenced. The whole note is
// kept as well, because its typed content is read later with as<>.
struct Posted
{
    QString name;
    const void *object;
    platform::Notification note; // the typed note
};

class VelmoraTeamDataManagerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        for (const QString &name : {kAprsDataDeletedNote, kAprsDataReadChangedNote}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const platform::Notification &note) { m_posted.append({note.name, note.object, note}); });
        }
    }

    // The last argument is false so that an empty result comes back as an empty list. With true it
    // would be null, and the dereference here would fail on an empty database.
    static qint64 countAll() { return VelmoraTeamDataManager::getAprsDataInDB(std::nullopt, {}, false)->size(); }

    QList<Posted> m_posted;
};

TEST_F(VelmoraTeamDataManagerTest, EveryTypeIsStoredAndRebuiltAndSavedAgainInPlace)
{
    auto text = std::make_shared<AprsText>();
    text->senderId = 4;
    text->text = QStringLiteral("收到");
    text->isReceivedMessage = true;
    text->time = at(1);
    auto forward = std::make_shared<AprsFowardUserPosData>();
    forward->extType = 1;
    forward->groupId = 88;
    forward->fowardPositions = {{5, QStringLiteral("A"), fix(1, 2, 0)}, {6, QStringLiteral("B"), fix(3, 4, 0)}};
    forward->time = at(2);
    // The four packets carry the minutes 0, 1, 2 and 3 in this order, so index i in the stored
    // list, oldest first, matches index i here.
    const QList<AprsDataPtr> packets{receivedHelp(11, 0), text, forward, sentPosition(3)};
    for (const AprsDataPtr &packet : packets)
        ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(packet));

    const auto stored = VelmoraTeamDataManager::getAprsDataInDB(std::nullopt, {}, true);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 4); // oldest first
    for (int i = 0; i < 4; ++i) {
        const AprsDataPtr &read = stored->at(i);
        const AprsDataPtr &written = packets.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(read->aprsType(), written->aprsType());
        EXPECT_EQ(read->senderId, written->senderId);
        EXPECT_EQ(read->extType, written->extType);
        EXPECT_EQ(read->groupId, written->groupId);
        EXPECT_EQ(read->time, written->time);
        EXPECT_EQ(read->isReceivedMessage, written->isReceivedMessage);
        // The list holds the very objects that were saved, so this compares the record's
        // identifier with the one found in the caller's packet after saving.
        EXPECT_EQ(read->storeID, written->storeID);
    }
    const auto help = std::dynamic_pointer_cast<AprsHelp>(stored->at(0));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->helpID, 11);
    EXPECT_TRUE(help->needFoward);
    EXPECT_EQ(help->positions, receivedHelp(11, 0)->positions);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsText>(stored->at(1))->text, QStringLiteral("收到"));
    EXPECT_EQ(std::dynamic_pointer_cast<AprsFowardUserPosData>(stored->at(2))->fowardPositions, forward->fowardPositions);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsPosition>(stored->at(3))->positions, sentPosition(3)->positions);

    // Saved again with its storeID: the same record.
    text->text = QStringLiteral("好的");
    ASSERT_TRUE(VelmoraTeamDataManager::saveAprsData(text));
    EXPECT_EQ(countAll(), 4);
    const auto texts = VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({}, AprsData::kText);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsText>(texts.first())->text, QStringLiteral("好的"));
}

TEST_F(VelmoraTeamDataManagerTest, ARepeatedHelpCallIsOneRecordThatReadAndDeleteActOn)
{
    const auto first = VelmoraTeamDataManager::storedHelpForReceivedHelp(receivedHelp(500, 0));
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->storeID.isNull());
    VelmoraTeamDataManager::markAprsHasRead(first);

    // The same call twice more, from further up the hill.
    std::shared_ptr<AprsHelp> again;
    // Only the result of the last round is kept, so the position expected below is latitude 30.5
    // at minute 10, not the one from minute 5.
    for (int minutes : {5, 10}) {
        auto repeat = receivedHelp(500, minutes);
        repeat->positions = {fix(30.5, 103, minutes)};
        again = VelmoraTeamDataManager::storedHelpForReceivedHelp(repeat);
    }
    ASSERT_TRUE(again);
    EXPECT_EQ(again->storeID, first->storeID);
    // The repeats were built unread, yet the record stays read: a repeat updates the position
    // without undoing what the user has done.
    EXPECT_TRUE(again->hasRead);
    EXPECT_EQ(again->positions, QList<platform::Location>{fix(30.5, 103, 10)});
    EXPECT_EQ(countAll(), 1);
    EXPECT_EQ(VelmoraTeamDataManager::countOfUnReadAprsDataOfType(AprsData::kHelp), 0);

    EXPECT_FALSE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(9, 500));
    VelmoraTeamDataManager::setAprsHelpOfIdAsIgnored(9, 500);
    EXPECT_TRUE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(9, 500));
    EXPECT_TRUE(VelmoraTeamDataManager::aprsHelpDataWithHelpID(9, 500));
    // The single note comes from markAprsHasRead at the start. Neither storing the two repeats nor
    // ignoring the call added one of the watched notes, and the note's object is the packet that
    // was passed in, not the later copy.
    ASSERT_EQ(m_posted.size(), 1);
    EXPECT_EQ(m_posted.first().name, kAprsDataReadChangedNote);
    EXPECT_EQ(m_posted.first().object, static_cast<const void *>(first.get()));

    m_posted.clear();
    ASSERT_TRUE(VelmoraTeamDataManager::deleteAprsData(again));
    EXPECT_EQ(countAll(), 0);
    EXPECT_TRUE(again->storeID.isNull());
    ASSERT_EQ(m_posted.size(), 1);
    const auto *deleted = m_posted.first().note.as<AprsDataDeletedNote>();
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->type, AprsData::kHelp);
    EXPECT_EQ(deleted->packet, again);

    // The other copy of the deleted record stays deleted: marking it read makes no record.
    VelmoraTeamDataManager::markAprsHasRead(first);
    EXPECT_FALSE(VelmoraTeamDataManager::saveAprsData(first));
    EXPECT_EQ(countAll(), 0);
    // A packet never stored is no deletion.
    m_posted.clear();
    EXPECT_FALSE(VelmoraTeamDataManager::deleteAprsData(receivedHelp(1, 0)));
    EXPECT_TRUE(m_posted.isEmpty());
}

TEST_F(VelmoraTeamDataManagerTest, HelpNumbersAreEachCallersOwn)
{
    // Sent positions hold help number 0 too; they are no help call.
    VelmoraTeamDataManager::saveAprsData(sentPosition(0));
    EXPECT_FALSE(VelmoraTeamDataManager::aprsHelpDataWithHelpID(0, 0));
    VelmoraTeamDataManager::setAprsHelpOfIdAsIgnored(0, 0);
    EXPECT_FALSE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(0, 0));

    // Two people whose handsets both started at 0: their calls never merge.
    const auto first = VelmoraTeamDataManager::storedHelpForReceivedHelp(receivedHelp(0, 3, 31));
    const auto other = VelmoraTeamDataManager::storedHelpForReceivedHelp(receivedHelp(0, 5, 51));
    ASSERT_TRUE(first && other);
    EXPECT_NE(first->storeID, other->storeID);
    EXPECT_EQ(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({}, AprsData::kHelp).size(), 2);
    // The first caller's position stays at 30, 103 from minute 3, while the second caller's moves
    // to 31, 104 at minute 7. Matching on the help number alone would have overwritten one with
    // the other.
    auto repeat = receivedHelp(0, 7, 51);
    repeat->positions = {fix(31, 104, 7)};
    VelmoraTeamDataManager::storedHelpForReceivedHelp(repeat);
    EXPECT_EQ(VelmoraTeamDataManager::aprsHelpDataWithHelpID(31, 0)->positions, first->positions)
        << "one caller's repeat does not move the other's position";
    EXPECT_EQ(VelmoraTeamDataManager::aprsHelpDataWithHelpID(51, 0)->positions, repeat->positions);

    VelmoraTeamDataManager::setAprsHelpOfIdAsIgnored(51, 0);
    EXPECT_TRUE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(51, 0));
    EXPECT_FALSE(VelmoraTeamDataManager::hasAprsHelpOfIDIgnored(31, 0)) << "ignoring one caller ignores nobody else";
}

TEST_F(VelmoraTeamDataManagerTest, CountsRangesAndDatesSelectTheirRecords)
{
    // Help numbers 1000 to 1029 are one minute apart, so the highest number is the newest. With
    // newest first, skipping 12 lands on 1029 - 12 = 1017, and twelve records end at 1006.
    for (int i = 0; i < 30; ++i)
        VelmoraTeamDataManager::saveAprsData(receivedHelp(1000 + i, i));
    auto text = std::make_shared<AprsText>();
    text->isReceivedMessage = true;
    text->time = at(100);
    VelmoraTeamDataManager::saveAprsData(text);
    for (int minutes : {10, 20, 30})
        VelmoraTeamDataManager::saveAprsData(sentPosition(minutes));

    const auto page = VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({12, 12}, AprsData::kHelp);
    ASSERT_EQ(page.size(), 12);
    EXPECT_EQ(std::dynamic_pointer_cast<AprsHelp>(page.first())->helpID, 1017); // 13th newest
    EXPECT_EQ(std::dynamic_pointer_cast<AprsHelp>(page.last())->helpID, 1006);
    // An empty range means no limit. The received records are 30 help calls and one text, and the
    // three sent positions are left out.
    EXPECT_EQ(VelmoraTeamDataManager::getReceivedAprsDataInDBInRange({}, VelmoraTeamDataManager::kAllTypes).size(), 31);
    EXPECT_EQ(VelmoraTeamDataManager::getSendAprsDataInDBInRange({}).size(), 3);
    // Only 34 records exist, so an offset of 40 is past the end. The last argument alone decides
    // whether that gives null or an empty list.
    EXPECT_FALSE(VelmoraTeamDataManager::getAprsDataInDB(std::nullopt, {40, 5}, true));
    EXPECT_TRUE(VelmoraTeamDataManager::getAprsDataInDB(std::nullopt, {40, 5}, false)->isEmpty());

    VelmoraTeamDataManager::markAprsHasRead(page.first());
    // One of the 30 help calls is now read, which leaves 29. The unread text brings the total over
    // all types to 30, so sent positions are not counted as unread.
    EXPECT_EQ(VelmoraTeamDataManager::countOfUnReadAprsDataOfType(AprsData::kHelp), 29);
    EXPECT_EQ(VelmoraTeamDataManager::countOfUnReadAprsDataOfType(VelmoraTeamDataManager::kAllTypes), 30);

    // Both ends of the span are included and the newest comes first, so minutes 20 and 10 are
    // returned and minute 30 is not.
    const auto sent = VelmoraTeamDataManager::getAprsSendTimeFromDate(at(10), at(20));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.first()->time, at(20));
    EXPECT_EQ(sent.last()->time, at(10));

    m_posted.clear();
    ASSERT_TRUE(VelmoraTeamDataManager::deleteAllAprsDataOfType(AprsData::kHelp));
    ASSERT_EQ(m_posted.size(), 1);
    const auto *cleared = m_posted.first().note.as<AprsDataDeletedNote>();
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->type, AprsData::kHelp);
    // A null packet in the deletion note tells listeners that a whole type was cleared, not a
    // single record. One note covers all 30 deletions.
    EXPECT_FALSE(cleared->packet);
    // What remains of the 34 records is the text and the three sent positions.
    EXPECT_EQ(countAll(), 4);
    ASSERT_TRUE(VelmoraTeamDataManager::deleteAllAprsDataOfType(VelmoraTeamDataManager::kAllTypes));
    EXPECT_EQ(countAll(), 0);
}

} // namespace
