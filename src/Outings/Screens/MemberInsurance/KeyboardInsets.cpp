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
    center.observe<platform::KeyboardWillShowNote>(screen, [setBottom, extra](const platform::KeyboardWillShowNote &note) {
        setBottom(note.keyboard.frameEnd.height() + extra);
    });
    center.observe<platform::KeyboardWillHideNote>(screen, [setBottom](const platform::KeyboardWillHideNote &) { setBottom(0); });
}
