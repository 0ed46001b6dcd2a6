/*
 * Shows the switches for new message reminders and for push, and passes their changes on. The
 * three reminder states are copied from SettingManager when the view loads, and the copies decide
 * both how many rows show and which mode is broadcast. A reminder toggle writes the setting,
 * updates the copy and then posts the combined mode. The push switch keeps no copy and posts a
 * note of its own.
 */
#include "Settings/Screens/MessageAwakeSettingViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ViewUtilities.h"
#include "Settings/Services/SettingsNotes.h"

#include <QPointer>

using platform::NotificationCenter;

MessageAwakeSettingViewController::MessageAwakeSettingViewController(QObject *parent)
    : CellDataTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

void MessageAwakeSettingViewController::viewDidLoad()
{
    CellDataTableViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    SettingManager &settings = SettingManager::defaultManager();
    // Loaded before setupCellData, which gives the switches their first state from these members.
    m_enableNewMessageAwake = settings.enableNewMessageAwake();
    m_enableNewMessageRingAwake = settings.enableNewMessageRingAwake();
    m_enableNewMessageVibrateAwake = settings.enableNewMessageVibrateAwake();
    setupCellData();
    tableView()->reloadData();
}

void MessageAwakeSettingViewController::setupCellData()
{
    QPointer<MessageAwakeSettingViewController> self(this);
    auto row = [](const char *title, qint64 style, qint64 accessory, bool on) {
        auto data = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(KRLocalizedString(QString::fromUtf8(title)),
                                                                              QString(), style, accessory);
        data->on = on;
        // The appearance is cloned before its font changes, so other rows that may hold the same
        // object keep theirs.
        data->titleAppearence = std::make_shared<AKLabelAppearence>(*data->titleAppearence);
        data->titleAppearence->font = KitStyle::font(FontRole::Headline);
        return data;
    };
    auto master = row("新消息提醒", 3, 0, m_enableNewMessageAwake);
    master->valueChangedBlock = [self](AKSwitchCellData &data) {
        if (!self)
            return;
        SettingManager::defaultManager().setEnableNewMessageAwake(data.on);
        // Must be updated before the reload, because numberOfRowsInSection reads it to show or
        // hide the ring and vibrate rows.
        self->m_enableNewMessageAwake = data.on;
        self->tableView()->reloadData();
        self->confirmAwakeState();
    };
    auto ring = row("铃声", 1, 1, m_enableNewMessageRingAwake);
    ring->valueChangedBlock = [self](AKSwitchCellData &data) {
        if (!self)
            return;
        SettingManager::defaultManager().setEnableNewMessageRingAwake(data.on);
        self->m_enableNewMessageRingAwake = data.on;
        self->confirmAwakeState();
    };
    auto vibrate = row("振动", 1, 1, m_enableNewMessageVibrateAwake);
    vibrate->valueChangedBlock = [self](AKSwitchCellData &data) {
        if (!self)
            return;
        SettingManager::defaultManager().setEnableNewMessageVibrateAwake(data.on);
        self->m_enableNewMessageVibrateAwake = data.on;
        self->confirmAwakeState();
    };
    auto apns = row("消息推送", 1, 1, SettingManager::defaultManager().enableApnsMessage());
    // Needs no guarded pointer, since it touches only the settings and a static function.
    apns->valueChangedBlock = [](AKSwitchCellData &data) {
        SettingManager::defaultManager().setEnableApnsMessage(data.on);
        apnsMessageSetting(data.on);
    };
    cellDataArray = {{master, ring, vibrate}, {apns}};
}

int MessageAwakeSettingViewController::numberOfRowsInSection(platform::TableView *tableView, int section)
{
    // With the reminder off just the master row remains; the other two stay in cellDataArray with
    // their states and return when it is switched on. The 3 has to match the first list built in
    // setupCellData.
    if (section == 0)
        return m_enableNewMessageAwake ? 3 : 1;
    return CellDataTableViewController::numberOfRowsInSection(tableView, section);
}

quint8 MessageAwakeSettingViewController::reminderMode() const
{
    if (!m_enableNewMessageAwake)
        return 0;
    // Ring alone gives 1, vibrate alone 2 and both 3. With the reminder on but both switches off
    // the result is 0, the same as with the reminder off.
    return quint8((m_enableNewMessageRingAwake ? 1 : 0) | (m_enableNewMessageVibrateAwake ? 2 : 0));
}

void MessageAwakeSettingViewController::confirmAwakeState()
{
    // Worked out from the members, so callers must update them before calling this.
    const quint8 mode = reminderMode();
    NotificationCenter::defaultCenter().post(MessageAwakeSettingChangeNote{mode}, this);
}

void MessageAwakeSettingViewController::apnsMessageSetting(bool on)
{
    NotificationCenter::defaultCenter().post(UpdateAPNSSettingNote{on});
}
