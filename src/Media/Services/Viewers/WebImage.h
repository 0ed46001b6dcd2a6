#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class HttpClientEngine;
class WebImage;

// What a picture tells its owner while it loads; every answer is optional.
class WebImageLoadDelegate
{
public:
    virtual ~WebImageLoadDelegate() = default;
    virtual void webImageDidUpdateProgress(WebImage &, float) {}
    virtual void webImageDidFinishLoad(WebImage &) {}
    virtual void webImageDidFailLoad(WebImage &) {}
};

// One picture of the gallery, by server file id or by local path. It answers what it holds now
// (the full picture once decoded, else the preview) and, once in its life, reads the copy on
// disk or starts one download of the full picture through the client engine, which merges it
// with any transfer of the same file that already runs. The full picture is decoded on a
// worker, scaled to what a screen shows; the delegate hears when it is there.
class WebImage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFullSpec = 0;
    static constexpr int kPreviewSpec = 91; // 320 wide

    // A server file, downloaded through engine.
    WebImage(qint64 fileId, HttpClientEngine &engine, QObject *parent = nullptr) : WebImage(fileId, &engine, parent) {}
    // Without an engine the file is never fetched.
    WebImage(qint64 fileId, HttpClientEngine *engine, QObject *parent = nullptr);
    explicit WebImage(const QString &path, QObject *parent = nullptr);

    // The full picture once decoded, else the preview (or nothing) while it is read or
    // downloaded; never waits for the disk or the network.
    QImage image();

    qint64 fileID() const { return m_fileId; }
    QString path() const { return m_path; }
    float progress() const { return m_progress; }
    bool hasStartedDownload() const { return m_started; }
    bool failed() const { return m_failed; }

    // Not kept alive by the picture.
    void setDelegate(WebImageLoadDelegate *delegate) { m_delegate = delegate; }
    WebImageLoadDelegate *delegate() const { return m_delegate; }

private:
    void decodeStored(const QString &path);
    void startDownload();
    void downloadProgressed(qint64 done, qint64 total);
    void downloadFinished(qint64 fileId, const QVariant &response);
    void shown(const QImage &image);

    qint64 m_fileId = 0;
    HttpClientEngine *m_engine = nullptr;
    QString m_path;
    float m_progress = 0;
    QImage m_full;
    bool m_decoding = false;
    bool m_started = false;
    bool m_failed = false;
    WebImageLoadDelegate *m_delegate = nullptr;
};
