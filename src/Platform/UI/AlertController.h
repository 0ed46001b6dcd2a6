#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace platform {

struct AlertAction
{
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };
    QString title;
    Style style = Style::Default;
    std::function<void(const AlertAction &)> handler;
    bool enabled = true;
};

// An alert in the middle of the window or an action sheet at its bottom, presented over the
// current screen (which stays visible under a dimmed backdrop). A tap on a button dismisses
// it, then runs that action's handler, then the completion with the button's index in the
// order the actions were added.
class AlertController : public ViewController
{
    Q_OBJECT
public:
    enum class Style { ActionSheet = 0, Alert = 1 };

    AlertController(const QString &title, const QString &message, Style style, QObject *parent = nullptr);
    ~AlertController() override;

    Style preferredStyle() const { return m_style; }
    QString message() const { return m_message; }

    void addAction(const AlertAction &action);
    QList<AlertAction> actions() const { return m_actions; }
    // Alerts only: a text field, configured by the caller before it shows.
    void addTextFieldWithConfigurationHandler(std::function<void(QLineEdit *)> configure = {});
    QList<QLineEdit *> textFields() const;

    void setCompletion(std::function<void(int index)> completion) { m_completion = std::move(completion); }

    // The buttons in the order of the actions, once the view is loaded.
    QList<QAbstractButton *> actionButtons() const { return m_buttons; }
    QWidget *card() const { return m_card; }
    // An action sheet's backdrop tap runs its cancel action, as its cancel button would.
    void tapBackdrop();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void buildAlert();
    void buildSheet();
    QAbstractButton *makeButton(int index);
    void choose(int index);
    void placeCard();

    QString m_alertTitle;
    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    QList<std::function<void(QLineEdit *)>> m_fieldConfigurations;
    QList<QLineEdit *> m_fields;
    QList<QAbstractButton *> m_buttons;
    std::function<void(int)> m_completion;
    QWidget *m_card = nullptr;
    QWidget *m_cancelCard = nullptr;
    bool m_chosen = false;
};

} // namespace platform
