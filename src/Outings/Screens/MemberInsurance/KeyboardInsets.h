#pragma once

class UIBaseTableViewController;

// While the keyboard is up the table's bottom insets are its height plus `extra` points, so the
// edited row can scroll above it; they go back to 0 when it hides.
void insetTableAboveKeyboard(UIBaseTableViewController *screen, double extra);
