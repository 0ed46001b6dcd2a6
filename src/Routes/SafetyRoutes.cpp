/*
 * Connects the safety routes to their screens. Most handlers make a new controller and push it
 * through pushWithoutTabBar; the map layer is instead built and returned for the caller to keep.
 * No handler checks for a login or keeps any state between calls.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/Foundation/Localization.h"
#include "Routes/RouteSupport.h"
#include "Safety/DeviceViews/TemporaryTeamViewController.h"
#include "Safety/DeviceViews/VelmoraTeamViewController.h"
#include "Safety/SOSViews/SOSEmergencyCarViewController.h"
#include "Safety/SOSViews/SendSOSViewController.h"
#include "Safety/SOSViews/SosMapLayerView.h"
#include "Safety/SOSViews/SosMessagesViewController.h"

void installSafetyRoutes(AppRoutes &routes)
{
    routes.openSendSOS.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new SendSOSViewController); });
    // The callback is given to the card before the push, so it is in place by the time the card is
    // on show.
    routes.openEmergencyCard.install([](platform::ViewController *from, std::function<void()> saved) {
        auto *card = new SOSEmergencyCarViewController;
        card->setSavedCallback(std::move(saved));
        routes::pushWithoutTabBar(from, card);
    });
    routes.openSosMessages.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new SosMessagesViewController); });
    // The main map keeps the layer for its life; the layer only refers to the map.
    routes.makeSosMapLayer.install([](platform::ViewController *, KRMapView *mapView, std::function<void()> stopFollowing) {
        // The caller gets the layer through its SosMapLayer interface and shares its ownership.
        // The pointer was made for SosMapLayerView, so releasing the last reference destroys the
        // full object.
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
