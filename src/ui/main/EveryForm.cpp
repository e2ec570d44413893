/*
 * Provides the forms for the translation template in two ways. MakeEveryForm calls the access
 * functions of the lasting forms, so that those objects come into being. PassingForms hands out a
 * table that pairs a section name with a function that makes the dialog; nothing in the table is
 * built until a caller runs such a function, and that caller then has a widget without a parent to
 * free. A new form has to be entered in one of the two places, depending on how the program
 * creates it.
 */
#include "ui/main/EveryForm.h"

#include "ui/books/BuchDruckForm.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/editor/EingabeForm.h"
#include "ui/files/ImportReportForm.h"
#include "ui/files/TinyTafelForm.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/main/MerklisteForm.h"
#include "ui/main/UpdateForm.h"
#include "ui/main/WillkommenForm.h"
#include "ui/options/NewFactForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/preview/PagePercentageForm.h"
#include "ui/books/DocumentPreviewForm.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PosterPreviewForm.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/quality/DatenangleicherForm.h"
#include "ui/quality/FamilySortForm.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/quality/GeschlechterForm.h"
#include "ui/quality/GroupForms.h"
#include "ui/quality/InselnForm.h"
#include "ui/quality/PartnerstatusForm.h"
#include "ui/quality/PlausiForm.h"
#include "ui/widgets/MsgBoxForm.h"
#include "ui/widgets/ProgressForm.h"
#include "ui/widgets/ProtokollForm.h"
#include "ui/widgets/SmallForms.h"
#include "ui/widgets/TranslationTemplate.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/InputmodeForm.h"
#include "ui/editor/RelativeDialogs.h"
#include "ui/lists/ALOptionenForm.h"
#include "ui/lists/CSSSelectForm.h"
#include "ui/lists/HTMLOptionenForm.h"
#include "ui/lists/ListDruckForm.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/main/SearchFilesForm.h"
#include "ui/main/SplashForm.h"
#include "ui/main/TBAnpassenForm.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/GoToForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/SearchForm.h"
#include "ui/charts/BildgroesseForm.h"
#include "ui/charts/FormatForm.h"
#include "ui/editor/SourceChoiceDialog.h"
#include "ui/editor/CopyDataForm.h"
#include "ui/editor/TasksPage.h"
#include "ui/lists/FamAuswahlForm.h"
#include "ui/managers/AdressenForm.h"
#include "ui/managers/PicViewForm.h"
#include "ui/managers/QuellenverwaltungForm.h"
#include "ui/lists/FilterSelectForm.h"
#include "ui/places/OrtsverwaltungForm.h"
#include "ui/research/AutoTasksForm.h"
#include "ui/research/StatistikForm.h"
#include "ui/research/TasksForm.h"
#include "ui/places/PreviewForm.h"
#include "ui/places/SearchCoordForm.h"
#include "ui/quality/HistorieForm.h"
#include "ui/quality/VerschmelzerForm.h"
#include "ui/quality/VerschmelzlisteForm.h"

#include <QToolBar>

namespace wzk {

namespace {

// Gives constructors of different classes one common function type, so that their addresses fit
// into the table. F must derive from QWidget and accept a null parent. Taking the address builds
// nothing; each call returns a new widget, which belongs to the caller.
template <typename F> QWidget* Make() { return new F(nullptr); }

// The tool bar dialog edits a bar: one of its own, freed with it.
QWidget* MakeFactSelect() { return MakeFactSelectForm(nullptr, false); }

// This maker and the next serve dialogs that come from a function with arguments of its own. They
// supply fixed values, here false and below an empty text, an empty list and null, so that both
// fit the table's maker type without parameters.
QWidget* MakeSourceChoice() { return MakeSourceChoiceForm(false); }
QWidget* MakeDelList() { return MakeDelListForm(QString(), {}, nullptr); }

// The form's constructor wants the bar, so the bar has to exist first and starts without a parent.
// Making it a child of the form afterwards ties their lives together: deleting the returned form
// is enough, and the bar is still there while the form's own destructor runs.
QWidget* MakeToolBarForm()
{
    auto* bar = new QToolBar;
    auto* form = new TTBAnpassenForm(bar);
    bar->setParent(form);
    return form;
}

// Each row holds the section name and the maker. The name is written out and not derived from the
// class: "DocPreviewForm", for instance, is made by TDocumentPreviewForm, so renaming a class must
// leave the text alone. Make fits where the constructor takes just a parent; the four other
// dialogs have their own functions above.
const TTemplateForm kPassingForms[] = {
    {u"DetailsForm", &Make<TDetailsForm>},
    {u"CopyDataForm", &Make<TCopyDataForm>},
    {u"NewTaskForm", &Make<TNewTaskForm>},
    {u"TasksForm", &Make<TTasksForm>},
    {u"AutoTasksForm", &Make<TAutoTasksForm>},
    {u"PersonResultsForm", &Make<TPersonResultsForm>},
    {u"StatistikForm", &Make<TStatistikForm>},
    {u"FactSelectForm", &MakeFactSelect},
    {u"InputmodeForm", &Make<TInputmodeForm>},
    {u"PersSuche1Form", &Make<TPersSuche1Form>},
    {u"PersonenAuswahlForm", &Make<TPersonenAuswahlForm>},
    {u"ElternForm", &Make<TElternForm>},
    {u"KinderForm", &Make<TKinderForm>},
    {u"PersSuche2Form", &Make<TPersSuche2Form>},
    {u"PersSuche3Form", &Make<TPersSuche3Form>},
    {u"PersonenAuswahlForm2", &Make<TPersonenAuswahlForm2>},
    {u"AuswahlPersonForm", &Make<TAuswahlPersonForm>},
    {u"SuchlisteForm", &Make<TSuchlisteForm>},
    {u"SuchNachForm", &Make<TSuchNachForm>},
    {u"GedcomFehlerForm", &Make<TGedcomFehlerForm>},
    {u"ALOptionenForm", &Make<TALOptionenForm>},
    {u"CSSSelectForm", &Make<TCSSSelectForm>},
    {u"HTMLOptionenForm", &Make<THTMLOptionenForm>},
    {u"PrintDialogForm", &Make<TPrintDialogForm>},
    {u"ListDruckForm", &Make<TListDruckForm>},
    {u"BuchDruckForm", &Make<TBuchDruckForm>},
    {u"TBAnpassenForm", &MakeToolBarForm},
    {u"SearchFilesForm", &Make<TSearchFilesForm>},
    {u"SplashForm", &Make<TSplashForm>},
    // with its print progress dialog
    {u"PagePreviewForm", &Make<TPagePreviewForm>},
    {u"DocPreviewForm", &Make<TDocumentPreviewForm>},
    {u"PosterPreviewForm", &Make<TPosterPreviewForm>},
    {u"SourceChoiceForm", &MakeSourceChoice},
    {u"BildgroesseForm", &Make<TBildgroesseForm>},
    {u"FormatForm", &Make<TFormatForm>},
    {u"FamAuswahlForm", &Make<TFamAuswahlForm>},
    {u"FilterSelectForm", &Make<TFilterSelectForm>},
    {u"VerschmelzlisteForm", &Make<TVerschmelzlisteForm>},
    {u"VerschmelzerForm", &Make<TVerschmelzerForm>},
    {u"HistorieForm", &Make<THistorieForm>},
    {u"OrtsverwaltungForm", &Make<TOrtsverwaltungForm>},
    {u"SearchCoordForm", &Make<TSearchCoordForm>},
    {u"PreviewForm", &Make<TPreviewForm>},
    {u"DelListForm", &MakeDelList},
    {u"FamilySortForm", &Make<TFamilySortForm>},
    {u"DatenangleicherForm", &Make<TDatenangleicherForm>},
    {u"GeschlechterForm", &Make<TGeschlechterForm>},
    {u"GLoeschenForm", &Make<TGLoeschenForm>},
    {u"GruppenLoeschFrage", &Make<TGruppenLoeschFrage>},
    {u"InselnForm", &Make<TInselnForm>},
    {u"GVAuswahlForm", &Make<TGVAuswahlForm>},
    {u"GemVorfahrForm", &Make<TGemVorfahrForm>},
    {u"QuellenverwaltungForm", &Make<TQuellenverwaltungForm>},
    {u"AdressenForm", &Make<TAdressenForm>},
    {u"PicViewForm", &Make<TPicViewForm>},
};

}  // namespace

// The span points into the constant table without copying it. It stays valid as long as the
// program runs, and its length follows the number of rows.
std::span<const TTemplateForm> PassingForms() { return kPassingForms; }

// Only the side effect of each call counts, hence the discarded results. EigenschaftenForm, for
// one, creates its dialog on the first call and returns the same one later, so a repeated run
// makes no second copy of it. The QApplication must exist before this is called, since widgets are
// created.
void MakeEveryForm()
{
    (void)EingabeForm();
    (void)ImportReportForm();
    (void)TinyTafelForm();
    (void)EigenschaftenForm();
    (void)MerklisteForm();
    (void)UpdateForm();
    (void)WillkommenForm();
    (void)NewFactForm();
    (void)OptionenForm();
    (void)TafelDruckForm();
    (void)PercentageForm();
    (void)PrinterSelectForm();
    (void)PlausiForm();
    (void)PartnerstatusForm();
    (void)MsgBoxForm();
    (void)ProgressForm();
    (void)ProtokollForm();
    (void)InfoForm();
    (void)InputForm();
    (void)KalenderForm();
}

}  // namespace wzk
