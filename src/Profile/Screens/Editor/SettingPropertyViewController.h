/*
 * Declares a configurable one-field editor and the delegate that learns of a successful save. The
 * opener sets the property, the starting text, the rules and the prompt before the view loads, and
 * then shows the screen. From there the user's save drives it: the rules are checked locally
 * first, and only a text that passes reaches the server.
 */
#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class ModifyPropertyAssistObject;
class QLabel;
class SettingPropertyViewController;
class TextFieldCell;

namespace platform {
class BarButtonItem;
}

// The callback has an empty body, so a delegate overrides it only if it needs the saved text.
class SettingPropertyViewControllerDelegate
{
public:
    virtual ~SettingPropertyViewControllerDelegate() = default;
    // Only after the server took the change.
    virtual void didSaveWithText(SettingPropertyViewController *screen, const QString &text) {}
};

// One text field checked against the screen's rules, then sent to the server by the screen
// itself ("modifyUsername" or one profile property); the delegate hears the text once the
// server has accepted it.
class SettingPropertyViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    // Used as the property, this value selects the separate user name request instead of a general
    // property change.
    static inline const QString kModifyUsername = QStringLiteral("modifyUsername");

    explicit SettingPropertyViewController(QObject *parent = nullptr);
    // Defined in the .cpp, where ModifyPropertyAssistObject is complete; the unique_ptr member
    // could not delete it with only the forward declaration above.
    ~SettingPropertyViewController() override;

    // Held weakly when the delegate is a QObject.
    void setDelegate(SettingPropertyViewControllerDelegate *delegate);
    // Null once a QObject delegate has been destroyed, so ask again for each use instead of
    // keeping the result.
    SettingPropertyViewControllerDelegate *delegate() const;

    // The text the editor starts with, not what the user has typed since; read the field of
    // textFieldCell() for that.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString property() const { return m_property; }
    void setProperty(const QString &property) { m_property = property; }
    // Kept for the opener, for instance to find the edited row again; the screen itself does not
    // use it.
    std::optional<platform::IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(const std::optional<platform::IndexPath> &indexPath) { m_indexPath = indexPath; }
    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt) { m_prompt = prompt; }
    bool textCanEmpty() const { return m_textCanEmpty; }
    void setTextCanEmpty(bool canEmpty) { m_textCanEmpty = canEmpty; }
    bool textCannotContainSpace() const { return m_textCannotContainSpace; }
    void setTextCannotContainSpace(bool refused) { m_textCannotContainSpace = refused; }
    // Counted as the text length of the UI kit (a unit above 127 counts 2); 0 is no limit.
    qint64 textMinLength() const { return m_textMinLength; }
    void setTextMinLength(qint64 length) { m_textMinLength = length; }
    qint64 textMaxLength() const { return m_textMaxLength; }
    void setTextMaxLength(qint64 length) { m_textMaxLength = length; }
    // Replaces the two standard length messages, but only while both a minimum and a maximum are
    // set.
    QString lengthErrTip() const { return m_lengthErrTip; }
    void setLengthErrTip(const QString &tip) { m_lengthErrTip = tip; }
    // When set, a text made only of the digits 0 to 9 is refused; this is checked after the
    // length.
    bool notCanBeAllNum() const { return m_notCanBeAllNum; }
    void setNotCanBeAllNum(bool refused) { m_notCanBeAllNum = refused; }
    qint64 keyboardType() const { return m_keyboardType; }
    void setKeyboardType(qint64 type) { m_keyboardType = type; }
    // When true, the screen closes itself after the delegate has been told of the save.
    bool isPopWhenDidSaveText() const { return m_isPopWhenDidSaveText; }
    void setIsPopWhenDidSaveText(bool pop) { m_isPopWhenDidSaveText = pop; }

    // The first rule the text breaks, as the message to show; empty when it passes.
    QString checkText(const QString &text) const;

    // Null before the view is loaded or while the table has no cell for the row, so callers have
    // to test it.
    TextFieldCell *textFieldCell() const;
    platform::BarButtonItem *saveButton() const { return m_saveButton; }
    QLabel *promptLabel() const { return m_promptLabel; }

    void save();
    // Code 0 means the change was accepted; any other code is a failure, and an empty message is
    // then replaced by a general one.
    void modifyPropertiesResponse(qint64 code, const QString &message);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    SettingPropertyViewControllerDelegate *m_delegate = nullptr;
    // Becomes null by itself when the delegate object is destroyed; m_delegateIsObject tells that
    // case from a delegate that is no QObject.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QString m_text;
    QString m_property;
    std::optional<platform::IndexPath> m_indexPath;
    QString m_prompt;
    // By default an empty or blank text is refused, while the other rules are off until they are
    // set.
    bool m_textCanEmpty = false;
    bool m_textCannotContainSpace = false;
    qint64 m_textMinLength = 0;
    qint64 m_textMaxLength = 0;
    QString m_lengthErrTip;
    bool m_notCanBeAllNum = false;
    qint64 m_keyboardType = 0;
    bool m_isPopWhenDidSaveText = true;
    std::unique_ptr<ModifyPropertyAssistObject> m_propertyAssistObject;
    // Null until viewDidLoad has run, so save tests it before use.
    platform::BarButtonItem *m_saveButton = nullptr;
    QLabel *m_promptLabel = nullptr;
};
