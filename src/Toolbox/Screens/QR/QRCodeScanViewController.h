#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>

// The QR scanner: the camera's live picture under a scan frame, each frame read for a QR code
// away from the main thread, and "相册" for a code in a picked photo. The first code found
// closes the screen, then goes to the result handler as it was read (never percent-decoded
// here: an escaped "&" must not turn into a parameter of its own).
class QRCodeScanViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const QString &text)>;

    explicit QRCodeScanViewController(QObject *parent = nullptr);
    ~QRCodeScanViewController() override;

    void setResultHandler(ResultHandler handler) { m_resultHandler = std::move(handler); }

    // The machine's camera, else the simulated one; made as the screen first appears.
    platform::CameraCapture *capture() const { return m_capture.get(); }
    platform::ImageView *previewView() const { return m_previewView; }
    QWidget *scanFrameView() const { return m_scanFrameView; }
    QLabel *hintLabel() const { return m_hintLabel; }
    // Whether a code was found and handed on.
    bool hasResult() const { return m_done; }

    // "相册": a photo from the image picker, read for a code.
    void pickFromAlbum();
    // A picked photo's file; says so when it shows no code.
    void readPickedImage(const QString &path);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void startCamera();
    void scanFrame(const QImage &frame);
    void deliver(const QString &text);

    std::unique_ptr<platform::CameraCapture> m_capture;
    QPointer<platform::ImageView> m_previewView;
    QPointer<QWidget> m_scanFrameView;
    QPointer<QLabel> m_hintLabel;
    ResultHandler m_resultHandler;
    bool m_reading = false;
    bool m_done = false;
};
