#pragma once

// Connects the services to what they ask of the rest of the application: the free-space
// measure of the data folder, the location warnings to alerts, the location service to the
// track recorder, the geocoder of point
// addresses, the map's coordinate systems for track lines, and the offer of points made while
// logged out, and the track pushes to the feed notices, with the push handler following login and
// sign-out. Called once by the launch.
void installServiceLinks();
