/*
 * Declares the screen for editing the common names and a separate cell that shows one name. The
 * screen is its collection view's data source and delegate at once, and both roles answer from the
 * single list in m_items.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/CollectionView.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

// The user's common mark names: a field and "添加" put a name first, each chip's delete badge
// removes it; every change is stored at once.
class QXNameSettingViewController : public KorvaViewController,
                                    public platform::CollectionViewDataSource,
                                    public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    // Checked by add() only, so a longer list from storage is still shown in full.
    static constexpr int kMaxNames = 12;
    // Measured by StringCutting::lengthByCharacters() and inclusive: a name of weight 16 is
    // accepted, one of 17 is refused.
    static constexpr qint64 kMaxWeight = 16;

    explicit QXNameSettingViewController(QObject *parent = nullptr);
    ~QXNameSettingViewController() override;

    // These four return null until viewDidLoad() has run, and again once the widget is destroyed.
    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *addButton() const { return m_addButton; }
    QLabel *tipLabel() const { return m_tipLabel; }
    platform::CollectionView *contentView() const { return m_contentView; }
    // Loads the stored names on the first call; the reference is to the live list, which add() and
    // deleteNameAt() change.
    const QStringList &items();

    void textDidChange();
    void add();
    void deleteNameAt(int index);

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Unset until items() first runs, so code must call items() before dereferencing it.
    std::optional<QStringList> m_items;
    QPointer<QLineEdit> m_nameField;
    QPointer<QPushButton> m_addButton;
    QPointer<QLabel> m_tipLabel;
    QPointer<platform::CollectionView> m_contentView;
};

// A preset-name chip: the name in a green-bordered round label filling the cell.
class SettingPointNameCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit SettingPointNameCollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QLabel *nameLb() const { return m_nameLb; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_name;
    QPointer<QLabel> m_nameLb;
};
