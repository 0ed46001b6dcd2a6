/*
 * Puts a table and a collection view on one screen and answers for both as their data source and
 * delegate. The text, its length limit and the finish block are plain stored values that a caller
 * hands over through the setters. The finish block takes the screen along with the text, so the
 * receiver can act on the screen that called it. The views and the field's cell are held by
 * guarded pointers, which turn null when the object behind them is deleted.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QStringList>

#include <functional>

// Only declared here, so code that calls through textField() has to include the header of
// EditableLineEdit itself.
class TextFieldCell;
class EditableLineEdit;

// Names a coordinate point about to be published: one field and four preset names that fill
// it. Confirming hands the text back, unless it is longer than the limit.
class SettingPointNameViewController : public KorvaViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate,
                                       public platform::CollectionViewDataSource,
                                       public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    using TextFinishBlock = std::function<void(SettingPointNameViewController *screen, const QString &text)>;

    explicit SettingPointNameViewController(QObject *parent = nullptr);
    ~SettingPointNameViewController() override;

    QString text() const { return m_text; }
    // Stores the value and nothing more: a field that is already on screen is not touched by this
    // call.
    void setText(const QString &text) { m_text = text; }
    // In UTF-16 units; 0 is no limit.
    qint64 textMaxLength() const { return m_textMaxLength; }
    void setTextMaxLength(qint64 length) { m_textMaxLength = length; }
    TextFinishBlock textFinishBlock() const { return m_textFinishBlock; }
    // An unset block is an empty std::function, and calling an empty one throws, so it has to be
    // tested before use.
    void setTextFinishBlock(TextFinishBlock block) { m_textFinishBlock = std::move(block); }
    // Returned by reference, so the list has to outlive the call and cannot be a local of the
    // method.
    const QStringList &nameTags() const;

    platform::TableView *tableView() const { return m_tableView; }
    platform::CollectionView *collectionView() const { return m_collectionView; }
    EditableLineEdit *textField() const;

    void rightBarButtonClick();
    void cancelButtonItemClick();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void willDisplayCell(platform::TableView *tableView, platform::TableViewCell *cell,
                         const platform::IndexPath &indexPath) override;

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    std::optional<QMarginsF> insetForSectionAtIndex(platform::CollectionView *collectionView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void limitTypedText(const QString &typed);

    QString m_text;
    qint64 m_textMaxLength = 0;
    TextFinishBlock m_textFinishBlock;
    // These pointers do not own what they point to. Each starts as null and becomes null again
    // once its object is destroyed, so test them before use.
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::CollectionView> m_collectionView;
    QPointer<TextFieldCell> m_fieldCell;
};
