#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ProgressHUD;
class QLabel;
class SettingTitleViewController;
class TextFieldCell;

class SettingTitleViewControllerDelegate
{
public:
    virtual ~SettingTitleViewControllerDelegate() = default;
    // False rejects the text (when a message for it is given).
    virtual bool isValidText(SettingTitleViewController *screen, const QString &text) { return true; }
    // The message shown for a rejected text.
    virtual QString settingTitleViewController(SettingTitleViewController *screen) { return {}; }
    virtual void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                                 const std::optional<platform::IndexPath> &indexPath)
    {
    }
};

// Edits one line of text (a name, a title, a number) and hands it back on "save".
class SettingTitleViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using TextFinishBlock = std::function<void(SettingTitleViewController *screen, const QString &text)>;

    explicit SettingTitleViewController(QObject *parent = nullptr);
    ~SettingTitleViewController() override;

    // Not owned; clear it before it goes away.
    SettingTitleViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(SettingTitleViewControllerDelegate *delegate) { m_delegate = delegate; }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString property() const { return m_property; }
    void setProperty(const QString &property) { m_property = property; }
    std::optional<platform::IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(const std::optional<platform::IndexPath> &indexPath) { m_indexPath = indexPath; }
    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt) { m_prompt = prompt; }
    bool textCanEmpty() const { return m_textCanEmpty; }
    void setTextCanEmpty(bool canEmpty) { m_textCanEmpty = canEmpty; }
    // In UTF-16 units; 0 is no limit.
    qint64 textMaxLength() const { return m_textMaxLength; }
    void setTextMaxLength(qint64 length) { m_textMaxLength = length; }
    bool isMend() const { return m_isMend; }
    void setIsMend(bool mend) { m_isMend = mend; }
    bool isLockAutomaticDismiss() const { return m_isLockAutomaticDismiss; }
    void setIsLockAutomaticDismiss(bool lock) { m_isLockAutomaticDismiss = lock; }
    qint64 keyboardType() const { return m_keyboardType; }
    void setKeyboardType(qint64 type) { m_keyboardType = type; }
    TextFinishBlock textFinishBlock() const { return m_textFinishBlock; }
    void setTextFinishBlock(TextFinishBlock block) { m_textFinishBlock = std::move(block); }

    QLabel *promptLabel() const { return m_promptLabel; }
    TextFieldCell *textFieldCell() const;

    // "save": the checks, then saveWithText.
    void save();
    // Saves as "save" does after its checks (the delegate may still reject the text), then
    // closes the screen even when it is locked open.
    void confirmWithText(const QString &text);
    void saveWithText(const QString &text);
    // An alert's answer: any button but its cancel button leaves the screen.
    void clickedButtonAtIndex(int buttonIndex, int cancelButtonIndex);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    bool shouldChangeCharacters(int start, int length, const QString &replacement);
    bool saveChecked(const QString &text);
    // Asks the delegate, then tells it and the block; false when the text was rejected.
    bool deliver(const QString &text);

    SettingTitleViewControllerDelegate *m_delegate = nullptr;
    QString m_text;
    QString m_property;
    std::optional<platform::IndexPath> m_indexPath;
    QString m_prompt;
    bool m_textCanEmpty = true;
    qint64 m_textMaxLength = 0;
    bool m_isMend = false;
    bool m_isLockAutomaticDismiss = false;
    qint64 m_keyboardType = 0;
    TextFinishBlock m_textFinishBlock;
    QLabel *m_promptLabel = nullptr;
    QPointer<ProgressHUD> m_lengthMessage;
};
