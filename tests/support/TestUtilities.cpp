#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QThread>
#include <QWidget>

namespace testing_support {

bool waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

QString testOutputFolder()
{
    const QString folder = QStringLiteral(PENDARI_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder;
}

QString renderToPng(QWidget &widget, const QString &name)
{
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        widget.ensurePolished();
    const QString path = QDir(testOutputFolder()).filePath(name + QStringLiteral(".png"));
    return widget.grab().save(path, "PNG") ? path : QString();
}

} // namespace testing_support
