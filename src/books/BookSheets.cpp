/*
 * Builds personal and family sheets into one document, and carries out output requests for books
 * and sheets from the choice of persons to the preview or the saved file. RunBookOutput remembers
 * a preview request, takes the document from the hooks, has it built and then shows or saves it;
 * RerunBookOutput sends the remembered request through again. Both sheet kinds share RunSheets,
 * which calls their writer once with null for its set-up and then once per chosen entry. The
 * hooks, the last request and the last chosen person live in function statics, so the hooks must
 * be filled before a run.
 */
#include "books/BookSheets.h"

#include "books/AncestorBook.h"
#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookOptions.h"
#include "books/BookPictures.h"
#include "books/BookPdf.h"
#include "books/DescendantBook.h"
#include "books/DocxWriter.h"
#include "books/FamilyBook.h"
#include "core/AllData.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonQueries.h"
#include "lists/ListEngine.h"
#include "render/OutputDispatch.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>

#include <optional>

namespace wzk {

namespace {

// Page, styles and margins as for the books; the header and footer of all
// pages only.
void StartSheetDocument(TDOCXReadWrite* document, const QString& title)
{
    const TOptions& o = Options();
    // Empties the document before anything is set up; RunSheets gets here only after it has found
    // at least one entry to write.
    document->Clear();
    TAXWLogDocEditor* doc = &document->Editor;
    SetupBookPage(doc);
    CreateBookStyles(doc);
    ClearPendingCharacters(doc);
    SetBookDocumentProps(doc, title, QString());
    // Emptied first so that the default header and footer added below are the only ones.
    doc->Headers.Clear();
    doc->Footers.Clear();
    TAXWLogPara* header = doc->Headers.AddDefault()->Paras().Last();
    header->PAPX().Style = QStringLiteral("Normal");
    header->PAPX().Alignment = axptaCenter;
    header->AppendPlainText(BookHeaderText(title));
    if (o.PreviewLines)
        header->AppendHorizontalLine(agohatCentered, 0.5);
    TAXWLogPara* footer = doc->Footers.AddDefault()->Paras().Last();
    footer->PAPX().Style = QStringLiteral("Normal");
    footer->PAPX().Alignment = axptaCenter;
    if (o.PreviewLines)
        footer->AppendHorizontalLine(agohatCentered, 0.5);
    if (o.ListPageCount) {
        footer->AppendPlainText(QStringLiteral(" - "));
        // PAGE is Word's field code for the current page number, so page 5 reads " - 5 - ".
        footer->AppendField(QStringLiteral("88"), QStringLiteral("PAGE"));
        footer->AppendPlainText(QStringLiteral(" - "));
        // A start page of zero or less becomes 1. The start page takes effect only when page
        // numbers are printed.
        doc->FStartPageNum = std::max(1, o.ListStartPage);
    }
}

// RunSheets calls this before every sheet but the first, so the document neither begins nor ends
// with an empty page.
void AppendSheetBreak(TAXWLogDocEditor* doc) { doc->Paras.AppendPara()->AppendBreak(acrbtPageBreak); }

// Tied to a scope so that the progress also ends when a writer throws; RunBookOutput catches the
// exception further up.
struct TSheetProgress {
    explicit TSheetProgress(const QString& caption, qint64 total)
    {
        Ui().ProgressBegin(caption);
        Ui().ProgressSetTotal(total);
    }
    ~TSheetProgress() { Ui().ProgressEnd(); }
};

}  // namespace

namespace {

// The run every sheet kind shares: nothing chosen, the progress with
// cancel, a page break between sheets, the limit and its warning.  The
// personal sheets warn once the limit was passed, the family sheets when
// chosen ones were left (as the two commands always did).
template <typename T, typename Write>
bool RunSheets(TDOCXReadWrite* document, const QList<T*>& chosen, TSheetRun* run, const QString& caption,
               const QString& title, bool warnWhenLeft, Write&& write)
{
    // Null entries are left out of the count, so a list of nothing but nulls is treated as an
    // empty choice and the progress total matches the sheets to be written.
    qint64 count = 0;
    for (T* item : chosen)
        count += item != nullptr;
    if (count == 0 || !document) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoPersonChoosenForPrinting")), 0,
                       QStringLiteral("NoPersonChoosenForPrinting"));
        return false;
    }
    TSheetRun result;
    {
        // The inner block ends the busy state and the progress before the limit warning below is
        // shown.
        BusyScope busy;
        TSheetProgress progress(caption, count);
        if (BookPreviewActualSize)
            BookPreviewActualSize();
        StartSheetDocument(document, title);
        TAXWLogDocEditor* doc = &document->Editor;
        ResetPersonWorkFields();
        // Has to follow StartSheetDocument: the family writer stores its placeholder pictures in
        // this call, and clearing the document afterwards would lose them.
        write(nullptr, doc);  // the kind's own start
        for (T* item : chosen) {
            // Tested before a sheet is written and with "greater than", so 4001 sheets are written
            // and the loop stops ahead of the 4002nd.
            if (result.Written > kSheetLimit)
                break;
            if (!item)
                continue;
            // Asked before each sheet, so a sheet once begun is finished. The sheets already
            // written stay in the document, which is marked as cancelled.
            if (Ui().ProgressCancelled()) {
                result.Cancelled = true;
                MarkBookCancelled(document);
                break;
            }
            // Goes by the sheets written, not the position in the list, so null entries at the
            // front do not cause an empty first page.
            if (result.Written > 0)
                AppendSheetBreak(doc);
            Ui().ProgressSetPosition(result.Written);
            write(item, doc);
            ++result.Written;
        }
    }
    // The two rules differ at exactly 4001 chosen: all are written, the personal sheets still warn
    // (4001 > 4000), and the family sheets do not, since none are left. From 4002 on both warn. A
    // cancelled family run never counts as cut.
    result.Cut = warnWhenLeft ? count > result.Written && !result.Cancelled : result.Written > kSheetLimit;
    if (result.Cut)
        ShowMessageBox(TranslateKeyCount(QStringLiteral("TooManyPrintPages"), kSheetLimit), MB_ICONWARNING,
                       QStringLiteral("TooManyPrintPages"));
    if (run)
        *run = result;
    // A cancelled run returns true as well; callers tell it apart by TSheetRun::Cancelled or the
    // document's own flag.
    return true;
}

}  // namespace

bool CreatePersonalSheets(int target, TDOCXReadWrite* document, const QList<TPerson*>& chosen, TSheetRun* run)
{
    (void)target;
    const TOptions& o = Options();
    TBookOptionsGuard guard;
    // Called before RunSheets, so it precedes the document's set-up, whereas the family sheets set
    // their options only after it.
    SetPersonalSheetOptions(guard);
    // Needed only to choose between the singular and the plural caption; RunSheets counts again
    // for itself.
    qint64 count = 0;
    for (TPerson* p : chosen)
        count += p != nullptr;
    const QString caption = TranslateKeyText(
        QStringLiteral("Createxxx"),
        TranslateKey(count == 1 ? QStringLiteral("PersonalSheet") : QStringLiteral("PersonalSheets")));
    return RunSheets(document, chosen, run, caption, TranslateKey(QStringLiteral("PersonalSheet")), false,
                     [&](TPerson* p, TAXWLogDocEditor* doc) {
                         // The set-up call; personal sheets have nothing to prepare.
                         if (!p)
                             return;
                         ClearMarks(p);
                         WriteBookBlockNumbered(doc, 0, QString(), p, nullptr, true, o.BookMonochrome, true, true,
                                                nullptr);
                     });
}

bool CreateFamilySheets(int target, TDOCXReadWrite* document, const QList<TMyData*>& chosen, TSheetRun* run)
{
    (void)target;
    const TOptions& o = Options();
    TBookOptionsGuard guard;
    // Declared outside the writer because the set-up call fills it and every later call reads it.
    TBookPlaceholders placeholders;
    return RunSheets(
        document, chosen, run, TranslateKey(QStringLiteral("CreateFamilySheets")),
        TranslateKey(QStringLiteral("FamilySheet")), true, [&](TMyData* family, TAXWLogDocEditor* doc) {
            if (!family) {
                // The placeholders are stored once here, and each family's section then places
                // them by reference.
                placeholders = AddPlaceholderPictures(document);
                SetFamilySheetOptions(guard);
                return;
            }
            AddFamilySection(document, family, o.BookMonochrome, placeholders.Male, placeholders.Female,
                             placeholders.Unknown, true, true, false);
            family->SetMarked(true);
            TPerson* husband = nullptr;
            TPerson* wife = nullptr;
            GetPartners(family, husband, wife);
            if (husband) {
                ClearMarks(husband);
                // The two !wife arguments give the husband's block the values of a closing block
                // when no wife follows. With both partners he gets false and the wife's block
                // below gets true.
                WritePersonFamilyBlock(doc, 0, QString(), husband, family, !wife, o.BookMonochrome, false, !wife,
                                       nullptr, -1, true);
                // Added after the husband's block whether or not a wife's block follows.
                doc->Paras.AppendPara()->PAPX().Style = QStringLiteral("Normal");
            }
            if (wife) {
                ClearMarks(wife);
                WritePersonFamilyBlock(doc, 0, QString(), wife, family, true, o.BookMonochrome, false, true, nullptr,
                                       -1, true);
            }
        });
}

}  // namespace wzk

namespace wzk {

bool CreateBookOfType(int bookType, int target, TDOCXReadWrite* document, TPerson* proband)
{
    switch (bookType) {
    case 0: return CreateAncestryBook(target, document, proband);
    case 1: return CreatePedigreeBook(target, document, proband);
    case 2: return CreateFamilyBook(target, document);
    // An unknown type builds nothing, and RunBookOutput then ends without showing or saving
    // anything.
    default: return false;
    }
}

bool WriteBookDocumentFile(const TDOCXReadWrite& document, const QString& path, QString* error)
{
    // Only the part after the last dot counts, in any letter case. A name with another extension
    // or none is written as DOCX under the name given.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0)
        return WriteBookPdf(document.Editor, path, error);
    if (suffix.compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0)
        return WriteBookText(document.Editor, path, error);
    return WriteBookDocx(document.Editor, path, error);
}

TBookOutputHooks& BookOutputHooks()
{
    static TBookOutputHooks hooks;
    return hooks;
}

namespace {

// A file chosen for the document: DOCX or PDF.
bool SaveBookDocumentAs(const TDOCXReadWrite& document)
{
    FileDialogRequest request;
    request.save = true;
    request.title = OutputTitle;
    request.fileName = OutputTitle;
    request.filters = {QStringLiteral("Word (*.docx)|*.docx"), QStringLiteral("PDF (*.pdf)|*.pdf")};
    request.defaultExtension = QStringLiteral("docx");
    FileDialogAnswer answer;
    // Cancelling the dialog returns false without a message, just as if nothing had been made.
    if (!Ui().ChooseFile(request, answer) || answer.path.isEmpty())
        return false;
    QString path = answer.path;
    // The filters count from 1 in the order given above, so 2 is PDF: "Tree" becomes "Tree.pdf"
    // with it and "Tree.docx" otherwise. A typed suffix wins over the filter, so "Tree.txt" is
    // written as text.
    if (QFileInfo(path).suffix().isEmpty())
        path += answer.filterIndex == 2 ? QStringLiteral(".pdf") : QStringLiteral(".docx");
    QString error;
    if (!WriteBookDocumentFile(document, path, &error)) {
        ShowMessageBox(error, MB_ICONERROR);
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The start person of an ancestor or descendant book: asked unless the
// output is made again (printer set-up, options) or no data is loaded; then
// the person chosen last, else the current person.  False when the question
// was cancelled or answered without a person.
bool ChooseBookProband(const TOutputRequest& request, int bookType, TPerson*& proband)
{
    // Keeps the xref instead of the pointer, so the person is looked up afresh in whatever data is
    // loaded by then.
    static QString chosen;  // the xref of the person chosen last
    const TBookOutputHooks& hooks = BookOutputHooks();
    if (hooks.AskProband && !request.Rerun && PersonListAnchor) {
        TPerson* person = nullptr;
        if (!hooks.AskProband(bookType == 0 ? 1 : 2, person))
            return false;
        if (!person) {
            ShowPersonDoesNotExist();
            return false;
        }
        chosen = person->GetXrefId();
        proband = person;
        return true;
    }
    // Reached without a question. An xref that the loaded data does not know falls back to the
    // current person, which may itself be null; the result is true even then.
    proband = !chosen.isEmpty() && AllData ? AllData->GetPerson(chosen) : nullptr;
    if (!proband)
        proband = CurrentPerson;
    return true;
}

}  // namespace

namespace {

// Empty until the first request that is not for a file.
std::optional<TOutputRequest>& LastPreviewRequest()
{
    static std::optional<TOutputRequest> request;
    return request;
}

}  // namespace

bool PreviewShowsBook() { return LastPreviewRequest() && LastPreviewRequest()->Kind == TOutputKind::Book; }

bool RerunBookOutput()
{
    if (!LastPreviewRequest())
        return false;
    // A copy, because RunBookOutput assigns its argument to the remembered request and Rerun has
    // to be set without touching the original here.
    TOutputRequest request = *LastPreviewRequest();
    request.Rerun = true;
    const TBookRunOptions keep;  // as around every run of the output commands
    return RunBookOutput(request);
}

bool RunBookOutput(const TOutputRequest& request)
{
    TBookOutputHooks& hooks = BookOutputHooks();
    // Remembered before building, so a run that failed or was cancelled can be made again. File
    // output leaves it alone, and a rerun therefore repeats what was last asked for the preview.
    if (request.Target != TOutputTarget::File)
        LastPreviewRequest() = request;
    TDOCXReadWrite* document = hooks.Document ? hooks.Document() : nullptr;
    if (!document)
        return false;
    // Every target other than File becomes Preview, so the builders see just these two values.
    const int target = int(request.Target == TOutputTarget::File ? TOutputTarget::File : TOutputTarget::Preview);
    bool made = false;
    try {
        if (request.Kind == TOutputKind::Book) {
            const int type = request.Page >= 0 ? request.Page : Options().BookType;
            TPerson* proband = nullptr;
            // Only the ancestor and descendant books start from a person; other types go on with a
            // null proband.
            if ((type == 0 || type == 1) && !ChooseBookProband(request, type, proband))
                return false;
            if (request.Target != TOutputTarget::File && hooks.EnsurePrinter && !hooks.EnsurePrinter())
                return false;
            made = CreateBookOfType(type, target, document, proband);
        } else {
            // Any page other than 1, including -1, means personal sheets.
            const bool families = request.Page == 1;
            if (families) {
                QList<TMyData*> chosen;
                if (hooks.ChosenFamilies) {
                    chosen = hooks.ChosenFamilies();
                } else if (CurrentPerson) {
                    // Without a current person the list stays empty, and CreateFamilySheets then
                    // shows its message and returns false.
                    for (int i = 0; i < CurrentPerson->FamilyCount(); ++i)
                        chosen << CurrentPerson->GetFamily(i);
                }
                made = CreateFamilySheets(target, document, chosen);
            } else {
                // The list may hold a null current person, which RunSheets does not count and
                // answers with its message.
                const QList<TPerson*> chosen =
                    hooks.ChosenPersons ? hooks.ChosenPersons() : QList<TPerson*>{CurrentPerson};
                made = CreatePersonalSheets(target, document, chosen);
            }
        }
    } catch (const std::exception& e) {
        // Covers the questions, the choice and the building. Saving and the preview come after the
        // try block, so their exceptions are not caught here.
        ShowInfoMessage(TranslateKey(request.Kind == TOutputKind::Book ? QStringLiteral("UnknownProblemCreatingBook")
                                                                       : QStringLiteral("UnknownProblemCreatingList")) +
                        QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    if (!made)
        return false;
    // A cancelled build is said to be one: no file is written of it, the
    // preview shows what was made, marked in its text and title.
    if (document->Cancelled) {
        ShowInfoMessage(TranslateKey(QStringLiteral("UserCanceled")));
        if (request.Target == TOutputTarget::File || !hooks.ShowPreview)
            return false;
        // The preview still opens after a cancel, with the translated word for it in parentheses
        // behind the title.
        return hooks.ShowPreview(JoinWithSpace(OutputTitle, Parenthesize(TranslateKey(QStringLiteral("Cancelled")))));
    }
    // Without a preview hook, a request meant for the preview is offered for saving instead.
    if (request.Target == TOutputTarget::File || !hooks.ShowPreview)
        return SaveBookDocumentAs(*document);
    return hooks.ShowPreview(OutputTitle);
}

void InstallBookOutputRunners()
{
    // RunBookOutput branches on the request's kind, so the sheets need no runner of their own.
    OutputDispatch().Install(TOutputKind::Sheet, RunBookOutput);
}

}  // namespace wzk
