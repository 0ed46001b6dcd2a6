#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// A transfer that survives a restart: archived to a file of its own by its manager
// (BasicFileTransferManager). Subclasses add their fields to the archive and give the states
// their meaning; state 5 (failed) comes back as 0 (waiting) after a restart.
class FileTransferTask
{
public:
    static constexpr quint64 kStateFailed = 5;
    static constexpr quint64 kStateWaiting = 0;

    FileTransferTask(); // a new UUID id, progress 0, state 0
    virtual ~FileTransferTask() = default;

    QString taskId() const { return m_taskId; }
    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    quint64 state() const { return m_state; }
    void setState(quint64 state) { m_state = state; }

    virtual QVariantMap encode() const;
    // False for an archive without a task id.
    virtual bool decode(const QVariantMap &archive);

private:
    QString m_taskId;
    float m_progress = 0;
    quint64 m_state = 0;
};

using FileTransferTaskPtr = std::shared_ptr<FileTransferTask>;
