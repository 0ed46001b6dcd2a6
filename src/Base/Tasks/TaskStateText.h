#pragma once

#include "Base/Tasks/LongTask.h"

#include <QString>

// What the progress view shows for a task's state.
struct TaskStateText
{
    QString label;        // the running label, or the failure message
    QString percentText;  // "42%" for a known fraction, else empty
    bool showsBar = false;
    bool indeterminate = false; // the bar moves without a fraction
    bool showsCancel = false;

    bool operator==(const TaskStateText &other) const = default;
};

// Pure: the same state always reads the same. The percent is rounded down, so a task never
// reads "100%" before it is done; cancel shows only while a task the user may stop runs and
// no cancel has been asked yet.
TaskStateText taskStateText(const TaskState &state, bool userMayCancel);
