#pragma once

#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewController.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QLabel;

namespace platform {
class AlertController;
class BarButtonItem;
class ScrollView;
}

// The hidden console of testers: switch the server environment or type custom addresses,
// plus a few tools. A saved switch applies after a restart, which it offers at once.
class ConsoleViewController : public platform::ViewController
{
    Q_OBJECT
public:
    // The tools that belong to other subsystems, installed by them: the web page screen for
    // an address, and the reset of the sport records' synchronisation (answers how many).
    using WebPageFactory = std::function<platform::ViewController *(const QUrl &url)>;
    using SportSyncReset = std::function<int()>;
    static void setWebPageFactory(WebPageFactory factory);
    static void setSportSyncReset(SportSyncReset reset);
    static QUrl webToolUrl();

    explicit ConsoleViewController(QObject *parent = nullptr);
    ~ConsoleViewController() override;

    QVariantMap productionSetting() const { return m_productionSetting; }
    QVariantMap testSetting() const { return m_testSetting; }
    QVariantMap simulationSetting() const { return m_simulationSetting; }
    QVariantMap customSetting() const { return m_customSetting; }

    platform::SegmentedControl *environmentSegments() const { return m_environmentSegments; }
    QLineEdit *baseUrlField() const { return m_baseUrlField; }
    QLineEdit *uploadUrlField() const { return m_uploadUrlField; }
    QLineEdit *downloadUrlField() const { return m_downloadUrlField; }
    QLineEdit *socketServerField() const { return m_socketServerField; }
    QLineEdit *socketPortField() const { return m_socketPortField; }
    QLineEdit *webField() const { return m_webField; }
    QAbstractButton *saveButton() const { return m_saveButton; }
    QList<QWidget *> formControls() const;

    void updateViewsToEnvironment(int environment);
    void environmentSegmentValueChanged(platform::SegmentedControl *sender);
    void changeNetworkSettingTapped();
    void saveNetworkSetting();
    void moreItemTapped(platform::BarButtonItem *sender);
    void resetSportSync();
    bool textFieldShouldReturn(QLineEdit *textField);

    // The short message on screen, empty once it has gone; and whether the loading overlay shows.
    QString shownMessage() const;
    bool isLoading() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Ends the process after a saved switch; tests replace it.
    virtual void terminateApplication();

private:
    QLineEdit *addField(const QString &label, const QString &placeholder, qreal &y);
    void showMessage(const QString &text);
    void setLoading(bool loading);
    void copyDeviceToken();
    void openWebTool();

    QVariantMap m_productionSetting;
    QVariantMap m_testSetting;
    QVariantMap m_simulationSetting;
    QVariantMap m_customSetting;

    platform::ScrollView *m_scrollView = nullptr;
    QPointer<platform::SegmentedControl> m_environmentSegments;
    QPointer<QLineEdit> m_baseUrlField;
    QPointer<QLineEdit> m_uploadUrlField;
    QPointer<QLineEdit> m_downloadUrlField;
    QPointer<QLineEdit> m_socketServerField;
    QPointer<QLineEdit> m_socketPortField;
    QPointer<QLineEdit> m_webField;
    QPointer<QAbstractButton> m_saveButton;
    QList<QPointer<QWidget>> m_formControls;
    QLabel *m_message = nullptr;
    QWidget *m_loading = nullptr;
    quint64 m_messagePerform = 0;
};
