#pragma once

#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {
class ViewController;
}

// One scan, from the camera question to the screen its code opens: our team, track and user
// links open their screens on the opener's stack; any other text is shown, and offered to open
// only when it is a web address. The helper made last lives until the next scan replaces it.
class QRCodeHelper : public QObject
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(const QRCodeDecodeObj &result)>;

    static QRCodeHelper *showScanQRCodeVCWithFatherViewController(platform::ViewController *father, bool open);
    // The helper of the running scan, or null.
    static QRCodeHelper *current();

    explicit QRCodeHelper(QObject *parent = nullptr);
    ~QRCodeHelper() override;

    platform::ViewController *fatherVC() const { return m_father; }
    void setFatherVC(platform::ViewController *father) { m_father = father; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open) { m_isOpen = open; }
    const QRCodeDecodeObj &qrCodeObj() const { return m_qrCodeObj; }
    // Hears every result before anything opens.
    void setActionBlock(ActionBlock block) { m_actionBlock = std::move(block); }

    void startScan();
    void pushScanViewController();
    // The scanner's result.
    void getQRmessagstr(const QString &text);
    QRCodeDecodeObj getQRmessagstr(const QString &text, bool open);
    void openOutQRString(const QString &text);
    void gotoLocalViewController(const QRCodeDecodeObj &result);
    void gotoTeamViewControllerWithTeamId(qint64 teamId);
    void gotoTrackViewControllerWithTrackId(qint64 trackId);
    void gotoProfileViewControllerWithUserId(qint64 userId);

    // The address a scanned text may be opened as: http or https, with a host and without
    // credentials; else an empty address.
    static QUrl openableAddress(const QString &text);

private:
    QPointer<platform::ViewController> m_father;
    bool m_isOpen = false;
    QRCodeDecodeObj m_qrCodeObj;
    ActionBlock m_actionBlock;
};
