#pragma once

#include "Controls/Overlays/ProgressHUD.h"

#include <QLabel>
#include <QStringList>

namespace testing_support {

// The texts of the message overlays under view, oldest first: a message overlay carries its
// text as a label in place of the indicator, a loading overlay under the spinner.
inline QStringList shownMessages(const QWidget *view)
{
    QStringList texts;
    if (!view)
        return texts;
    for (const ProgressHUD *hud : view->findChildren<ProgressHUD *>()) {
        if (const auto *label = qobject_cast<const QLabel *>(hud->customView()); label && !label->text().isEmpty())
            texts.append(label->text());
        else if (!hud->labelText().isEmpty())
            texts.append(hud->labelText());
    }
    return texts;
}

inline QString lastShownMessage(const QWidget *view)
{
    const QStringList texts = shownMessages(view);
    return texts.isEmpty() ? QString() : texts.last();
}

} // namespace testing_support
