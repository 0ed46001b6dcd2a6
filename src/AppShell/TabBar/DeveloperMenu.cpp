/*
 * Builds an action sheet of two screens and pushes the chosen one on the host's navigation stack.
 * The choices keep the host in a QPointer, so one made after the host is gone does nothing.
 */
#include "AppShell/TabBar/DeveloperMenu.h"

#include "Core/Network/Console/ConsoleViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Recording/RecordingDraftViewController.h"

#include <QPointer>

#include <functional>

namespace {

using platform::keytext::text;

// The screen is made only once a stack is found, so none is created without an owner.
void pushOn(const QPointer<platform::ViewController> &host, const std::function<platform::ViewController *()> &make)
{
    platform::NavigationController *navigation = host ? host->navigationController() : nullptr;
    if (navigation)
        navigation->pushViewController(make(), true);
}

} // namespace

platform::AlertController *DeveloperMenu::show(platform::ViewController *host)
{
    // Without a stack neither choice could push anything, so the sheet is not even built and
    // callers have to expect null.
    if (!host || !host->navigationController())
        return nullptr;
    using platform::AlertAction;
    auto *sheet = new platform::AlertController(text("请选择操作"), QString(), platform::AlertController::Style::ActionSheet);
    const QPointer<platform::ViewController> owner(host);
    sheet->addAction({text("查看轨迹草稿"), AlertAction::Style::Default, [owner](const AlertAction &) {
                          pushOn(owner, [] { return new RecordingDraftViewController; });
                      }});
    sheet->addAction({text("切换网络环境"), AlertAction::Style::Default, [owner](const AlertAction &) {
                          pushOn(owner, [] { return new ConsoleViewController; });
                      }});
    sheet->addAction({text("取消"), AlertAction::Style::Cancel, {}});
    host->presentViewController(sheet, true);
    return sheet;
}
