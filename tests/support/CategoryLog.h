#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing_support {

// Collects the messages of one logging category while it lives, from whatever thread they
// come; with warningsOnly, only its warnings. Messages still reach the handler before it.
class CategoryLog
{
public:
    explicit CategoryLog(const char *category, bool warningsOnly = false);
    ~CategoryLog();
    CategoryLog(const CategoryLog &) = delete;
    CategoryLog &operator=(const CategoryLog &) = delete;

    QStringList lines() const;
    bool contains(const QString &text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QByteArray m_category;
    bool m_warningsOnly;
    QtMessageHandler m_previous = nullptr;
    CategoryLog *m_outer = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace testing_support
