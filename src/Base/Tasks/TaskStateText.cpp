/*
 * Turns a task state into the texts and switches of a progress view; fields a state does not set
 * keep their defaults, so Cancelled and Done give an empty text without a bar.
 */
#include "Base/Tasks/TaskStateText.h"

#include <algorithm>
#include <cmath>

TaskStateText taskStateText(const TaskState &state, bool userMayCancel)
{
    TaskStateText text;
    switch (state.kind) {
    case TaskState::Kind::Running:
        text.label = state.label;
        text.showsBar = true;
        text.indeterminate = !state.fraction.has_value();
        if (state.fraction) {
            // 0.999 reads 99%; the clamp covers fractions put into the state without running().
            const int percent = int(std::floor(std::clamp(*state.fraction, 0.0, 1.0) * 100.0));
            text.percentText = QStringLiteral("%1%").arg(percent);
        }
        text.showsCancel = userMayCancel && !state.cancelling;
        break;
    case TaskState::Kind::Failed:
        text.label = state.message;
        break;
    case TaskState::Kind::Cancelled:
    case TaskState::Kind::Done:
        break;
    }
    return text;
}
