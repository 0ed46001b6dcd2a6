/*
 * Fills the shared table of safety routes with handlers that build a screen and push it from the
 * caller's controller. Callers need only the table, not the screen classes. install() must run
 * before the handlers are there to use; it sets the emergency contact route first and then the
 * others. One handler differs: it returns a map layer and pushes nothing.
 */
#include "Safety/SafetyRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Safety/Screens/DeviceViews/TemporaryTeamViewController.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamViewController.h"
#include "Safety/Services/Emergency/NSEmergencyUser.h"
#include "Safety/Screens/SOSViews/SOSAddEmergencyViewController.h"
#include "Safety/Screens/SOSViews/SOSEmergencyCarViewController.h"
#include "Safety/Screens/SOSViews/SendSOSViewController.h"
#include "Safety/Screens/SOSViews/SosMapLayerView.h"
#include "Safety/Screens/SOSViews/SosMessagesViewController.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace {

// Hands the contact editor's result to the sign-up form; it goes with the editor.
class EmergencyContactRelay : public QObject, public SOSAddEmergencyViewControllerDelegate
{
public:
    // The editor becomes the parent and so deletes the relay; the relay registers itself as the
    // delegate, so creating it is all a caller has to do.
    EmergencyContactRelay(SOSAddEmergencyViewController *editor, std::function<void(const QString &)> added)
        : QObject(editor), m_editor(editor), m_added(std::move(added))
    {
        editor->setDelegate(this);
    }
    ~EmergencyContactRelay() override
    {
        // When the editor is being destroyed and deletes its children, the QPointer is already
        // null and the editor is not called. Only a relay that goes first takes itself off.
        if (m_editor)
            m_editor->setDelegate(nullptr);
    }

    void didAddEmergencyUser(SOSAddEmergencyViewController *, const NSEmergencyUserPtr &user) override
    {
        // A missing user or an empty callback is ignored. The form receives the contact as a
        // string, not as an object.
        if (user && m_added)
            m_added(user->emergencyUserString());
    }

private:
    QPointer<SOSAddEmergencyViewController> m_editor;
    std::function<void(const QString &)> m_added;
};

} // namespace

// The emergency contact editor of the outing sign-up form.
static void installEmergencyContactRoutes(SafetyRoutes &routes)
{
    routes.pushOutingEmergencyContactEditor.install(
        [](platform::ViewController *from, const QString &contact, std::function<void(const QString &)> added) {
            auto *editor = new SOSAddEmergencyViewController;
            editor->setDisableDelete(true);
            // An empty string means a new contact, so the editor is opened without a user.
            if (!contact.isEmpty())
                editor->setEmergencyUser(NSEmergencyUser::initWithString(contact));
            // The pointer is not kept because the editor owns the relay. It is made before the
            // push so that the delegate is in place when the screen shows.
            new EmergencyContactRelay(editor, std::move(added));
            routes::push(from, editor);
        });
}

static void installSafetyRoutes(SafetyRoutes &routes)
{
    routes.openSendSOS.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new SendSOSViewController); });
    routes.openEmergencyCard.install([](platform::ViewController *from, std::function<void()> saved) {
        auto *card = new SOSEmergencyCarViewController;
        // The callback is moved into the card, which holds it from here on.
        card->setSavedCallback(std::move(saved));
        routes::pushWithoutTabBar(from, card);
    });
    routes.openSosMessages.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new SosMessagesViewController); });
    // The main map keeps the layer for its life; the layer only refers to the map.
    routes.makeSosMapLayer.install([](platform::ViewController *, KRMapView *mapView, std::function<void()> stopFollowing) {
        // The shared pointer remembers how to delete a SosMapLayerView even when it is held as its
        // base SosMapLayer.
        return std::shared_ptr<SosMapLayer>(std::make_shared<SosMapLayerView>(mapView, std::move(stopFollowing)));
    });
    routes.openHandMicrophone.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new VelmoraTeamViewController); });
    routes.openTemporaryTeam.install([](platform::ViewController *from) {
        auto *team = new TemporaryTeamViewController;
        team->setTitle(KRLocalizedString(QStringLiteral("临时组队（手麦组队）")));
        routes::pushWithoutTabBar(from, team);
    });
}

SafetyRoutes &SafetyRoutes::shared()
{
    return platform::Shared<SafetyRoutes>::instance();
}

void SafetyRoutes::install()
{
    SafetyRoutes &routes = shared();
    // Both helpers fill the same object that shared() returns, so a caller of shared() sees these
    // handlers.
    installEmergencyContactRoutes(routes);
    installSafetyRoutes(routes);
}
