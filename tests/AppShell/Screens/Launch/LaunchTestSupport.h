#pragma once

namespace testing_support {
class LoopbackHttpServer;
}

namespace launch_testing {

// Starts server, answers the device registration and points the server addresses at it; the
// network counts as Wi-Fi. False when the server cannot listen.
bool serveLaunch(testing_support::LoopbackHttpServer &server);

} // namespace launch_testing
