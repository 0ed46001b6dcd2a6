#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Platform/UI/TableViewCell.h"

#include <QMetaObject>
#include <QString>

class QLabel;
namespace platform {
class Switch;
}

// A row of the hand-microphone screen: by kind a plain entry, the device, the automatic-sending
// or forwarding switch, or an interval. It keeps its switch and labels current with the link
// and the location.
class VelmoraTeamCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    enum CellType { kPlain = 0, kDevice = 1, kAutoSend = 2, kFoward = 3, kSendInterval = 4, kFowardInterval = 5 };
    inline static const QString kIdentifier = QStringLiteral("VelmoraTeamCell");

    explicit VelmoraTeamCell(QWidget *parent = nullptr);
    ~VelmoraTeamCell() override;

    void refreshCellWithCellType(int type, const QString &title);
    int type() const { return m_type; }
    platform::Switch *switchView() const { return m_switch; }
    QLabel *deviceLabel() const { return m_deviceLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    void switchValueChange(bool on);

    // "%d秒" for exactly 30, else whole minutes.
    static QString intervalText(quint64 seconds);
    // The link is connected and the location known: the own position can go out.
    static bool canSendPosition();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initCell();
    void layoutViews();
    void applySendingRule();
    void refreshDeviceLabel();
    void handConnectBlueTooth();
    void linkConnected();

    int m_type = kPlain;
    platform::Switch *m_switch = nullptr;
    QLabel *m_deviceLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    // "连接" was chosen in the device list: sending turns on once the device is connected.
    bool m_enableOnConnect = false;
    NotificationExt m_observers;
    QMetaObject::Connection m_stateConnection;
};
