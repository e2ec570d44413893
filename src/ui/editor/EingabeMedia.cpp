// The media and tasks pages in the editor, files dropped on its media lists,
// the create-task button and the copy commands of media and citations.

#include "ui/editor/EingabeForm.h"

#include "base/StringList.h"
#include "core/CopyData.h"
#include "core/CoreGlobals.h"
#include "core/FactTree.h"
#include "core/EditorTasks.h"
#include "core/FactDetailRules.h"
#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/ListItems.h"
#include "core/PersonEditorState.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/editor/CopyDataForm.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/MediaSheet.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/editor/TasksPage.h"
#include "ui/places/PreviewForm.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace wzk {

namespace {

// Connects the media and tasks pages with the rest of the editor, takes files dropped on the media
// lists, proposes the note of a new task and copies media, citations and addresses to other
// persons. BuildMediaTasksPages must run before InstallDropTargets, which uses the page made
// there. Drops pass from DropEvent to DropFiles, which picks the list by comparing widgets. The
// copy commands store the open edits first, then let the shared copy dialog choose targets; media
// and citations meet in CopyItem, which also refreshes the place they came from.
constexpr int kMediaPage = epMedia, kTasksPage = epTasks;

// Keeps the order of the URLs and drops those that are not local files, so a dragged web link
// yields an empty list.
QStringList LocalFilesOf(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The program's picture preview when it is up; never made here.
TPreviewForm* ShownPreview()
{
    // The preview may be a top-level window or sit inside one, so both are searched. A hidden
    // preview counts as none.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<TPreviewForm*>(w);
        if (!preview)
            preview = w->findChild<TPreviewForm*>();
        if (preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

// The mouse's side buttons move between persons as the back and forward
// buttons of the editor do, wherever in the editor they are pressed (the
// dialogs over it have their own ways).
class TSideButtonFilter : public QObject {
public:
    // With the editor as parent the filter is deleted together with it, and Qt then takes it out
    // of the application's filters.
    explicit TSideButtonFilter(TEingabeForm* editor) : QObject(editor), m_editor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !m_editor->isVisible())
            return QObject::eventFilter(watched, event);
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the events of the whole application. Comparing the window leaves
        // releases in dialogs, and those on objects that are not widgets, to their normal
        // handling.
        if ((button != Qt::BackButton && button != Qt::ForwardButton) || !widget || widget->window() != m_editor)
            return QObject::eventFilter(watched, event);
        const bool back = button == Qt::BackButton;
        auto* mover = m_editor->findChild<QToolButton*>(back ? QStringLiteral("SBtnZurueck") : QStringLiteral("SBtnVor"));
        // The enabled state of the visible button decides whether a move is possible, so the mouse
        // cannot go further than the button would.
        if (mover && mover->isEnabled())
            m_editor->MovePerson(back ? TMove::Previous : TMove::Next);
        // The release is consumed even when no move was made, so the widget under the mouse does
        // not act on it too.
        return true;
    }

private:
    TEingabeForm* m_editor = nullptr;
};

}  // namespace

void TEingabeForm::PreviewPicture(const QString& path, bool open)
{
    if (path.isEmpty() || !IsImageFile(path) || IsWebAddress(path) || IsMailtoLink(path))
        return;
    // With open false the picture only replaces what a visible preview shows; a mere change of
    // selection brings up no window.
    if (!open && !ShownPreview())
        return;
    PreviewForm().ShowPicture(this, path, frameGeometry());
}

void TEingabeForm::ClosePicturePreview()
{
    if (TPreviewForm* preview = ShownPreview())
        preview->close();
}

// Fills the three arguments only when the dialog is accepted; after a cancel they keep the
// caller's values. The note goes both ways: it is the proposal on entry and the edited text on
// return.
std::function<bool(QString& name, QString& note, int& priority)> TEingabeForm::AskNewTask =
    [](QString& name, QString& note, int& priority) {
        TNewTaskForm form(QApplication::activeWindow());
        form.TaskDetails->setPlainText(note);
        if (form.exec() != QDialog::Accepted)
            return false;
        name = form.TaskTitle->text();
        note = form.TaskDetails->toPlainText();
        priority = form.TaskPrio->currentIndex();
        return true;
    };

void TEingabeForm::BuildMediaTasksPages(QWidget* media, QWidget* tasks)
{
    m_mediaPage = new TPersonMediaPage;
    m_media = m_mediaPage->PicView;
    m_mediaPage->Person = [this] { return m_state.CurrentPerson; };
    m_mediaPage->DateExit = [this](QLineEdit* box) { DatumExit(box); };
    m_mediaPage->CopyClick = [this] { PicCopyClick(); };
    m_mediaPage->Preview = [this](const QString& path, bool open) { PreviewPicture(path, open); };
    // While the editor is being filled, list changes come from loading and not from the user, so
    // the icons are left alone.
    m_mediaPage->ListChanged = [this] {
        if (!m_filling)
            UpdatePageIcons();
    };
    (new QVBoxLayout(media))->addWidget(m_mediaPage);
    m_tasksPage = new TTasksPage;
    m_tasksPage->Person = [this] { return m_state.CurrentPerson; };
    m_tasksPage->ListChanged = [this] {
        if (!m_filling)
            UpdatePageIcons();
    };
    m_tasksPage->ShowPage = [this] { m_pages->setCurrentIndex(kTasksPage); };
    (new QVBoxLayout(tasks))->addWidget(m_tasksPage);
    // Gives the editor state a way to store the task being edited without knowing the page.
    m_state.Stores.Task = [this] { return m_tasksPage->StoreTask(); };
    // Events of the profile picture reach the form's own eventFilter.
    m_mediaPage->ProfileImage->installEventFilter(this);
}

void TEingabeForm::InstallDropTargets()
{
    qApp->installEventFilter(new TSideButtonFilter(this));
    QList<QListWidget*> views{m_mediaPage->PicView};
    for (TDetailSheets* s : {&m_details, &m_spouseDetails})
        if (s->sourceSheets)
            views << s->sourceSheets->Media->View << s->sourceSheets->CitationMedia->View;
    for (QListWidget* v : views) {
        v->setAcceptDrops(true);
        // In an item view the mouse and drag events arrive at the viewport, not at the list around
        // it. So the viewport has to accept drops and carry the filter, and DropEvent works back
        // from it to the list.
        v->viewport()->setAcceptDrops(true);
        v->setDragDropMode(QAbstractItemView::DropOnly);
        v->viewport()->installEventFilter(this);
    }
    // An open preview follows the medium clicked in a fact's or a
    // partnership fact's media list.
    for (TDetailSheets* s : {&m_details, &m_spouseDetails})
        if (TMediaSheet* media = s->sourceSheets ? s->sourceSheets->Media : nullptr)
            connect(media->View, &QListWidget::itemClicked, this, [this, media] {
                const int row = media->View->currentRow();
                if (media->Node() && row >= 0)
                    PreviewPicture(GetMediaPath(media->Node(), row), false);
            });
    // Media and citations go on to other persons from their copy buttons.
    m_details.sourceSheets->Media->CopyClick = [this] { FactPicCopyClick(false); };
    m_spouseDetails.sourceSheets->Media->CopyClick = [this] { FactPicCopyClick(true); };
    m_details.sourceSheets->CopyClick = [this] { FactSourceCopyClick(false); };
    m_spouseDetails.sourceSheets->CopyClick = [this] { FactSourceCopyClick(true); };
}

// Returns true when the event was a drag or drop of URLs on a list's viewport and is dealt with;
// false lets the caller go on with it.
bool TEingabeForm::DropEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* viewport = qobject_cast<QWidget*>(watched);
    auto* view = viewport ? qobject_cast<QListWidget*>(viewport->parentWidget()) : nullptr;
    if (!view || view->viewport() != viewport)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    // Enter and move have to be accepted, or Qt would deliver no drop. URLs of every kind are
    // accepted here; the local files are picked out only at the drop.
    if (type != QEvent::Drop) {
        drop->acceptProposedAction();
        return true;
    }
    drop->acceptProposedAction();
    DropFiles(view, LocalFilesOf(drop->mimeData()));
    return true;
}

// Without a current person or without files nothing is attached. A target that is none of the
// known lists falls through without effect.
void TEingabeForm::DropFiles(QWidget* target, const QStringList& files)
{
    if (!m_state.CurrentPerson || files.isEmpty())
        return;
    if (target == m_mediaPage->PicView) {
        m_mediaPage->AttachFiles(files);
        return;
    }
    for (TDetailSheets* s : {&m_details, &m_spouseDetails}) {
        if (!s->sourceSheets)
            continue;
        if (target == s->sourceSheets->Media->View) {
            // A fact whose tab is shown takes them; none shown takes nothing.
            if (!s->sourceSheets->Media->Node())
                return;
            s->sourceSheets->Media->AttachFiles(files);
            return;
        }
        if (target == s->sourceSheets->CitationMedia->View) {
            s->sourceSheets->CitationMedia->AttachFiles(files);
            return;
        }
    }
}

// ---- the create-task button ---------------------------------------------------------------

// The active detail tab, with the citation's sub-page or the medium shown.
QString TEingabeForm::DetailTabPlace(const QTabWidget* tabs, const TDetailSheets& s, bool mediumDate) const
{
    QWidget* tab = tabs->currentWidget();
    // The tab's title comes first, so the result begins with it even if no medium or sub-page adds
    // anything.
    QStringList parts{tabs->tabText(tabs->currentIndex())};
    if (!s.sourceSheets) {
    } else if (tab == s.sources && s.sourceSheets->SourcePages) {
        parts << s.sourceSheets->SourcePages->tabText(s.sourceSheets->SourcePages->currentIndex());
    } else if (tab == s.media) {
        const TMediaSheet* media = s.sourceSheets->Media;
        const int row = media->View->currentRow();
        if (media->Node() && row >= 0) {
            parts << media->Title->text();
            // isHidden asks whether the box itself was hidden, so a date box on a page that is out
            // of view still counts.
            if (mediumDate && media->Date && !media->Date->isHidden())
                parts << media->Date->text();
            parts << GetMediaPath(media->Node(), row);
        }
    }
    // Empty parts leave no separator behind: "Media", "" and "a.jpg" give "Media / a.jpg".
    QString place;
    for (const QString& part : parts)
        place = place.isEmpty() ? part : part.isEmpty() ? place : place + QStringLiteral(" / ") + part;
    return place;
}

// A life-course entry: whose event, its label, date, value and the other person.
QString TEingabeForm::LifeCoursePlace(const QTreeWidgetItem* item) const
{
    // The tree item carries the event as a plain pointer, so it must still exist when this is
    // called.
    auto* event = static_cast<TMyData*>(item->data(0, Qt::UserRole).value<void*>());
    TPerson* p = m_state.CurrentPerson;
    if (!event || !p)
        return QString();
    QString place = GetFactLabel(event, false);
    const TMyData* root = event->GetRoot();
    // An event in another person's record is labelled by that person's sex. With sex code 2 the
    // label "Birth" becomes "Daughter (Birth)", in the program's language; codes other than 1 and
    // 2 give "Child". Events of the person's own record or of a family keep the bare label.
    if (root && root != p->Data && root->GetTag() == u"INDI")
        if (TPerson* owner = LifeCourseOtherPerson(p, event)) {
            const int sex = SexCodeFromGedcom(owner->GetValueByPath(QStringLiteral("SEX")));
            const QString key = sex == 1 ? QStringLiteral("Son") : sex == 2 ? QStringLiteral("Daughter") : QStringLiteral("Child");
            place = TranslateKey(key) + QStringLiteral(" (") + place + u')';
        }
    for (const QString& part : {event->GetValueByPath(u"DATE"), FactValueText(event), LifeCourseOtherPersonText(p, event)})
        if (!part.isEmpty())
            place += QStringLiteral(", ") + part;
    return place;
}

QString TEingabeForm::ProposedTaskNote() const
{
    // The text selected where the user works, with dots where it is cut.
    QString selected;
    // The form remembers its focus widget even while another window is active, so the selection
    // can still be found.
    QWidget* focus = focusWidget();
    // The range runs from start up to but not including end. From "Born in Ulm" with 5 and 7 it
    // makes "...in..."; a selection of the whole text gets no dots.
    auto cut = [&](const QString& text, int start, int end) {
        QString s = text.mid(start, end - start);
        if (s.isEmpty())
            return s;
        if (start > 0)
            s.prepend(QStringLiteral("..."));
        if (end < text.size())
            s.append(QStringLiteral("..."));
        return s;
    };
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && edit->hasSelectedText())
        selected = cut(edit->text(), edit->selectionStart(), edit->selectionEnd());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(focus); memo && memo->textCursor().hasSelection())
        selected = cut(memo->toPlainText(), memo->textCursor().selectionStart(), memo->textCursor().selectionEnd());
    QString place;
    const int page = m_pages->currentIndex();
    // The separator appears only between two non-empty texts, so the steps below can be chained
    // without testing for missing parts.
    auto join = [](const QString& a, const QString& sep, const QString& b) {
        return a.isEmpty() ? b : b.isEmpty() ? a : a + sep + b;
    };
    // On the first page the place is the title of the group box that directly holds the focused
    // widget.
    if (page == 0 && focus && focus->parentWidget()) {
        if (auto* group = qobject_cast<QGroupBox*>(focus->parentWidget()))
            place = group->title();
    } else if (page == epFacts && m_state.SelectedFact) {
        place = join(GetFactLabel(m_state.SelectedFact, false), QStringLiteral(" / "),
                     DetailTabPlace(m_factTabs, m_details, false));
    } else if (page == epPartners) {
        const QListWidgetItem* partner = m_partnersPage->Partners()->currentItem();
        place = partner ? partner->text() : QString();
        if (m_state.SelectedSpouseFact)
            place = join(join(place, QStringLiteral(": "), GetFactLabel(m_state.SelectedSpouseFact, false)),
                         QStringLiteral(" / "), DetailTabPlace(m_spouseTabs, m_spouseDetails, true));
    } else if (page == epLifeCourse && m_lifeCourse->currentItem()) {
        place = LifeCoursePlace(m_lifeCourse->currentItem());
    } else if (page == kMediaPage && m_mediaPage->PicView->currentRow() >= 0) {
        QString medium = join(m_mediaPage->PicTitle->text(), QStringLiteral(" / "), m_mediaPage->PicDate->text());
        medium = join(medium, QStringLiteral(" / "), m_mediaPage->PicFilename->text());
        place = join(m_pages->tabText(page), QStringLiteral(": "), medium);
    }
    // Pages without a special case, and special cases that found nothing, are named by their tab
    // title.
    if (place.isEmpty())
        place = m_pages->tabText(page);
    // With a selection the note reads "Facts:", a line break and the selected text; without one it
    // is the place alone, with no colon.
    return join(place, QStringLiteral(":\r\n"), selected);
}

void TEingabeForm::SBtnTaskClick()
{
    if (!m_state.CurrentPerson)
        return;
    // On the tasks page the new task is made in place; elsewhere the dialog asks for it, with the
    // current place and selection as its note.
    if (m_pages->currentIndex() == kTasksPage) {
        m_tasksPage->TaskAddClick();
        return;
    }
    QString name, note = ProposedTaskNote();
    int priority = 1;
    // A task needs a name: an accepted dialog with an empty title adds nothing, just like a
    // cancel.
    if (!AskNewTask || !AskNewTask(name, note, priority) || name.isEmpty())
        return;
    m_tasksPage->AddTaskFromDialog(name, note, priority);
    UpdatePageIcons();
}

// ---- copying media and citations -------------------------------------------------------

TCopyDataForm& TEingabeForm::PreparedCopyDialog()
{
    // The callbacks are set anew before each use, so the dialog works on this editor and on the
    // fact selected at the time of the call.
    TCopyDataForm& dialog = CopyDataForm();
    dialog.NewFact = [this]() -> TMyData* {
        // FactAddClick reports no result here, so success is read from the selection: if it is
        // unchanged, no fact was added and null is returned.
        TMyData* before = m_state.SelectedFact;
        FactAddClick();
        return m_state.SelectedFact != before ? m_state.SelectedFact : nullptr;
    };
    dialog.AddCurrentFact = [this](TStringList& list) {
        if (m_state.SelectedFact)
            AddFactListEntry(m_state.SelectedFact, list, QString());
    };
    return dialog;
}

void TEingabeForm::FactAddrCopyClick(bool spouse)
{
    TPerson* p = m_state.CurrentPerson;
    // Stores the open edits first, so the address copied is the one in the boxes. A failed store
    // stops the copy.
    if (!p || (spouse ? !StoreSpouseFact() : !StoreFact()))
        return;
    // Read after the store, so that the selection as the store leaves it is used.
    TMyData* fact = spouse ? m_state.SelectedSpouseFact : m_state.SelectedFact;
    const TMyData* address = fact ? fact->FindChild(u"ADDR") : nullptr;
    if (!address || IsEmpty(address)) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoData")), QStringLiteral("NoData"));
        return;
    }
    if (PreparedCopyDialog().Execute(p, fact, ckAddress) != QDialog::Accepted)
        return;
    // A residence stays with persons: no partnership is chosen, so no
    // partner is unticked for one.
    const bool families = fact->GetTag() != u"RESI";
    if (CopyAddressToTargets(p, fact, CopyDataForm().Targets(families), spouse).sourceChanged) {
        p->SetModified(true);
        FillFactTree();
    }
}

// A null fact means that the item comes from the person's own media page. Otherwise the root of
// the fact tells a person's fact from a partnership's. The callback removeHere deletes the item at
// its source and may be empty.
void TEingabeForm::CopyItem(TMyData* fact, TMyData* item, int kind, const std::function<void()>& removeHere)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !item)
        return;
    TCopyDataForm& dialog = PreparedCopyDialog();
    if (dialog.Execute(p, fact, kind) != QDialog::Accepted)
        return;
    QString date;
    // An empty result ends the copy before any target is touched; the date comes back through the
    // pointer and may be handed on below.
    if (kind == ckMedium && MakeMediumShareable(p, item, &date).isEmpty())
        return;
    if (kind == ckCitation && !coretext::IsXref(item->GetValue())) {
        // A text citation goes on as a link to a source record of its text.
        TFactSourceSheets* sheets = fact && fact->GetRoot() != p->Data ? m_spouseDetails.sourceSheets : m_details.sourceSheets;
        // The action works on the citation shown in the sheet, so the item is fetched again
        // afterwards. If it still is no link to a source record, the copy ends here.
        sheets->SourceAddAction(false);
        item = sheets->ShownCitation();
        if (!item || !coretext::IsXref(item->GetValue()))
            return;
    }
    // Media of the person's page and of a partnership hand their date on to
    // the target facts; media of a person's fact do not.
    TMyData* family = fact && fact->GetRoot() != p->Data ? fact->GetRoot() : nullptr;
    const TCopyResult r = CopyToTargets(p, item, dialog.Targets(), !fact || family ? date : QString());
    if (!r.sourceChanged)
        return;
    // A parent without a parent of its own is a whole record, so the item hangs directly at the
    // person or family and not at a fact. Only then is removal here considered, after the copies
    // have been made. The item may be gone after that and is not used again.
    TMyData* parent = item->GetParent();
    if (parent && !parent->GetParent() && removeHere) {
        const QString k = QStringLiteral("DeletePictureHere");
        // A citation is removed without a question, since the left side of the condition already
        // decides. For a medium the user is asked, with No as the default button.
        if (kind == ckCitation ||
            ShowMessageBox(TranslateKey(k), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, k) == IDYES)
            removeHere();
    }
    p->SetModified(true);
    // The list the item came from shows its new counts: the partnership's,
    // or the person's facts (the media page's own list is shown anew).
    if (family) {
        // The other partner shares the family record, so that person's change date moves too; the
        // current person is marked just above.
        if (TPerson* partner = GetOtherPartner(family, p))
            partner->TouchChangeDate();
        m_spouseFactModel->Refresh();
    } else if (fact) {
        FillFactTree();
    }
}

void TEingabeForm::PicCopyClick()
{
    TPerson* p = m_state.CurrentPerson;
    const int i = m_mediaPage->PicView->currentRow();
    if (!p || i < 0)
        return;
    // Writes the page's open edits into the data before the link is read from it, so the copies
    // carry them.
    m_mediaPage->StoreMediaEdits();
    CopyItem(nullptr, GetMediaLinkLine(p->Data, i), ckMedium, [this] { m_mediaPage->PicDelClick(false); });
    // Runs after a cancelled copy as well, so the page shows the data as it now stands.
    m_mediaPage->Show();
}

void TEingabeForm::FactPicCopyClick(bool spouse)
{
    TMediaSheet* sheet = (spouse ? m_spouseDetails : m_details).sourceSheets->Media;
    if (spouse ? !StoreSpouseFact() : !StoreFact())
        return;
    // Node and row are read after the store, so both belong to the list as it is now. The row is
    // also the index of the link line below the node.
    TMyData* node = sheet->Node();
    const int i = sheet->View->currentRow();
    if (!node || i < 0)
        return;
    CopyItem(node, GetMediaLinkLine(node, i), ckMedium, [sheet] { sheet->Delete(false); });
    sheet->Show(node);
}

void TEingabeForm::FactSourceCopyClick(bool spouse)
{
    TFactSourceSheets* sheets = (spouse ? m_spouseDetails : m_details).sourceSheets;
    if (spouse ? !StoreSpouseFact() : !StoreFact())
        return;
    TMyData* citation = sheets->ShownCitation();
    // The citation's parent stands for the fact; from its root CopyItem sees whether a person or a
    // partnership is concerned.
    TMyData* fact = citation ? citation->GetParent() : nullptr;
    if (!citation)
        return;
    CopyItem(fact, citation, ckCitation, [sheets] { sheets->CitationDelete(false); });
}

}  // namespace wzk
