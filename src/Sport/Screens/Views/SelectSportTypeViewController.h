#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"
#include "Sport/Screens/Views/SelectSportTypeViewCell.h"

#include <QPointer>
#include <QVariantList>

class QLabel;

// The first step of entering a sport by hand: the sport types as a grid of icons, four to a
// row. Choosing one hands its type and title on to the entry screen through sportTypeChosen,
// which the screen that pushed this one answers by pushing the entry screen.
class SelectSportTypeViewController : public platform::ViewController,
                                      public platform::CollectionViewDataSource,
                                      public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    explicit SelectSportTypeViewController(QObject *parent = nullptr);
    ~SelectSportTypeViewController() override;

    platform::CollectionView *sportTypesView() const { return m_sportTypesView; }
    const QVariantList &cellDataArr() const { return m_cellDataArr; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    // Reads the list again (tests give another list name).
    void creatCellData(const QString &fileName = QStringLiteral("SportType.plist"));

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

signals:
    void sportTypeChosen(qint64 sportType, const QString &title);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // The view owns both; the screen may outlive it.
    QPointer<platform::CollectionView> m_sportTypesView;
    QPointer<QLabel> m_emptyLabel;
    QVariantList m_cellDataArr;
    QString m_fileName = QStringLiteral("SportType.plist");
};
