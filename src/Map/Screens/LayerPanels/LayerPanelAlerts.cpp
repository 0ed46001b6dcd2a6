/*
 * Puts one-button notices over the frontmost screen of the key window and composes the text that
 * explains the road network. showRoadTips passes the result of roadTipsMessage to showNotice,
 * which finds the screen and presents the alert. A null result means there was no window or root
 * controller and nothing was shown, so check it before use.
 */
#include "Map/Screens/LayerPanels/LayerPanelAlerts.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"

#include <QStringList>

namespace {
constexpr int kRoadZoomLevel = 11;
}

// Expects both texts already localised; only the button caption is looked up here.
platform::AlertController *LayerPanelAlerts::showNotice(const QString &title, const QString &message)
{
    platform::Window *window = platform::Window::keyWindow();
    platform::ViewController *top = window ? window->rootViewController() : nullptr;
    // Ends at the controller that presents nothing itself: if the root shows a sheet and the sheet
    // a picker, the alert goes over the picker.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    if (!top)
        return nullptr;
    auto *alert = new platform::AlertController(title, message, platform::AlertController::Style::Alert);
    alert->addAction({KRLocalizedString(QStringLiteral("知道了")), platform::AlertAction::Style::Cancel, {}});
    top->presentViewController(alert, true);
    return alert;
}

// The level replaces "%d" after localisation, so translations must keep that mark.
QString LayerPanelAlerts::roadTipsMessage(int zoomLevel)
{
    const QStringList lines = {
        KRLocalizedString(QStringLiteral("     轨迹路网是维克萨云端数百万的公开轨迹经过整理和过滤后制作成的一个透明图层，"
                                         "可叠加在任何地图上，帮助用户在野外无地图数据时做为参考，使用注意事项：")),
        KRLocalizedString(QStringLiteral("1、需将地图放大到%d级以上才能显示轨迹路网。"))
            .replace(QStringLiteral("%d"), QString::number(zoomLevel)),
        KRLocalizedString(QStringLiteral("2、路网数据下载后需运算处理，部分手机加载显示可能需较长时间，请耐心等待。")),
        KRLocalizedString(QStringLiteral("3、路网在城市中使用参考性不大，建议关闭，在野外需要时再打开。")),
        KRLocalizedString(QStringLiteral("4、路网显示较粗的地方表示走的人多，反之较细的表示走的人少。")),
        KRLocalizedString(QStringLiteral("5、不能保证路网数据完全可用和安全，仅做参考，用户需结合实际情况判断，勿尝试危险线路，安全户外。")),
        KRLocalizedString(QStringLiteral("6、轨迹路网会持续丰富和更新，是依赖于广大用户的共同采集和上传，取之于用户，用之于用户。")),
        KRLocalizedString(QStringLiteral("7、路网数据如有错误或您有其他建议，请通过应用的意见反馈或用户交流群告诉我们。")),
    };
    return lines.join(QLatin1Char('\n'));
}

platform::AlertController *LayerPanelAlerts::showRoadTips()
{
    return showNotice(KRLocalizedString(QStringLiteral("轨迹路网说明")), roadTipsMessage(kRoadZoomLevel));
}
