/*
 * Hands banner texts to one installed presenter, which runs on the thread that posts.
 */
#include "Base/Notifications/InAppBanner.h"

#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcInAppBanner, "pendari.base.banner")

namespace {

struct PresenterSlot
{
    QMutex mutex;
    InAppBanner::Presenter presenter;
};

} // namespace

void InAppBanner::install(Presenter presenter)
{
    auto &slot = platform::Shared<PresenterSlot>::instance();
    QMutexLocker lock(&slot.mutex);
    slot.presenter = std::move(presenter);
}

void InAppBanner::post(const QString &text, const QColor &color, std::function<void()> onTap)
{
    auto &slot = platform::Shared<PresenterSlot>::instance();
    Presenter presenter;
    {
        QMutexLocker lock(&slot.mutex);
        // Copied under the lock and called after it is released, so a presenter may itself post or
        // install without deadlocking.
        presenter = slot.presenter;
    }
    if (!presenter) {
        qCInfo(lcInAppBanner) << "no banner installed for" << text;
        // The text is not queued for a later presenter, and onTap is dropped uncalled.
        return;
    }
    presenter(text, color, std::move(onTap));
}
