#pragma once

class AppDelegate;

// The publishing queue's question (the post of a backed-up track) and its short messages,
// shown with the application's own alert and over its window.
void installFeedStartup(AppDelegate &delegate);
