/*
 * Offers a point's share text and link through an action sheet and puts them on the clipboard when
 * the copy action is tapped. The text is built before the sheet opens, so the action needs neither
 * the point nor a living screen.
 */
#include "Points/Detail/PointShareSheet.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Points/Detail/PointDetailTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

QString PointShareSheet::sharedText(const InterestPointData &point)
{
    return PointDetailTexts::shareText(point.name()) + QLatin1Char('\n') + PointDetailTexts::shareUrl(point);
}

void PointShareSheet::present(platform::ViewController *screen, const InterestPointDataPtr &point)
{
    // An upLoadId of 0 ends here too, without a message, so no sheet opens for such a point.
    if (!screen || !point || point->upLoadId() == 0)
        return;
    auto *sheet = new platform::AlertController(KRLocalizedString(QStringLiteral("分享兴趣点")), QString(),
                                                platform::AlertController::Style::ActionSheet);
    // Guarded because the tap comes later: the text is still copied when the screen has gone, only
    // the message is left out.
    QPointer<platform::ViewController> host(screen);
    const QString shared = sharedText(*point);
    sheet->addAction({KRLocalizedString(QStringLiteral("复制链接")), platform::AlertAction::Style::Default,
                      [host, shared](const platform::AlertAction &) {
                          if (QClipboard *clipboard = QGuiApplication::clipboard())
                              clipboard->setText(shared);
                          if (host)
                              ViewProgress::showMessage(host->view(), KRLocalizedString(QStringLiteral("链接已复制")));
                      }});
    sheet->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    screen->presentViewController(sheet, true);
}
