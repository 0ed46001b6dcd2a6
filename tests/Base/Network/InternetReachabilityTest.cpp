/*
 * A table of network facts is run through InternetReachability::statusFor, which takes the facts
 * as an argument, so no real network is involved. Each row pairs reachability, medium and an
 * optional metered flag with the status expected for them.
 */
#include "Base/Network/InternetReachability.h"

#include <gtest/gtest.h>

using Facts = InternetReachability::Facts;
using Medium = InternetReachability::Facts::Medium;
using Reach = InternetReachability::Facts::Reachability;

// "Wi-Fi" means unmetered, as the download-on-Wi-Fi-only switch reads it.
TEST(InternetReachabilityStatus, EachMediumMapsToWhetherItIsMetered)
{
    struct Case
    {
        const char *what;
        // An empty optional stands for having no backend to ask, which is different from facts
        // whose fields are Unknown. Both read as Wi-Fi, so missing knowledge does not block a
        // download.
        std::optional<Facts> facts;
        InternetReachability::Status status;
    };
    // Leaving out the third argument means the system said nothing about metering, which is not
    // the same as saying false. Bluetooth shows the difference: unsaid gives WWAN, false gives
    // WiFi.
    const auto facts = [](Reach reach, Medium medium, std::optional<bool> metered = std::nullopt) {
        return std::optional<Facts>(Facts{reach, medium, metered});
    };
    // Disconnected decides first, whatever the medium. A metered flag of true then gives WWAN even
    // on Wi-Fi, and Cellular stays WWAN even when said to be unmetered. Otherwise false gives
    // WiFi, and an unsaid flag leaves it to the medium, where only Bluetooth and Cellular count as
    // metered.
    const QList<Case> cases{
        {"no network backend at all", std::nullopt, InternetReachability::ReachableViaWiFi},
        {"disconnected", facts(Reach::Disconnected, Medium::WiFi), InternetReachability::NotReachable},
        {"disconnected cable", facts(Reach::Disconnected, Medium::Ethernet), InternetReachability::NotReachable},
        {"Wi-Fi", facts(Reach::Online, Medium::WiFi), InternetReachability::ReachableViaWiFi},
        {"a cable", facts(Reach::Online, Medium::Ethernet), InternetReachability::ReachableViaWiFi},
        {"an unknown medium", facts(Reach::Online, Medium::Unknown), InternetReachability::ReachableViaWiFi},
        {"unknown reachability and medium", facts(Reach::Unknown, Medium::Unknown), InternetReachability::ReachableViaWiFi},
        {"a phone line", facts(Reach::Online, Medium::Cellular), InternetReachability::ReachableViaWWAN},
        {"a phone line said unmetered", facts(Reach::Online, Medium::Cellular, false), InternetReachability::ReachableViaWWAN},
        {"Bluetooth tethering", facts(Reach::Online, Medium::Bluetooth), InternetReachability::ReachableViaWWAN},
        {"Wi-Fi of a phone's hotspot, metered", facts(Reach::Online, Medium::WiFi, true), InternetReachability::ReachableViaWWAN},
        {"an unknown medium, metered", facts(Reach::Site, Medium::Unknown, true), InternetReachability::ReachableViaWWAN},
        {"a cable, unmetered", facts(Reach::Local, Medium::Ethernet, false), InternetReachability::ReachableViaWiFi},
        {"Bluetooth said unmetered", facts(Reach::Online, Medium::Bluetooth, false), InternetReachability::ReachableViaWiFi},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InternetReachability::statusFor(c.facts), c.status) << c.what;
}
