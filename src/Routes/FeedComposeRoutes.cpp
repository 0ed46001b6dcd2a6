/*
 * Connects the routes for composing a post and for the parts it is made of: place, track and
 * emoticons. Each route builds its screen or panel, sets it up from the caller's values and hands
 * the user's choice back through a callback. The compose and track screens are presented, the
 * place picker is pushed, and the emoticon panel is returned for the caller to place.
 */
#include "Routes/FeedRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Buttons/KRButton.h"
#include "Feed/Compose/DynamicComposeViewController.h"
#include "Messaging/Chat/Input/EmotionPan.h"
#include "Navigation/PlaceViews/LocationPickerViewController.h"
#include "Routes/RouteSupport.h"
#include "Tracks/List/AllTrackChoiceViewController.h"
#include "Tracks/Model/KorvaTrackInfo.h"

namespace {

// Hands the picker's choice on; lives as long as the picker.
class FeedComposePlaceRelay : public QObject, public LocationPickerViewControllerDelegate
{
public:
    using Chosen = std::function<void(const QString &name, const platform::LocationCoordinate2D &coordinate)>;

    // The picker becomes the QObject parent and so deletes the relay; the caller of new need not
    // keep the pointer.
    FeedComposePlaceRelay(LocationPickerViewController *picker, Chosen chosen) : QObject(picker), m_chosen(std::move(chosen))
    {
        picker->setDelegate(this);
    }

    void viewControllerDidSelectedWithPoi(LocationPickerViewController *, const KRPoiInfoPtr &poi) override
    {
        if (!m_chosen)
            return;
        // A missing place or one with an empty name is reported as an empty name with the invalid
        // coordinate, so the callback still runs and can tell that no place was chosen.
        if (poi && !poi->name().isEmpty())
            m_chosen(poi->name(), poi->pt());
        else
            m_chosen(QString(), platform::kLocationCoordinate2DInvalid);
    }

private:
    Chosen m_chosen;
};

} // namespace

void installFeedComposeRoutes(AppRoutes &routes)
{
    routes.openFeedCompose.install(
        [](platform::ViewController *from, const AppRoutes::FeedComposeRequest &request) -> platform::ViewController * {
            // Checked before anything is made, so a call without a screen to present from creates
            // nothing and returns null.
            if (!routes::origin(from))
                return nullptr;
            auto *compose = new DynamicComposeViewController;
            compose->setDynamicInfo(request.dynamicInfo);
            compose->setImages(request.images);
            compose->setFileInfo(request.fileInfo);
            compose->setFixedPicture(request.fixedPicture);
            compose->setTagInfo(request.tagInfo);
            compose->setIssueCompletionAction(request.issueCompletionAction);
            routes::present(from, compose);
            return compose;
        });
    routes.choosePostPlace.install([](platform::ViewController *from, const QString &originName,
                                      std::function<void(const QString &, const platform::LocationCoordinate2D &)> chosen) {
        auto *picker = new LocationPickerViewController;
        picker->setStyle(platform::TableView::Style::Grouped);
        picker->setOriginLocationString(originName);
        new FeedComposePlaceRelay(picker, std::move(chosen));
        routes::push(from, picker);
    });
    routes.choosePostTrack.install([](platform::ViewController *from, const KorvaTrackInfoPtr &current,
                                      std::function<void(const KorvaTrackInfoPtr &)> chosen) {
        auto *choice = new AllTrackChoiceViewController;
        choice->setTrackMustUpdate(true);
        // With a limit of one, the first track of the answer is the whole choice.
        choice->setSelectionLimitCount(1);
        // A null current track is left out, so the picker never gets a list holding a null
        // pointer.
        if (current)
            choice->setOriginTracks({current});
        choice->setSelectedTrackCompleteBlock(
            [chosen = std::move(chosen)](AllTrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks) {
                // An empty selection is not reported; the caller's track stays as it was.
                if (chosen && !tracks.isEmpty())
                    chosen(tracks.first());
            });
        routes::present(from, choice);
    });
    routes.makeEmoticonPanel.install([](QWidget *parent, int width, std::function<void(const QString &)> selected,
                                        std::function<void()> deleted, std::function<void()> send) -> QWidget * {
        auto *panel = new EmotionPan(QRect(0, 0, width, 216), parent);
        // The panel is the context of these connections, so they end with it. Empty callbacks are
        // not connected, since a signal would then call an empty std::function.
        if (selected)
            QObject::connect(panel, &EmotionPan::emotionSelected, panel, std::move(selected));
        if (deleted)
            QObject::connect(panel, &EmotionPan::deleteClicked, panel, std::move(deleted));
        if (send && panel->sendButton())
            QObject::connect(panel->sendButton(), &QAbstractButton::clicked, panel, [send = std::move(send)] { send(); });
        return panel;
    });
}
