#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Outings/Screens/Certification/LeaderCertifyCellModel.h"
#include "Outings/Logic/Certification/LeaderCertifyLogic.h"
#include "Outings/Screens/Certification/UploadCertificatePhotoViewController.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Screens/Resume/OutingResumeCellFrameModel.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <variant>

class QPushButton;

// "领队认证申请": the leader certification application of the logged-in user. It opens with the
// user's draft merged over the server's copy, checks each value as it is entered, takes the
// identity photos and the résumé texts from their own screens and sends the application in
// one request; on success it gives its place to the submitted screen and drops the draft.
class LeaderCertifyViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using Row = std::variant<LeaderCertifyCellModelPtr, std::shared_ptr<OutingResumeCellFrameModel>>;
    static constexpr double kFooterHeight = 55;

    explicit LeaderCertifyViewController(QObject *parent = nullptr);
    ~LeaderCertifyViewController() override;

    const GuideInfoPtr &guideInfo();
    const QList<QList<Row>> &modelSections() const { return m_modelSections; }
    // A row model by section and row; null for a résumé row or outside the table.
    LeaderCertifyCellModelPtr cellModelAt(int section, int row) const;
    std::shared_ptr<OutingResumeCellFrameModel> resumeModelAt(int section) const;
    const LeaderCertifyCellModelPtr &nicknameModel() const { return m_nicknameModel; }
    QPushButton *agreeBtn() const { return m_agreeBtn; }
    bool isSetUp() const { return m_setUp; }
    bool isSubmitting() const { return m_submitOperation != nullptr; }
    const CertificatePhotoSetPtr &photos() const { return m_photos; }

    void reqGuideInfo();
    void setupDataAndView();
    void readLocalGuideInfo();
    void setupData();
    void setupTableView();
    void getResume();
    void checkNickname();
    static bool isPureInt(const QString &text) { return LeaderCertifyLogic::isPureInt(text); }
    void selectedCellModel(platform::TableView *tableView, const platform::IndexPath &indexPath);
    void confirmBtnClick();
    void submitSuccess();
    void agreeBtnClick();
    void protocolBtnClick();

    // What the editors hand back; the taps push the editors and end here.
    void textRowFinished(LeaderCertifyLogic::TextRow row, const QString &text);
    void genderChosen(quint64 index);
    void cityChosen(const QString &cityName);
    void photoIdsReported(qint64 frontId, qint64 backId, qint64 handleId);
    void resumeTextSaved(qint64 type, const QString &text);

    bool navigationControllerShouldPopBack() override;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    LeaderCertifyCellModelPtr textModel(const QString &title, const QString &value, const QString &placeholder);
    QList<Row> cellModelSection0();
    QList<Row> cellModelSection1();
    QList<Row> cellModelSection2();
    QList<Row> resumeSection(qint64 type);
    void pushTextEditor(LeaderCertifyLogic::TextRow row, const LeaderCertifyCellModelPtr &model, qint64 maxLength);
    LeaderCertifyCellModelPtr modelOfTextRow(LeaderCertifyLogic::TextRow row) const;
    void reload();
    void setSubmitting(const HttpOperationPtr &operation);

    GuideInfoPtr m_guideInfo;
    GuideInfoPtr m_storedInfo;
    QList<QList<Row>> m_modelSections;
    LeaderCertifyCellModelPtr m_nicknameModel;
    LeaderCertifyCellModelPtr m_nameModel;
    LeaderCertifyCellModelPtr m_genderModel;
    LeaderCertifyCellModelPtr m_mobileModel;
    LeaderCertifyCellModelPtr m_cardCodeModel;
    LeaderCertifyCellModelPtr m_photoModel;
    LeaderCertifyCellModelPtr m_cityModel;
    LeaderCertifyCellModelPtr m_emailModel;
    LeaderCertifyCellModelPtr m_qqModel;
    std::shared_ptr<OutingResumeCellFrameModel> m_trailCellModel;
    std::shared_ptr<OutingResumeCellFrameModel> m_styleCellModel;
    std::shared_ptr<OutingResumeCellFrameModel> m_otherCellModel;
    const QStringList m_genderArray;
    CertificatePhotoSetPtr m_photos;
    QPointer<QPushButton> m_agreeBtn;
    HttpOperationPtr m_nicknameOperation;
    HttpOperationPtr m_submitOperation;
    qint64 m_userId = 0;
    bool m_setUp = false;
    bool m_signedOut = false;
    // Reads another read replaced, asked again when the form shows again.
    bool m_guideInfoReplaced = false;
    bool m_resumeReplaced = false;
};
