#pragma once

// Gives the account services their screens: the password login that a re-login and any
// screen needing a user open, and the entry screen the start-up offers when nobody is logged
// in. Start-up calls it once.
void installAccountScreens();
