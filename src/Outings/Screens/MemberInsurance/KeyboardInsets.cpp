#include "Outings/Screens/MemberInsurance/KeyboardInsets.h"

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TableView.h"

#include <QMarginsF>
#include <QPointer>

void insetTableAboveKeyboard(UIBaseTableViewController *screen, double extra)
{
    QPointer<UIBaseTableViewController> self(screen);
    const auto setBottom = [self](double bottom) {
        if (!self)
            return;
        const QMarginsF inset(0, self->tableView()->contentInset().top(), 0, bottom);
        self->tableView()->setContentInset(inset);
        self->tableView()->setScrollIndicatorInsets(inset);
    };
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(screen, platform::UIKeyboardWillShowNotification, nullptr, [setBottom, extra](const platform::Notification &note) {
        setBottom(note.userInfo.value(platform::UIKeyboardFrameEndUserInfoKey).toRectF().height() + extra);
    });
    center.addObserver(screen, platform::UIKeyboardWillHideNotification, nullptr,
                       [setBottom](const platform::Notification &) { setBottom(0); });
}
