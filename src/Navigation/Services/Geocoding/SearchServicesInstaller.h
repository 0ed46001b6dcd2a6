#pragma once

// Hands the search subsystem's services to the subsystems that ask for them through seams:
// the district names of tracks (area table) and the district of the location service's first
// fix (reverse geocoding); and clears the search histories at sign-out. Called once at start-up.
class SearchServicesInstaller
{
public:
    static void install();
};
