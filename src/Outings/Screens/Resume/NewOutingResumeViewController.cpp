/*
 * Loads a user's résumé from the server and shows its three texts, one per table section, letting
 * the owner edit them. The reply is stored in m_authenticationSpaceDto and turned by
 * setupDataAndView into row models, which the table methods read by section index. Tapping an
 * editable row opens EditResumeStateViewController, and its saved text is written back to both the
 * row model and the stored reply without loading again. setUserId has to come before the view
 * loads, since the title and the request depend on it.
 */
#include "Outings/Screens/Resume/NewOutingResumeViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Screens/Resume/EditResumeStateViewController.h"
#include "Outings/Screens/Resume/NewOutingResumeCell.h"
#include "Outings/Screens/Resume/OutingResumeHeaderView.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

namespace {
using platform::keytext::text;
} // namespace

NewOutingResumeViewController::NewOutingResumeViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
}

NewOutingResumeViewController::~NewOutingResumeViewController() = default;

// Decides ownership once, at the time of the call; a later login change is not noticed. A uid of 0
// never counts as the owner, so an id of 0 does not make the rows editable.
void NewOutingResumeViewController::setUserId(qint64 userId)
{
    m_userId = userId;
    const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo();
    m_isMe = me && me->uid != 0 && me->uid == userId;
}

void NewOutingResumeViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(m_isMe ? text("户外履历") : text("Ta的户外履历"));
    insetBelowTranslucentNavigationBar();
    loadData();
}

void NewOutingResumeViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Reloads once after a load that ended as cancelled; exchange clears the flag so that further
    // appearances do not load again.
    if (std::exchange(m_loadReplaced, false))
        loadData();
}

void NewOutingResumeViewController::loadData()
{
    ViewProgress::startLoading(view());
    updateData();
}

void NewOutingResumeViewController::updateData()
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    // The owner's id replaces the logged-in user's under "userId"; "p_userId" keeps the latter.
    parameters.insert(QStringLiteral("userId"), m_userId);
    QPointer<NewOutingResumeViewController> self(this);
    OutingsHttpHelper::outingAuthenticateGuideDetail(
        parameters, [self](qint32 code, const QString &message, const GuideAuthenticationSpaceDtoPtr &space) {
            if (self)
                self->outingAuthenticateGuideDetailResponse(code, message, space);
        });
}

void NewOutingResumeViewController::outingAuthenticateGuideDetailResponse(qint32 code, const QString &message,
                                                                          const GuideAuthenticationSpaceDtoPtr &space)
{
    // Comes before the branches, so the indicator started in loadData is stopped for every
    // outcome.
    ViewProgress::stopLoading(view());
    // A cancelled load is not reported as an error. It is only remembered, and viewWillAppear
    // repeats it the next time the screen appears.
    if (code == OutingsHttpHelper::kCancelled) {
        m_loadReplaced = true;
        return;
    }
    // A failed load leaves the stored reply and any rows already on screen as they were.
    if (code != 0) {
        ViewProgress::showMessage(view(), message.isEmpty() ? text("获取履历信息失败") : message);
        return;
    }
    m_authenticationSpaceDto = space;
    // Has to run before the header gets its data, because it creates the header that m_headerView
    // points to.
    setupDataAndView();
    if (m_headerView)
        m_headerView->setAuthenticationSpaceDto(space);
}

// Rebuilds all rows and the header from the stored reply. Without a reply or a résumé in it, the
// three rows still appear, with empty texts.
void NewOutingResumeViewController::setupDataAndView()
{
    const NewOutingResumePtr resume = m_authenticationSpaceDto ? m_authenticationSpaceDto->resume : nullptr;
    QList<CellModelPtr> models;
    QPointer<NewOutingResumeViewController> self(this);
    for (const int kind : {NewOutingResume::OutingFootprint, NewOutingResume::GuideStyle, NewOutingResume::OtherDesc}) {
        auto model = std::make_shared<OutingResumeCellFrameModel>();
        model->setType(kind);
        model->setState(resume ? resume->textOfKind(kind) : QString());
        model->setCanEdit(m_isMe);
        model->setNeedRemindEditTrail(false);
        // Comes after the setters, so the frames and row height reflect this row's text and edit
        // state.
        model->updateFrame();
        // The model owns this block; capturing the model strongly would make it keep itself alive
        // forever.
        std::weak_ptr<OutingResumeCellFrameModel> weakModel = model;
        model->setSelectedBlock([self, weakModel](platform::TableView *tableView, const platform::IndexPath &indexPath) {
            if (const CellModelPtr strong = weakModel.lock(); self && strong)
                self->selectedCellModel(strong, tableView, indexPath);
        });
        models.append(model);
    }
    m_cellModelArray = models;

    auto *header = new OutingResumeHeaderView(QRect(0, 0, std::max(1, view()->width()), OutingResumeHeaderView::kHeight));
    header->setUserId(m_userId);
    m_headerView = header;
    tableView()->setTableHeaderView(header);
    tableView()->reloadData();
}

void NewOutingResumeViewController::selectedCellModel(const CellModelPtr &model, platform::TableView *,
                                                      const platform::IndexPath &)
{
    if (!model || !model->canEdit())
        return;
    // An empty text is passed as nullopt, which gives the editor its "添加" title instead of "编辑".
    const std::optional<QString> text =
        model->state().isEmpty() ? std::nullopt : std::optional<QString>(model->state());
    auto *editor = EditResumeStateViewController::initWithType(model->type(), text);
    QPointer<NewOutingResumeViewController> self(this);
    // A reload while the editor is open replaces the row models. The weak pointer then finds the
    // old model gone and the block does nothing.
    std::weak_ptr<OutingResumeCellFrameModel> weakModel = model;
    editor->setEditSuccessBlock([self, weakModel](EditResumeStateViewController *, qint64 type, const QString &saved) {
        const CellModelPtr strong = weakModel.lock();
        if (!self || !strong)
            return;
        strong->setState(saved);
        // Needed before reloadData, since heightForRowAtIndexPath returns the height held by the
        // model and a longer text needs a taller row.
        strong->updateFrame();
        // The stored space follows, so a later look at it sees the saved text.
        if (self->m_authenticationSpaceDto) {
            // The reply may have come without a résumé, for instance before the first text was
            // written, so one is made to hold the saved text.
            if (!self->m_authenticationSpaceDto->resume)
                self->m_authenticationSpaceDto->resume = std::make_shared<NewOutingResume>();
            self->m_authenticationSpaceDto->resume->setTextOfKind(int(type), saved);
        }
        self->tableView()->reloadData();
    });
    // The editor is created without a parent, so if there is no navigation controller to push it
    // on, it has to be deleted here.
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

// Returns 0 until the first successful load has built the models, so the table starts out empty.
int NewOutingResumeViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return m_cellModelArray ? int(m_cellModelArray->size()) : 0;
}

int NewOutingResumeViewController::numberOfRowsInSection(platform::TableView *, int) { return m_cellModelArray ? 1 : 0; }

platform::TableViewCell *NewOutingResumeViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    NewOutingResumeCell *cell = NewOutingResumeCell::cellWithTableView(tableView);
    // An index outside the models leaves the cell without a new model instead of reading past the
    // list.
    if (m_cellModelArray && indexPath.section >= 0 && indexPath.section < m_cellModelArray->size())
        cell->setCellModel(m_cellModelArray->at(indexPath.section));
    return cell;
}

double NewOutingResumeViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    if (!m_cellModelArray || indexPath.section < 0 || indexPath.section >= m_cellModelArray->size())
        return 0;
    return m_cellModelArray->at(indexPath.section)->cellHeight();
}

double NewOutingResumeViewController::heightForHeaderInSection(platform::TableView *, int) { return 25; }

double NewOutingResumeViewController::heightForFooterInSection(platform::TableView *tableView, int section)
{
    // Only the last section gets real space below it: of three sections, 0 and 1 return 0.0001 and
    // section 2 returns 20.
    return section == numberOfSectionsInTableView(tableView) - 1 ? 20 : 0.0001;
}

void NewOutingResumeViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!m_cellModelArray || indexPath.section < 0 || indexPath.section >= m_cellModelArray->size())
        return;
    // Holds its own reference to the model, so it stays alive while its block runs even if the
    // list is replaced meanwhile.
    const CellModelPtr model = m_cellModelArray->at(indexPath.section);
    if (model->selectedBlock())
        model->selectedBlock()(tableView, indexPath);
}
