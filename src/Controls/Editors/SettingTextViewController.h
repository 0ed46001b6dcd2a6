#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class SettingTextViewController;
class TextViewCell;

class SettingTextViewControllerDelegate
{
public:
    virtual ~SettingTextViewControllerDelegate() = default;
    virtual void didSaveWithText(SettingTextViewController *screen, const QString &text,
                                 const std::optional<platform::IndexPath> &indexPath)
    {
    }
    // False keeps the screen open when the user taps back.
    virtual bool canDismissDidTapBackButtonWithSettingTextViewController(SettingTextViewController *screen)
    {
        return true;
    }
};

// Edits a longer text in a multi-line area with a placeholder and a live count of the
// characters left, and hands it back on "save".
class SettingTextViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using TextFinishBlock = std::function<void(SettingTextViewController *screen, const QString &text)>;

    explicit SettingTextViewController(QObject *parent = nullptr);
    ~SettingTextViewController() override;

    // Not owned; clear it before it goes away.
    SettingTextViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(SettingTextViewControllerDelegate *delegate) { m_delegate = delegate; }

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString property() const { return m_property; }
    void setProperty(const QString &property) { m_property = property; }
    std::optional<platform::IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(const std::optional<platform::IndexPath> &indexPath) { m_indexPath = indexPath; }
    // In UTF-16 units; 0 is no limit and no counter.
    quint64 maxCount() const { return m_maxCount; }
    void setMaxCount(quint64 count) { m_maxCount = count; }
    bool canEmpty() const { return m_canEmpty; }
    void setCanEmpty(bool canEmpty) { m_canEmpty = canEmpty; }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder) { m_placeholder = placeholder; }
    bool isPopWhenDidSaveText() const { return m_isPopWhenDidSaveText; }
    void setIsPopWhenDidSaveText(bool pop) { m_isPopWhenDidSaveText = pop; }
    QVariant editObject() const { return m_editObject; }
    void setEditObject(const QVariant &object) { m_editObject = object; }
    TextFinishBlock textFinishBlock() const { return m_textFinishBlock; }
    void setTextFinishBlock(TextFinishBlock block) { m_textFinishBlock = std::move(block); }

    TextViewCell *textViewCell() const;

    void save();
    void tapBackButton();
    // Whether text may be saved; with messages on, a refusal says why.
    bool isCanSaveWithText(const QString &text, bool withAlert);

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

private:
    SettingTextViewControllerDelegate *m_delegate = nullptr;
    QString m_text;
    QString m_property;
    std::optional<platform::IndexPath> m_indexPath;
    quint64 m_maxCount = 0;
    bool m_canEmpty = false;
    QString m_placeholder;
    bool m_isPopWhenDidSaveText = true;
    QVariant m_editObject;
    TextFinishBlock m_textFinishBlock;
    bool m_focusPending = false;
};
