#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

// Hands the widget's command URLs to the application over its single-instance socket, named as
// the widget's own. When no application serves the socket, it starts one and keeps the
// commands, in order, until the socket answers; the application carries them out once its
// main map is up.
class TodayCommandSender : public QObject
{
    Q_OBJECT
public:
    // Starts the application; false when it could not be started.
    using Launcher = std::function<bool()>;

    TodayCommandSender(const QString &serverName, Launcher launcher, QObject *parent = nullptr);

    void send(const QUrl &url);

    // The launcher of the application program with its arguments, detached from the widget.
    static Launcher processLauncher(const QString &program, const QStringList &arguments);
    // The application next to the widget's own program, or nothing.
    static QString applicationProgramNextTo(const QString &folder);

    static constexpr int kRetryIntervalMs = 250;
    // How long a started application may take to serve its socket.
    static constexpr int kPatienceMs = 30000;

    int pendingCount() const { return int(m_pending.size()); }

signals:
    void delivered(const QUrl &url);
    // The application did not start or did not answer in time; the commands are dropped.
    void gaveUp(int dropped);

private:
    bool deliverPending();
    void retry();

    QString m_serverName;
    Launcher m_launcher;
    QList<QUrl> m_pending;
    QTimer m_retry;
    qint64 m_launchedAtMs = -1;
};
