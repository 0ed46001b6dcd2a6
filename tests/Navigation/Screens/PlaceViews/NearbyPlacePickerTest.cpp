// The nearby place picker: pages of places around the user under the no-place row, the
// attached place marked, load-more and pull-to-refresh, the keyword results with the keyword
// marked, and fast typing whose answers arrive out of order showing the newest text's places.

#include "Controls/Style/Palette.h"
#include "Navigation/Services/Engine/PlaceViewsTestSupport.h"

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Screens/PlaceViews/LocationPickerCells.h"
#include "Navigation/Screens/PlaceViews/LocationPickerViewController.h"
#include "Navigation/Screens/PlaceViews/LocationResultViewController.h"
#include "Platform/UI/TableViewCell.h"

#include <QLineEdit>
#include <QKeyEvent>

using placetest::plain;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;

namespace {

// This position is treated as WGS-84: kitPlace converts it before putting it into a reply, while
// the tests pass it to userAt as it stands.
constexpr platform::LocationCoordinate2D kHere{30.5512, 114.3321};
const QString kAround = QStringLiteral("/v3/place/around");

// Builds one place as the around search returns it. The name doubles as the id, so places with
// different names also have different ids, and a list can be checked by names alone. All the
// places share one spot, so distance cannot tell them apart.
QVariantMap kitPlace(const QString &name, const QString &address)
{
    const auto gcj = KRLocationConverter::wgs84ToGcj02(kHere);
    // The location is one string with the longitude first, the reverse of the order in kHere, and
    // with six decimals.
    return {{"id", name}, {"name", name}, {"address", address},
            {"location", QStringLiteral("%1,%2").arg(gcj.longitude, 0, 'f', 6).arg(gcj.latitude, 0, 'f', 6)}};
}

// count places named "<prefix> <page>-<i>".
QVariantMap page(const QString &prefix, int pageNumber, int count)
{
    // With prefix "店", page 1 and count 3 the names are "店 1-0", "店 1-1" and "店 1-2", with
    // addresses "路0" to "路2". The index starts at 0 on each page, so the page number is what keeps
    // names unique across pages.
    QVariantList pois;
    for (int i = 0; i < count; ++i)
        pois << kitPlace(QStringLiteral("%1 %2-%3").arg(prefix).arg(pageNumber).arg(i), QStringLiteral("路%1").arg(i));
    return {{"status", "1"}, {"pois", pois}};
}

// Records what the picker hands to its delegate. A null place is a valid answer, the choice of the
// no-place row, so it is appended like any other and calls stays equal to the size of chosen.
class Chooser : public LocationPickerViewControllerDelegate
{
public:
    QList<KRPoiInfoPtr> chosen;
    int calls = 0;
    void viewControllerDidSelectedWithPoi(LocationPickerViewController *, const KRPoiInfoPtr &poi) override
    {
        ++calls;
        chosen << poi;
    }
};

// Typing as an input method delivers it: one key event carrying the text.
void typeInto(QWidget *field, const QString &text)
{
    // sendEvent delivers before it returns, so two calls in a row reach the field in order and
    // their texts add up: "咖" and then "啡" make "咖啡".
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

QStringList names(const QList<KRPoiInfoPtr> &items)
{
    QStringList out;
    for (const KRPoiInfoPtr &p : items)
        out << (p ? p->name() : QStringLiteral("<none>"));
    return out;
}

} // namespace

class NearbyPlacePickerTest : public PlaceViewsTest
{
protected:
    // Pushes the picker over an empty root, which gives it a screen to return to when a choice
    // closes it. The origin is the name of the place attached before. The user's position and the
    // server's route have to be set before this call, because the picker starts asking for places
    // without further prompting.
    LocationPickerViewController *open(const QString &origin = {})
    {
        auto *root = new platform::ViewController;
        navigation = show(root);
        auto *picker = new LocationPickerViewController;
        picker->setStyle(platform::TableView::Style::Grouped);
        picker->setDelegate(&chooser);
        picker->setOriginLocationString(origin);
        navigation->pushViewController(picker, false);
        QApplication::processEvents();
        return picker;
    }

    Chooser chooser;
    platform::NavigationController *navigation = nullptr;
};

// Follows one list through first page, second page, refresh and choice. The item counts include
// the null item of the no-place row, so each is one more than the number of places.
TEST_F(NearbyPlacePickerTest, PagesOfPlacesUnderTheNoPlaceRow)
{
    userAt(kHere);
    server().route("GET", kAround, [](const HttpRequestRecord &request) {
        // A request without a page number counts as page 1. Page 1 returns 20 places, as many as
        // the picker asks for, and any other page returns 7, which marks the end.
        const int p = request.queryValue("page").value_or("1").toInt();
        return HttpResponse::json(page(QStringLiteral("店"), p, p == 1 ? 20 : 7));
    });
    LocationPickerViewController *picker = open(QStringLiteral("店 1-3"));
    EXPECT_EQ(picker->title(), QStringLiteral("搜索地址"));
    ASSERT_TRUE(waitFor([&] { return picker->items().size() == 21; }));
    const HttpRequestRecord first = server().requestsTo(kAround).first();
    EXPECT_EQ(first.queryValue("radius"), QStringLiteral("1000"));
    EXPECT_EQ(first.queryValue("offset"), QStringLiteral("20"));
    EXPECT_FALSE(first.queryValue("keywords")) << "the own list asks for no keyword";
    EXPECT_FALSE(picker->loadMoreControl()->isLoadedAll()) << "a full page leaves load-more on";
    EXPECT_EQ(picker->items().first(), nullptr);

    platform::TableView *table = picker->tableView();
    EXPECT_EQ(picker->cellForRowAtIndexPath(table, {0, 0})->textLabel()->text(), QStringLiteral("不显示位置"));
    // Row 0 is the no-place row, so place i of the first page sits in row i + 1: "店 1-3" is in row
    // 4, and the unmarked "店 1-4" is in row 5.
    auto *marked = qobject_cast<LocationPickerCell *>(picker->cellForRowAtIndexPath(table, {0, 4}));
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->nameLabel()->property("selected").toBool()) << "the place attached before is marked";
    auto *plainRow = qobject_cast<LocationPickerCell *>(picker->cellForRowAtIndexPath(table, {0, 5}));
    EXPECT_FALSE(plainRow->nameLabel()->property("selected").toBool());
    renderToPng(*m_window, QStringLiteral("Navigation/LocationPickerViewController"));

    // Calls the control's callback directly instead of scrolling to the end of the table. The
    // second page is appended: 1 + 20 + 7 = 28 items.
    picker->korvaneLoadMoreControlDidTriggerLoadMore(picker->loadMoreControl());
    ASSERT_TRUE(waitFor([&] { return picker->items().size() == 28; }));
    EXPECT_EQ(server().requestsTo(kAround).last().queryValue("page"), QStringLiteral("2"));
    EXPECT_EQ(picker->items().first(), nullptr) << "the no-place row stays first";
    EXPECT_TRUE(picker->loadMoreControl()->isLoadedAll()) << "7 places: everything is loaded";

    // A refresh starts again from page 1 and replaces the list, so the count falls from 28 to 21
    // instead of growing.
    picker->refreshControlDidTriggerRefresh(picker->refreshControl());
    ASSERT_TRUE(waitFor([&] { return picker->items().size() == 21; }));
    EXPECT_EQ(names(picker->items()).value(1), QStringLiteral("店 1-0"));

    // Choosing the no-place row hands nothing back and closes the screen.
    picker->didSelectRowAtIndexPath(table, {0, 0});
    QApplication::processEvents();
    // This has to stop the test on failure, because first() on an empty list is not allowed.
    ASSERT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.chosen.first(), nullptr);
    // The pointer is only compared, not followed, since the picker may be gone once it has left
    // the stack.
    EXPECT_NE(navigation->topViewController(), picker);
}

// The server answers, but with status "0" and no places. The picker must still offer the no-place
// row and must count as fully loaded.
TEST_F(NearbyPlacePickerTest, AFailedSearchLeavesOnlyTheNoPlaceRow)
{
    userAt(kHere);
    server().routeJson("GET", kAround, QVariantMap{{"status", "0"}, {"info", "INVALID_USER_KEY"}});
    LocationPickerViewController *picker = open();
    ASSERT_TRUE(waitFor([&] { return picker->items().size() == 1; }));
    EXPECT_EQ(picker->items().first(), nullptr);
    EXPECT_TRUE(picker->loadMoreControl()->isLoadedAll());
    // Either outcome passes: no overlay in the table at all, or one that exists but is hidden.
    EXPECT_FALSE(LoadingViewHUD::hudInView(picker->tableView()) && LoadingViewHUD::hudInView(picker->tableView())->isVisible())
        << "the overlay never outlives the reply";
}

TEST_F(NearbyPlacePickerTest, FastTypingShowsTheNewestTextsPlaces)
{
    userAt(kHere);
    server().route("GET", kAround, [](const HttpRequestRecord &request) {
        // The picker's own list and the keyword search use the same path, and only the presence of
        // "keywords" separates them. The own list gets 3 places, hence the 4 items awaited after
        // opening.
        const std::optional<QString> key = request.queryValue("keywords");
        if (!key)
            return HttpResponse::json(page(QStringLiteral("店"), 1, 3));
        // Every keyword's places carry the keyword in the name, except "路" found in addresses.
        const HttpResponse reply = *key == QStringLiteral("路")
                                       ? HttpResponse::json(QVariantMap{{"status", "1"},
                                                                        {"pois", QVariantList{kitPlace("公园", "中山路")}}})
                                       : HttpResponse::json(page(*key, 1, 2));
        // The first keystroke's answer is slow.
        return *key == QStringLiteral("咖") ? reply.held() : reply;
    });
    LocationPickerViewController *picker = open();
    ASSERT_TRUE(waitFor([&] { return picker->items().size() == 4; }));

    typeInto(picker->searchBar(), QStringLiteral("咖"));
    ASSERT_NE(picker->activeResults(), nullptr);
    // The second keystroke waits until the first request is held at the server. Otherwise "咖"
    // might never be sent, and there would be no late answer to test.
    ASSERT_TRUE(waitFor([&] { return server().heldCount() == 1; }));
    typeInto(picker->searchBar(), QStringLiteral("啡"));
    LocationResultViewController *results = picker->activeResults();
    ASSERT_TRUE(waitFor([&] { return results->searchItems().size() == 2; }));
    EXPECT_EQ(results->searchItems().first()->poi()->name(), QStringLiteral("咖啡 1-0"));
    server().releaseHeld(); // the answer for "咖" arrives last
    // The condition is never true, so this runs for its full limit and gives the late answer time
    // to arrive. Checking at once would pass even if that answer later replaced the list.
    testing_support::waitUntil([] { return false; }, 300);
    ASSERT_EQ(results->searchItems().size(), 2);
    // Had the late answer won, the key would be "咖" and the first place "咖 1-0". The count alone
    // proves nothing, as both answers carry 2 places.
    EXPECT_EQ(results->searchItems().first()->key(), QStringLiteral("咖啡"));
    EXPECT_EQ(results->searchItems().first()->poi()->name(), QStringLiteral("咖啡 1-0"));
    auto *cell = qobject_cast<SearchLocationCell *>(results->cellForRowAtIndexPath(picker->resultsTable(), {0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(plain(cell->nameLabel()), QStringLiteral("咖啡 1-0"));
    renderToPng(*m_window, QStringLiteral("Navigation/LocationPickerViewController-search"));

    // A keyword found only in the address: the address marks it, the name does not.
    picker->searchBar()->clear();
    // The field was cleared first, so the query is "路" alone and not "咖啡路". Its answer has one
    // place, which lets the wait below tell it from the 2 places shown before.
    typeInto(picker->searchBar(), QStringLiteral("路"));
    ASSERT_TRUE(waitFor([&] { return results->searchItems().size() == 1; }));
    KeyPoiInfoPtr info = results->searchItems().first();
    ASSERT_TRUE(info->attributedName() && info->attributedAddress());
    // Text is split into runs where the keyword begins and ends. "公园" lacks the keyword and stays
    // one run, while "中山路" becomes "中山" and "路", the second in the brand colour.
    EXPECT_EQ(info->attributedName()->runs.size(), 1);
    ASSERT_EQ(info->attributedAddress()->runs.size(), 2);
    EXPECT_EQ(info->attributedAddress()->runs.at(1).text, QStringLiteral("路"));
    EXPECT_EQ(info->attributedAddress()->runs.at(1).color, Palette::color(PaletteRole::Brand));

    // A choice among the results reaches the same delegate as one in the picker's own list.
    results->didSelectRowAtIndexPath(picker->resultsTable(), {0, 0});
    QApplication::processEvents();
    ASSERT_EQ(chooser.chosen.size(), 1);
    EXPECT_EQ(chooser.chosen.first()->name(), QStringLiteral("公园"));
}

// The route ignores the keyword, so the own list and the search both get the same 2 places.
TEST_F(NearbyPlacePickerTest, EndingTheSearchDiscardsItsResults)
{
    userAt(kHere);
    server().routeJson("GET", kAround, page(QStringLiteral("店"), 1, 2));
    LocationPickerViewController *picker = open();
    typeInto(picker->searchBar(), QStringLiteral("店"));
    // The results controller is null until a search is active, so it is checked before its items
    // are read.
    ASSERT_TRUE(waitFor([&] { return picker->activeResults() && picker->activeResults()->searchItems().size() == 2; }));
    picker->searchDisplayControllerDidEndSearch();
    EXPECT_EQ(picker->activeResults(), nullptr);
    EXPECT_EQ(picker->resultsTable(), nullptr);
    EXPECT_TRUE(picker->searchBar()->text().isEmpty());
}
