#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

#include <functional>
#include <memory>

class KorvaIMMessage;
class KRMapView;

namespace platform {
class Annotation;
class AnnotationView;
class ViewController;
}

// The main map's layer of received help calls (message type 433).
class SosMapLayer
{
public:
    virtual ~SosMapLayer() = default;
    // A received SOS message; from any thread (handled on the main thread).
    virtual void sosMessageHandler(const std::shared_ptr<KorvaIMMessage> &message) = 0;
    // The view of one of the layer's pins, else null.
    virtual platform::AnnotationView *viewForSosAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                           KRMapView *mapView) = 0;
};

// The routes to the safety screens: SOS, help calls and the hand microphone. `from` is the
// screen the user is on: a route pushes onto its stack (or presents over it); null means the
// top-most screen.
class SafetyRoutes : public RouteGroup
{
public:
    static SafetyRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The SOS screen ("紧急呼救"), a fresh one each time, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openSendSOS{this, "the SOS screen"};
    // The logged-in user's emergency information card ("设定急救信息卡"), pushed; `saved` once
    // the server took the card and the stored profile holds it.
    Route<void(platform::ViewController *from, std::function<void()> saved)> openEmergencyCard{
        this, "the emergency information card"};
    // The hand-microphone screen (the device, its settings and the link), pushed without the
    // tab bar; installed with the device screens.
    Route<void(platform::ViewController *from)> openHandMicrophone{this, "the hand microphone"};
    // The temporary (walkie-talkie) team screen "临时组队（手麦组队）", pushed without the tab bar.
    Route<void(platform::ViewController *from)> openTemporaryTeam{this, "the temporary team"};
    // The received help calls ("紧急呼救信息"), newest first, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openSosMessages{this, "the received SOS messages"};
    // The SOS layer of the main map: received help calls alert the user and, when watched,
    // show the sender's pin with a line from the user. `stopFollowing` turns off the map's
    // following of the user before the map moves to a pin.
    Route<std::shared_ptr<SosMapLayer>(platform::ViewController *mainMap, KRMapView *mapView,
                                       std::function<void()> stopFollowing)>
        makeSosMapLayer{this, "the SOS map layer"};
    // The emergency contact editor of a sign-up form, pushed; `contact` is the one to edit in its
    // string form ("name,phone,0|1"; empty adds one), deleting is off. `added` with the finished
    // contact's string form.
    Route<void(platform::ViewController *from, const QString &contact, std::function<void(const QString &contact)> added)>
        pushOutingEmergencyContactEditor{this, "the emergency contact editor of a sign-up"};
};
